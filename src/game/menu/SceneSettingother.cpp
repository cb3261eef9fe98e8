/*
 * Loads a mode's texture list from JSON strictly: the value must be an object holding "ModeTex"
 * and no other key, and each failure returns an error with the path where it occurred.
 */
#include "menu/SceneSettingother.hpp"

#include <nlohmann/json.hpp>

namespace cl {

FieldResult FieldTraits<coachline::SceneSettingother>::Load(coachline::SceneSettingother& out, const Json& v,
                                                            FieldContext& ctx) {
    if (!v.is_object()) return FieldError{"", "expected {\"ModeTex\": [textures]}, found " + JsonTypeName(v)};
    for (const auto& [key, value] : v.items())
        if (key != "ModeTex") return FieldError{"/" + key, "SceneSettingother has no field '" + key + "'"};
    auto it = v.find("ModeTex");
    if (it == v.end()) return FieldError{"", "missing \"ModeTex\""};
    // A true result here is an error; its path is relative to the array, so the key is put in
    // front.
    if (auto e = FieldTraits<std::vector<Texture*>>::Load(out.ModeTex, *it, ctx))
        return FieldError{"/ModeTex" + e->path, e->reason};
    return {};
}

}  // namespace cl
