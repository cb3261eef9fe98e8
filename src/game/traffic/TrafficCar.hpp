#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Sits on the root of a car of the traffic pool: names the parts the traffic switches and turns
// (docs/traffic.md), and hands the car's collisions to the level's TrafficSystem.
class TrafficCar : public cl::Component {
public:
    static constexpr const char* TypeName = "TrafficCar";

    cl::Ref<cl::GameObject> body;  // its MeshRenderers with a CarPaint material take the car's paint
    std::vector<cl::Ref<cl::GameObject>> wheels;
    cl::Ref<cl::GameObject> brakeLamps;
    cl::Ref<cl::GameObject> indicatorLeft;
    cl::Ref<cl::GameObject> indicatorRight;
    cl::Ref<cl::GameObject> headlamps;
    cl::Ref<cl::GameObject> hazard;
    float length = 4.2f;
    float width = 1.8f;
    float wheelRadius = 0.33f;

    void OnCollisionEnter(const cl::Collision& collision) override;

    static void Describe(cl::TypeBuilder<TrafficCar>& t) {
        t.Field("body", &TrafficCar::body)
            .Field("wheels", &TrafficCar::wheels)
            .Field("brakeLamps", &TrafficCar::brakeLamps)
            .Field("indicatorLeft", &TrafficCar::indicatorLeft)
            .Field("indicatorRight", &TrafficCar::indicatorRight)
            .Field("headlamps", &TrafficCar::headlamps)
            .Field("hazard", &TrafficCar::hazard)
            .Field("length", &TrafficCar::length)
            .Field("width", &TrafficCar::width)
            .Field("wheelRadius", &TrafficCar::wheelRadius);
    }
};

}  // namespace coachline
