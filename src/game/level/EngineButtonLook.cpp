/*
 * Mirrors Gameplay::EngineSoundOn onto the button's colour and text, polling it every frame and
 * also on enabling, so the look is set as soon as the button is enabled.
 */
#include "level/EngineButtonLook.hpp"

#include "level/Gameplay.hpp"

namespace coachline {

void EngineButtonLook::OnEnable() { Show(); }

void EngineButtonLook::Update() { Show(); }

void EngineButtonLook::Show() {
    const bool running = Gameplay::EngineSoundOn;
    if (face) face->color = running ? onColor : offColor;
    if (status) {
        const std::string& words = running ? onText : offText;
        // Assigned only on a difference, so an unchanged state does not rewrite the text every
        // frame.
        if (status->text != words) status->text = words;
    }
}

void EngineButtonLook::Describe(cl::TypeBuilder<EngineButtonLook>& t) {
    t.Field("face", &EngineButtonLook::face)
        .Field("status", &EngineButtonLook::status)
        .Field("offColor", &EngineButtonLook::offColor)
        .Field("onColor", &EngineButtonLook::onColor)
        .Field("offText", &EngineButtonLook::offText)
        .Field("onText", &EngineButtonLook::onText);
}

}  // namespace coachline
