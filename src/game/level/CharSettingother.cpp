/*
 * Loads a record from a JSON object that must hold LevelCharacters and no other key, and puts that
 * key in front of the path of an error found inside the list.
 */
#include "level/CharSettingother.hpp"

#include <nlohmann/json.hpp>

namespace cl {

FieldResult FieldTraits<coachline::CharSettingother>::Load(coachline::CharSettingother& out, const Json& v,
                                                           FieldContext& ctx) {
    if (!v.is_object()) return FieldError{"", "expected {\"LevelCharacters\": [...]}, found " + JsonTypeName(v)};
    for (const auto& [key, value] : v.items())
        if (key != "LevelCharacters") return FieldError{"/" + key, "unknown key '" + key + "'"};
    auto list = v.find("LevelCharacters");
    if (list == v.end()) return FieldError{"", "missing \"LevelCharacters\""};
    // Filled aside and moved into out only on success, so a failed load leaves out as it was.
    coachline::CharSettingother record;
    if (auto e = FieldTraits<std::vector<Ref<GameObject>>>::Load(record.LevelCharacters, *list, ctx))
        return FieldError{"/LevelCharacters" + e->path, e->reason};
    out = std::move(record);
    return {};
}

}  // namespace cl
