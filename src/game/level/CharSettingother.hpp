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
    static FieldResult Load(coachline::CharSettingother& out, const Json& v, FieldContext& ctx) {
        if (!v.is_object()) return FieldError{"", "expected {\"LevelCharacters\": [...]}, found " + JsonTypeName(v)};
        for (const auto& [key, value] : v.items())
            if (key != "LevelCharacters") return FieldError{"/" + key, "unknown key '" + key + "'"};
        auto list = v.find("LevelCharacters");
        if (list == v.end()) return FieldError{"", "missing \"LevelCharacters\""};
        coachline::CharSettingother record;
        if (auto e = FieldTraits<std::vector<Ref<GameObject>>>::Load(record.LevelCharacters, *list, ctx))
            return FieldError{"/LevelCharacters" + e->path, e->reason};
        out = std::move(record);
        return {};
    }
    // One object per record, so a list of records is indexed by record: the object that holds
    // its figures (the parent of the first), which scenarios reach the figures through.
    static void Objects(const coachline::CharSettingother& r, std::vector<GameObject*>& out) {
        GameObject* first = r.LevelCharacters.empty() ? nullptr : r.LevelCharacters.front().get();
        out.push_back(first ? first->parent() : nullptr);
    }
};

}  // namespace cl
