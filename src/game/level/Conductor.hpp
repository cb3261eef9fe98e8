#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/physics/Physics.hpp"

namespace coachline {

// The conductor who steps out to the door at each station. Its object carries the door
// trigger that the walking conductors reach at the end of their paths.
class Conductor : public cl::Component {
public:
    static constexpr const char* TypeName = "Conductor";

    static inline cl::Ref<Conductor> Instance;  // the conductor script of the running level

    cl::Ref<cl::GameObject> BusConductor;      // walks at the pick-up, then rides in the bus
    cl::Ref<cl::GameObject> BusConductordrop;  // walks at the drop-off
    cl::Ref<cl::GameObject> Conductordummy;    // stands at the door while passengers board or alight
    cl::Ref<cl::GameObject> ConductorPos;      // where the riding conductor stands
    cl::Ref<cl::GameObject> Luagagebags;       // luggage bags shown when the conductor reaches the door

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(cl::Collider& other) override;

    void Conductorchange();

    static void Describe(cl::TypeBuilder<Conductor>& t);

private:
    void Walk(const cl::Ref<cl::GameObject>& figure, cl::Animator* animator, bool walking);

    cl::Ref<cl::Animator> char_;
    cl::Ref<cl::Animator> char1_;
};

}  // namespace coachline
