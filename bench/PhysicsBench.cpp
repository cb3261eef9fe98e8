#include <benchmark/benchmark.h>

#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kRoadEnd = 140.0f;

cl::GameObject* Box(cl::Engine& engine, const char* name, cl::Vec3 pos, cl::Vec3 size, bool trigger) {
    cl::GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(pos);
    auto* c = o->AddComponent<cl::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

// A level's worth of physics: a long road with the bus on it, buildings and kerbs along both
// sides, and trigger zones (stops, lights, checkpoints) across the road.
struct Level {
    cl::Engine engine;
    cl::Rigidbody* bus = nullptr;

    Level(int statics, int triggers) {
        engine.log().SetEcho(nullptr);
        engine.SetPhysics(cl::CreateBulletPhysics(engine));
        Box(engine, "Ground", {0, -0.5f, 0}, {400, 1, 400}, false);
        for (int i = 0; i < statics; ++i) {
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const float z = -150.0f + 300.0f * static_cast<float>(i / 2) / static_cast<float>(statics / 2 + 1);
            Box(engine, "Building", {side * (9.0f + static_cast<float>(i % 5)), 4, z}, {6, 8, 5}, false);
        }
        for (int i = 0; i < triggers; ++i) {
            const float z = -140.0f + 280.0f * static_cast<float>(i) / static_cast<float>(triggers);
            Box(engine, "Zone", {0, 1.5f, z}, {8, 3, 4}, true);
        }
        cl::GameObject* o = Box(engine, "Bus", {0, 1.5f, -kRoadEnd}, {2.5f, 3, 12}, false);
        bus = o->AddComponent<cl::Rigidbody>();
        bus->mass = 8000.0f;
        bus->freezeRotation = true;
        bus->drag = 0.01f;
        // Settle the bus on the road and the statics into the broadphase's static tree.
        for (int i = 0; i < 120; ++i) engine.Frame(static_cast<float>(kFrameSeconds));
    }

    void Step() {
        cl::Transform& t = bus->transform();
        if (t.position().z > kRoadEnd) {
            t.SetPosition({0, 1.5f, -kRoadEnd});
            bus->Sleep();
        }
        bus->SetVelocity({0, bus->velocity().y, 15});
        engine.physics()->Step(cl::Time::fixedDeltaTime);
    }
};

void Run(benchmark::State& state, Level& level) {
    for (auto _ : state) level.Step();
    state.counters["frame_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One fixed step of a full level: ground, the bus driving, 300 statics and 30 triggers.
void BM_PhysicsStepLevel(benchmark::State& state) {
    Level level(300, 30);
    Run(state, level);
}
BENCHMARK(BM_PhysicsStepLevel)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The smallest scene that still does everything: ground, bus and one trigger.
void BM_PhysicsStepMinimal(benchmark::State& state) {
    Level level(0, 1);
    Run(state, level);
}
BENCHMARK(BM_PhysicsStepMinimal)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
