#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The passengers who get off at one level's drop-off.
struct CharSettingother {
    std::vector<cl::Ref<cl::GameObject>> LevelCharacters;
};

}  // namespace coachline

namespace cl {

template <>
struct FieldTraits<coachline::CharSettingother> {
    static constexpr FieldKind kind = FieldKind::Object;
    // {"LevelCharacters": ["id", ...]}
    static FieldResult Load(coachline::CharSettingother& out, const Json& v, FieldContext& ctx);
    // One object per record, so a list of records is indexed by record: the object that holds
    // its figures (the parent of the first), which scenarios reach the figures through.
    static void Objects(const coachline::CharSettingother& r, std::vector<GameObject*>& out) {
        GameObject* first = r.LevelCharacters.empty() ? nullptr : r.LevelCharacters.front().get();
        out.push_back(first ? first->parent() : nullptr);
    }
};

}  // namespace cl
