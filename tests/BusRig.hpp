#pragma once
// The bus rig the vehicle and autopilot tests share: the bus as the level builds it, on a flat
// ground box with Bullet physics.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/vehicle/Vehicle.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace coachline::testing {

inline constexpr float kRigFrame = 1.0f / 60.0f;

// The bus as the level builds it: an 8 t body frozen until released, a 2.5 x 3.2 x 12 m box and
// the vehicle kit on four wheels.
struct BusRig {
    cl::GameObject* bus = nullptr;
    cl::Rigidbody* body = nullptr;
    cl::VehicleController* car = nullptr;

    static BusRig Build(cl::Engine& engine, cl::Vec3 at) {
        BusRig rig;
        rig.bus = engine.CreateObject("Bus");
        rig.bus->transform().SetPosition(at);
        rig.body = rig.bus->AddComponent<cl::Rigidbody>();
        rig.body->mass = 8000;
        rig.body->drag = 0.01f;
        rig.body->isKinematic = true;
        auto* box = rig.bus->AddComponent<cl::BoxCollider>();
        box->size = {2.5f, 3.2f, 12};
        box->center = {0, 1.6f, 0};
        rig.car = rig.bus->AddComponent<cl::VehicleController>();
        for (float x : {-1.15f, 1.15f})
            for (float z : {3.9f, -3.6f}) {
                cl::GameObject* w = engine.CreateObject("Wheel", rig.bus);
                w->transform().SetLocalPosition({x, 0.55f, z});
                rig.car->wheels.push_back(w);
            }
        return rig;
    }
};

// A quiet engine with physics, a ground box and the bus on it; a test's SetUp calls
// BuildRig, adds what else it needs and runs the first frame.
struct BusRigTest : ::testing::Test {
    cl::Engine engine;
    cl::GameObject* bus = nullptr;
    cl::Rigidbody* body = nullptr;
    cl::VehicleController* car = nullptr;

    void BuildRig(cl::Vec3 groundCentre, cl::Vec3 groundSize, cl::Vec3 busAt) {
        engine.log().SetEcho(nullptr);
        engine.log().Clear();
        cl::RegisterVehicleTypes(cl::Registry::Get());
        engine.SetPhysics(cl::CreateBulletPhysics(engine));
        cl::GameObject* ground = engine.CreateObject("Ground");
        ground->transform().SetPosition(groundCentre);
        ground->AddComponent<cl::BoxCollider>()->size = groundSize;
        const BusRig rig = BusRig::Build(engine, busAt);
        bus = rig.bus;
        body = rig.body;
        car = rig.car;
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.Frame(kRigFrame);
    }
};

}  // namespace coachline::testing
