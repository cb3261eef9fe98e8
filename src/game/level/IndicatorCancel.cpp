#include "level/IndicatorCancel.hpp"

#include <cmath>

#include "level/Gameplay.hpp"
#include "platform/GameObject.hpp"

namespace coachline {

namespace {

// The shorter way round from one heading to the next, in degrees; right turns are positive.
float Turned(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void IndicatorCancel::Start() { lastYaw_ = Yaw(); }

float IndicatorCancel::Yaw() const {
    const cl::Vec3 f = gameObject().transform().forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

void IndicatorCancel::Update() {
    const float yaw = Yaw();
    const float turned = Turned(lastYaw_, yaw);
    lastYaw_ = yaw;
    Gameplay* level = Gameplay::Instance.get();
    if (!level) return;
    leftTurned_ = level->LeftIndicatorOn() ? leftTurned_ - turned : 0.0f;
    rightTurned_ = level->RightIndicatorOn() ? rightTurned_ + turned : 0.0f;
    if (leftTurned_ >= degrees) level->LeftIndicator();
    if (rightTurned_ >= degrees) level->RightIndicator();
}

void IndicatorCancel::Describe(cl::TypeBuilder<IndicatorCancel>& t) {
    t.Field("degrees", &IndicatorCancel::degrees);
}

}  // namespace coachline
