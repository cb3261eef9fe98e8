/*
 * Places its own object over the bus each frame, keeping the bus's x and z but replacing its
 * height with one of two fixed ones. The height is chosen anew each time, so a change of
 * offroadmapHeight shows at the next update.
 */
#include "level/TractorPoint.hpp"

#include "level/PlayerScript.hpp"
#include "platform/Math.hpp"

namespace coachline {

void TractorPoint::Update() {
    if (!Bus) return;
    const cl::Transform& bus = Bus->transform();
    const cl::Vec3 p = bus.position();
    const float h = PlayerScript::offroadmapHeight ? kOffroadHeight : kRoadHeight;
    transform().SetPosition(cl::Vec3(p.x, h, p.z));
    transform().SetRotation(cl::QuatFromEuler(cl::Vec3(0.0f, cl::YawOf(bus.rotation()), 0.0f)));
}

void TractorPoint::Describe(cl::TypeBuilder<TractorPoint>& t) { t.Field("Bus", &TractorPoint::Bus); }

}  // namespace coachline
