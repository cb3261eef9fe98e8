/*
 * Ramps one exposure value down and up, with the main light following near the dark end, and holds
 * it still while the rain routines wait. Update takes the direction from Inc and Dec, and count
 * decides what a fall or the bottom means. From the top the sky falls to the bottom, where
 * StopForRain waits and sets count to 1; it climbs back, then falls only to about 1.7, where
 * StopForDayRain sets count to 2 and it stays. Each routine has a running flag, because the code
 * that starts it is reached on every frame of the wait.
 */
#include "atmosphere/SkyController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "menu/MainMenu.hpp"
#include "state/Modes.hpp"
#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

namespace {

constexpr float kNightRainSignal = 47.5f;
constexpr float kNightRainAfterSignal = 50.0f;
constexpr float kDryNight = 50.0f;
constexpr float kDayRainToOvercast = 45.0f;
constexpr float kDayRainSignal = 16.5f;
constexpr float kDayRainAfterSignal = 20.0f;

// Clamping first matters because the ramps can overshoot both ends: 1.02 gives 255, -0.05 gives 0,
// and 0.5 rounds to 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool RainShown() { return MainMenu::mode == modes::kFreeMode; }

}  // namespace

void SkyController::Start() {
    Inc = false;
    Dec = false;
    Raingoingtostop = false;
    count = 0;
    // Standing exactly at the top makes the first Update set Dec, so the first fall begins
    // although both flags are cleared here.
    changeskyexp = kTopExposure;
    if (skybox) engine().renderSettings().skybox = skybox;
    WriteExposure();
}

void SkyController::Update() {
    // The negated test refuses NaN along with 0 and negatives, before the division below.
    if (!(speed > 0.0f)) {
        if (!warnedSpeed_) engine().log().Error("SkyController: speed must be above 0; the sky stands still");
        warnedSpeed_ = true;
        return;
    }
    // With speed 10 the fall from 8 to 0.45 takes about 75.5 seconds.
    const float d = engine().time().deltaTime / speed;
    if (static_cast<double>(changeskyexp) <= kBottomExposure) AtBottom();
    if (changeskyexp >= kTopExposure) {
        // Nothing raises the sky after the day rain, so phase 3 is never reached in play.
        if (count == 2) count = 3;
        Inc = false;
        Dec = true;
    } else if (Inc) {
        Rise(d);
    }
    if (Dec) Fall(d);
}

void SkyController::OnDisable() {
    // Its routines die with it; a later enable must be able to start them again.
    nightRainRunning_ = false;
    dayRainRunning_ = false;
}

void SkyController::AtBottom() {
    if (count == 1) {
        Inc = true;
        Dec = false;
    } else if (count == 0) {
        Inc = false;
        Dec = false;
        if (!nightRainRunning_) StartCoroutine("StopForRain");
    }
}

void SkyController::Rise(float d) {
    changeskyexp += d;
    WriteExposure();
    // The light starts back only from 1.5 up, which mirrors the fall: dimmed from 1 by about 1.05
    // between 1.5 and 0.45, it is full again near 2.55.
    if (changeskyexp >= kLightExposure && r < 1.0f && g < 1.0f && b < 1.0f) {
        r += d;
        g += d;
        b += d;
        WriteLight();
    }
}

void SkyController::Fall(float d) {
    switch (count) {
    case 1:
        if (changeskyexp <= kDayRainExposure) {
            if (!dayRainRunning_) StartCoroutine("StopForDayRain");
            return;
        }
        break;
    case 0:
        break;
    case 3:
        count = 0;
        break;
    default:
        return;
    }
    changeskyexp -= d;
    WriteExposure();
    if (changeskyexp <= kLightExposure) DimLight(d);
}

void SkyController::DimLight(float d) {
    r -= d;
    g -= d;
    b -= d;
    WriteLight();
}

// Takes 97.5 seconds with rain and 50 without; Raingoingtostop goes up 50 seconds before the rain
// is hidden.
cl::Coroutine SkyController::StopForRain() {
    nightRainRunning_ = true;
    if (RainShown()) {
        ShowRain(true);
        co_await cl::WaitForSeconds{kNightRainSignal};
        Raingoingtostop = true;
        co_await cl::WaitForSeconds{kNightRainAfterSignal};
    } else {
        co_await cl::WaitForSeconds{kDryNight};
    }
    ShowRain(false);
    Inc = true;
    Dec = false;
    count = 1;
    nightRainRunning_ = false;
}

cl::Coroutine SkyController::StopForDayRain() {
    dayRainRunning_ = true;
    // Read once, so a change of mode during the waits cannot make the routine skip hiding rain it
    // has shown.
    const bool rain = RainShown();
    if (rain) ShowRain(true);
    co_await cl::WaitForSeconds{kDayRainToOvercast};
    // From here Fall takes its default branch and the exposure stays, while any rain lasts another
    // 36.5 seconds.
    count = 2;
    if (!rain) {
        dayRainRunning_ = false;
        co_return;
    }
    co_await cl::WaitForSeconds{kDayRainSignal};
    Raingoingtostop = true;
    co_await cl::WaitForSeconds{kDayRainAfterSignal};
    ShowRain(false);
    dayRainRunning_ = false;
}

void SkyController::WriteExposure() {
    if (cl::Material* sky = Sky()) sky->SetFloat("_Exposure", changeskyexp);
}

void SkyController::WriteLight() {
    if (cl::Light* light = lt.get()) light->color = {Channel(r), Channel(g), Channel(b), 255};
}

void SkyController::ShowRain(bool shown) {
    for (std::size_t i = 0; i < 2; ++i) {
        cl::GameObject* rain = i < Rain.size() ? Rain[i].get() : nullptr;
        if (rain)
            rain->SetActive(shown);
        else
            engine().log().Error("SkyController: rain object " + std::to_string(i) + " is missing; it is not " +
                                 (shown ? "shown" : "hidden"));
    }
}

cl::Material* SkyController::Sky() {
    cl::Material* sky = engine().renderSettings().skybox;
    // The ramps come here every frame, so the flag limits the error to one line.
    if (!sky && !warnedNoSky_) {
        warnedNoSky_ = true;
        engine().log().Error("SkyController: the scene has no sky material; the exposure is not shown");
    }
    return sky;
}

void SkyController::Describe(cl::TypeBuilder<SkyController>& t) {
    t.Field("lt", &SkyController::lt)
        .Field("Rain", &SkyController::Rain)
        .Field("skybox", &SkyController::skybox)
        .Field("changeskyexp", &SkyController::changeskyexp)
        .Field("speed", &SkyController::speed)
        .Field("Inc", &SkyController::Inc)
        .Field("Dec", &SkyController::Dec)
        .Field("r", &SkyController::r)
        .Field("g", &SkyController::g)
        .Field("b", &SkyController::b)
        .Field("count", &SkyController::count);
    t.Routine("StopForRain", &SkyController::StopForRain)
        .Routine("StopForDayRain", &SkyController::StopForDayRain);
}

}  // namespace coachline
