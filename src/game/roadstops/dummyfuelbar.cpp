#include "roadstops/dummyfuelbar.hpp"

#include <limits>

#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "roadstops/fuelbar.hpp"

namespace coachline {

namespace {

// Upper bounds, inclusive, in double precision: no float equals 0.9, so a fraction just
// below it gets 140 and one just above gets 170, with no gap between the bands.
struct StartBand {
    double upTo;
    float degrees;
};
constexpr StartBand kStartBands[] = {{0.25, 17.0f}, {0.5, 50.0f}, {0.75, 105.0f}, {0.9, 140.0f}};
constexpr float kTopBandDegrees = 170.0f;

struct NeedleMark {
    bool* request;
    float degrees;
};

}  // namespace

float dummyfuelbar::StartAngle(float fillFraction) {
    const double f = fillFraction;
    for (const StartBand& band : kStartBands)
        if (f <= band.upTo) return band.degrees;
    return kTopBandDegrees;
}

void dummyfuelbar::Turn(float degrees) {
    cl::Transform& t = healthBar->transform();
    t.SetLocalRotation(t.localRotation() * cl::QuatFromEuler(cl::Vec3(0.0f, 0.0f, degrees)));
}

void dummyfuelbar::OnEnable() {
    if (!healthBar) {
        if (!noNeedleWarned_)
            engine().log().Error("dummyfuelbar on '" + gameObject().Path() +
                                 "' has no healthBar needle; a refill closes the panel at once");
        noNeedleWarned_ = true;
        return;
    }
    Turn(StartAngle(fuelbar::Gethealth));
}

void dummyfuelbar::Update() {
    const NeedleMark marks[] = {{&Gameplay::full, 180.0f}, {&Gameplay::half, 100.0f}, {&Gameplay::quarter, 55.0f}};
    for (const NeedleMark& mark : marks) {
        if (!*mark.request) continue;
        // Without a needle a refill closes the panel at once rather than holding the bus for good.
        const float angle = healthBar ? healthBar->transform().eulerAngles().z : std::numeric_limits<float>::infinity();
        if (angle >= mark.degrees) {
            if (Gameplay* level = Gameplay::Instance.get()) level->FuelPanelClose();
            *mark.request = false;
        } else {
            Turn(kTurnPerFrame);
        }
    }
}

void dummyfuelbar::Describe(cl::TypeBuilder<dummyfuelbar>& t) { t.Field("healthBar", &dummyfuelbar::healthBar); }

}  // namespace coachline
