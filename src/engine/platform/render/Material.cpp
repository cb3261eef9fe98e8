/*
 * Stores and reads material properties by name. "_Color" and "_MainTex" go to the dedicated
 * members instead of the maps, so each has one place to live whichever way it is set.
 */
#include "platform/render/Render.hpp"

namespace cl {

namespace {
constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kMainTexture = "_MainTex";
}  // namespace

void Material::SetColor(std::string_view prop, Color32 c) {
    if (prop == kMainColor) {
        color = c;
        return;
    }
    colors[std::string(prop)] = c;
}

Color32 Material::GetColor(std::string_view prop) const {
    if (prop == kMainColor) return color;
    auto it = colors.find(prop);
    return it == colors.end() ? Color32{0, 0, 0, 0} : it->second;
}

// A name that was never set reads as 0, indistinguishable from a stored 0.
float Material::GetFloat(std::string_view prop) const {
    auto it = floats.find(prop);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetTexture(std::string_view prop, Texture* t) {
    if (prop == kMainTexture) {
        mainTexture = t;
        return;
    }
    textures[std::string(prop)] = t;
}

}  // namespace cl
