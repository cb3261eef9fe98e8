#include "roadstops/CrossingArmGuard.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "state/CrossingNames.hpp"

namespace coachline {

namespace {
constexpr float kRaisedSlackDegrees = 2.0f;
}  // namespace

void CrossingArmGuard::Start() {
    animator_ = arm ? arm->GetComponent<cl::Animator>() : nullptr;
    if (arm) raised_ = arm->transform().localRotation();
    if (!animator_)
        engine().log().Error("CrossingArmGuard on '" + gameObject().Path() +
                             "' has no barrier arm with an Animator to hold; the arm comes down as it is told");
}

// Anything with a body of its own: the coach, traffic; never another trigger or the road.
bool CrossingArmGuard::IsVehicle(const cl::Collider& c) { return !c.isTrigger && c.attachedRigidbody(); }

void CrossingArmGuard::OnTriggerEnter(cl::Collider& other) {
    if (!IsVehicle(other)) return;
    if (std::none_of(inside_.begin(), inside_.end(), [&](const auto& c) { return c.get() == &other; }))
        inside_.push_back(&other);
}

void CrossingArmGuard::OnTriggerExit(cl::Collider& other) {
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(), [&](const auto& c) { return c.get() == &other; }),
                  inside_.end());
}

bool CrossingArmGuard::occupied() const {
    // A collider switched off or taken away leaves without an exit event.
    return std::any_of(inside_.begin(), inside_.end(), [](const auto& c) { return c && c->isActiveAndEnabled(); });
}

bool CrossingArmGuard::lowered() const {
    const cl::GameObject* a = arm.get();
    if (!a) return false;
    const float d = std::min(1.0f, std::abs(glm::dot(a->transform().localRotation(), raised_)));
    return glm::degrees(2.0f * std::acos(d)) > kRaisedSlackDegrees;
}

void CrossingArmGuard::Update() {
    inside_.erase(
        std::remove_if(inside_.begin(), inside_.end(), [](const auto& c) { return !c || !c->isActiveAndEnabled(); }),
        inside_.end());
    cl::Animator* a = animator_.get();
    if (!a) return;
    if (!a->GetBool(crossing::kTrainDown)) {
        down_ = false;
        return;
    }
    if (!down_ && LoweringDone(*a)) down_ = true;
    // Held from the first moment of a lowering that finds a vehicle below, until the plane is
    // clear; an arm that is down stays down whatever noses into it, and a raising arm is left
    // alone, since the held and the raised poses are the same.
    a->SetBool(crossing::kArmHeld, !down_ && occupied());
}

bool CrossingArmGuard::LoweringDone(const cl::Animator& a) {
    for (const cl::Animator::State& s : a.states) {
        if (s.parameter != crossing::kTrainDown || s.clip != a.currentClip()) continue;
        for (const cl::Clip& c : a.clips)
            if (c.name == s.clip) return a.currentTime() >= c.Length();
    }
    return false;
}

void CrossingArmGuard::Describe(cl::TypeBuilder<CrossingArmGuard>& t) { t.Field("arm", &CrossingArmGuard::arm); }

}  // namespace coachline
