/*
 * Switches a level between its plain and assisted looks. Update polls the stored choice and calls
 * Apply only when it differs from shown_, and Apply then writes the whole chosen look, so neither
 * look depends on what was there before. Start only reports lists of unequal length.
 */
#include "level/ColourAssistLook.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "state/Assists.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void ColourAssistLook::Start() {
    // The three lists are matched by index, so a length mismatch leaves some entries without a
    // partner.
    if (sprites.size() != offTextures.size() || sprites.size() != onTextures.size())
        engine().log().Error("ColourAssistLook: " + std::to_string(sprites.size()) + " sprites but " +
                             std::to_string(offTextures.size()) + " plain and " + std::to_string(onTextures.size()) +
                             " assisted pictures; the extra ones are left alone");
    if (materials.size() != offColors.size() || materials.size() != onColors.size())
        engine().log().Error("ColourAssistLook: " + std::to_string(materials.size()) + " materials but " +
                             std::to_string(offColors.size()) + " plain and " + std::to_string(onColors.size()) +
                             " assisted colours; the extra ones are left alone");
}

void ColourAssistLook::Apply(bool on) {
    for (const auto& o : onlyOn) SetShown(o, on);
    for (const auto& o : onlyOff) SetShown(o, !on);
    const auto& textures = on ? onTextures : offTextures;
    // Stops at the shorter list: with 5 sprites and 4 textures, the fifth sprite keeps its
    // picture. A null entry on either side is skipped too.
    for (std::size_t i = 0; i < sprites.size() && i < textures.size(); ++i)
        if (sprites[i] && textures[i]) sprites[i]->texture = textures[i];
    const auto& colors = on ? onColors : offColors;
    for (std::size_t i = 0; i < materials.size() && i < colors.size(); ++i)
        if (materials[i]) materials[i]->color = colors[i];
}

void ColourAssistLook::Update() {
    // Without a store the assist counts as off.
    const int on = engine().hasStore() && assists::On(engine().store(), assists::kColourAssist) ? 1 : 0;
    // shown_ starts at -1, which equals neither 0 nor 1, so the first update applies a look even
    // when the assist is off.
    if (on == shown_) return;
    shown_ = on;
    Apply(on == 1);
}

void ColourAssistLook::Describe(cl::TypeBuilder<ColourAssistLook>& t) {
    t.Field("onlyOn", &ColourAssistLook::onlyOn)
        .Field("onlyOff", &ColourAssistLook::onlyOff)
        .Field("sprites", &ColourAssistLook::sprites)
        .Field("offTextures", &ColourAssistLook::offTextures)
        .Field("onTextures", &ColourAssistLook::onTextures)
        .Field("materials", &ColourAssistLook::materials)
        .Field("offColors", &ColourAssistLook::offColors)
        .Field("onColors", &ColourAssistLook::onColors);
}

}  // namespace coachline
