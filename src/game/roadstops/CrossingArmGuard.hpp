#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/anim/Animation.hpp"

namespace cl {
class Collider;
}  // namespace cl

namespace coachline {

// A thin trigger in the plane a level crossing's arm sweeps through. While a vehicle stands in
// that plane, an arm told to come down is held up instead (its "Held" state, the raised pose),
// so a solid arm never lands on a coach, lifts it or shuts it in; once the plane is clear it
// comes down. An arm that has come all the way down stays down until the train lifts it. It only adds to the arm's parameters: "TrainDown" and "TrainUp" stay the train's.
class CrossingArmGuard : public cl::Component {
public:
    static constexpr const char* TypeName = "CrossingArmGuard";

    cl::Ref<cl::GameObject> arm;  // the barrier arm with its Animator

    void Start() override;
    void OnTriggerEnter(cl::Collider& other) override;
    void OnTriggerExit(cl::Collider& other) override;
    void Update() override;

    bool occupied() const;  // a vehicle stands where the arm comes down
    bool lowered() const;   // the arm is out of its raised pose: coming down, down or going up

    static void Describe(cl::TypeBuilder<CrossingArmGuard>& t);

private:
    static bool IsVehicle(const cl::Collider& c);
    // The arm's lowering clip has played to its end.
    static bool LoweringDone(const cl::Animator& a);

    cl::Ref<cl::Animator> animator_;
    cl::Quat raised_{1.0f, 0.0f, 0.0f, 0.0f};  // the arm's pose when the scene began
    std::vector<cl::Ref<cl::Collider>> inside_;
    bool down_ = false;  // this closing's arm has come all the way down
};

}  // namespace coachline
