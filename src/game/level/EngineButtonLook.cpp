/*
 * Repaints the engine button's face and status line from the engine flag and the ad state, once on
 * enabling and then on every frame, so nothing has to notify it of a change.
 */
#include "level/EngineButtonLook.hpp"

#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"

namespace coachline {

void EngineButtonLook::OnEnable() { Show(); }

void EngineButtonLook::Update() { Show(); }

void EngineButtonLook::Show() {
    const bool running = Gameplay::EngineSoundOn;
    const cl::BannerAdNetwork* ads = engine().Service<cl::BannerAdNetwork>();
    // The local network is asked only when no banner network is registered; with neither, the
    // screen counts as uncovered.
    if (!ads) ads = engine().Service<cl::LocalAdNetwork>();
    const bool covered = ads && ads->Covering();
    // A covering ad wins over the engine flag, here and in the words below, so colour and text
    // agree.
    if (face) face->color = covered ? waitColor : running ? onColor : offColor;
    if (status) {
        const std::string& words = covered ? waitText : running ? onText : offText;
        if (status->text != words) status->text = words;
    }
}

void EngineButtonLook::Describe(cl::TypeBuilder<EngineButtonLook>& t) {
    t.Field("face", &EngineButtonLook::face)
        .Field("status", &EngineButtonLook::status)
        .Field("offColor", &EngineButtonLook::offColor)
        .Field("onColor", &EngineButtonLook::onColor)
        .Field("offText", &EngineButtonLook::offText)
        .Field("onText", &EngineButtonLook::onText)
        .Field("waitColor", &EngineButtonLook::waitColor)
        .Field("waitText", &EngineButtonLook::waitText);
}

}  // namespace coachline
