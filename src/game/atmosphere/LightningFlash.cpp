#include "atmosphere/LightningFlash.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

namespace {
// Below this share the flash is out.
constexpr float kOut = 0.02f;
}  // namespace

void LightningFlash::Awake() {
    if (const cl::Light* light = gameObject().GetComponent<cl::Light>()) full_ = light->intensity;
}

void LightningFlash::OnEnable() {
    shown_ = 0.0f;
    Light(1.0f);
}

void LightningFlash::Update() {
    shown_ += engine().time().deltaTime;
    Light(Envelope(shown_));
}

// Put back whole, so the next showing starts at full even before its first frame.
void LightningFlash::OnDisable() { Light(1.0f); }

float LightningFlash::Envelope(float seconds) const {
    if (seconds <= holdSeconds) return 1.0f;
    if (!(fadeSeconds > 0.0f)) return 0.0f;
    const float share = std::exp(-(seconds - holdSeconds) / fadeSeconds);
    return share < kOut ? 0.0f : share;
}

void LightningFlash::Light(float share) {
    if (cl::Light* light = gameObject().GetComponent<cl::Light>()) light->intensity = full_ * share;
}

void LightningFlash::Describe(cl::TypeBuilder<LightningFlash>& t) {
    t.Field("holdSeconds", &LightningFlash::holdSeconds).Field("fadeSeconds", &LightningFlash::fadeSeconds);
}

}  // namespace coachline
