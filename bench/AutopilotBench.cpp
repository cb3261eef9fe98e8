// The built-in driver playing whole levels headless: each iteration is one frame, and levels
// are played start to finish over and over. x_real_time is simulated seconds per second of
// wall-clock time, on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/App.hpp"
#include "state/RegisterGame.hpp"
#include "level/Autopilot.hpp"
#include "level/Gameplay.hpp"
#include "level/RoutePath.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace {

using coachline::Autopilot;

// The same step that App::Frame() uses, so one iteration is 1/60 s of game time in both benchmarks
// and their x_real_time figures can be compared.
constexpr float kFrame = coachline::App::kFrameSeconds;

// The counter holds simulated seconds, and kIsRate makes the library divide it by the measured
// time. For example, 6000 iterations are 100 simulated seconds; if they took 2 s, x_real_time
// shows 50.
void ReportRealTime(benchmark::State& state, int played) {
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    state.counters["levels"] = played;
}

// ---------------------------------------------------------------- the real levels

std::unique_ptr<coachline::App> BootLevel(int level) {
    coachline::AppOptions o;
    o.contentRoot = coachline::FindContentRoot("");
    // The progress store stays in memory, so playing levels over and over touches no saved
    // progress.
    o.inMemoryStore = true;
    o.quiet = true;
    auto app = std::make_unique<coachline::App>(o);
    std::string error;
    if (!app->Boot(error) || !app->Start()) return nullptr;
    // Set after Boot, which puts the game's statics back to their initial values, and before
    // StartLevel loads the level scene.
    coachline::MainMenu::LevelNumber = level;
    return app;
}

// Loads the level afresh and hands its bus to the autopilot; false when the bus has no kit.
bool StartLevel(coachline::App& app) {
    // Scene 1 is the level. The frame between the load and the search means a bus that only
    // appears in the level's first frame is found too.
    if (!app.engine().LoadSceneNow(1)) return false;
    app.Frame();
    auto* kit = app.engine().FindObjectOfType<cl::VehicleController>();
    if (!kit) return false;
    kit->gameObject().AddComponent<Autopilot>();
    return true;
}

// A missing Gameplay or an unset panel reads as not complete, so the caller simply goes on running
// frames.
bool LevelComplete() {
    const coachline::Gameplay* level = coachline::Gameplay::Instance.get();
    return level && level->CompletePanel && level->CompletePanel->activeInHierarchy();
}

void BM_AutopilotLevel(benchmark::State& state) {
    auto app = BootLevel(static_cast<int>(state.range(0)));
    if (!app || !StartLevel(*app)) {
        state.SkipWithError("the level's bus has no VehicleController (or the level did not load)");
        return;
    }
    int played = 0;
    for (auto _ : state) {
        app->Frame();
        if (LevelComplete()) {
            // Reloading the level and the frame StartLevel runs are kept out of the timing and are
            // not iterations, so they do not count towards x_real_time either.
            state.PauseTiming();
            ++played;
            StartLevel(*app);
            state.ResumeTiming();
        }
    }
    ReportRealTime(state, played);
}
// DenseRange includes both ends: ten benchmarks, one for each of levels 0 to 9.
BENCHMARK(BM_AutopilotLevel)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ---------------------------------------------------------------- a small course in code

// 65 m north, a right bend of 30 m radius, 90 m east to the stop; the bus is put back at the
// start each time it has stopped there.
struct Course {
    cl::Engine engine;
    // Both point at objects made through the engine above; Course deletes neither of them.
    cl::GameObject* bus = nullptr;
    cl::Rigidbody* body = nullptr;

    Course() {
        engine.log().SetEcho(nullptr);
        coachline::RegisterAllTypes();
        engine.SetPhysics(cl::CreateBulletPhysics(engine));
        engine.Provide(std::make_shared<cl::EventSystem>(engine));
        cl::GameObject* ground = engine.CreateObject("Ground");
        // The box is 1 m thick and centred at y = -0.5, so its top is at y = 0, the height of the
        // route points. It spans x -90 to 210 and z -100 to 200, well past the whole course.
        ground->transform().SetPosition({60, -0.5f, 50});
        ground->AddComponent<cl::BoxCollider>()->size = {300, 1, 300};
        cl::GameObject* routeObj = engine.CreateObject("Route");
        auto* route = routeObj->AddComponent<coachline::RoutePath>();
        // Points are appended as they are made, so the order of the three loops below is the order
        // of the route.
        const auto point = [&](cl::Vec3 p) {
            cl::GameObject* o = engine.CreateObject("Point", routeObj);
            o->transform().SetPosition(p);
            route->points.push_back(o);
        };
        for (float z = -5; z < 60; z += 5) point({0, 0, z});
        // The bend is a quarter circle around (30, 60) in x and z. At 0 degrees it gives (0, 60),
        // at 45 about (8.8, 81.2) and at 90 (30, 90), so it joins both straights without repeating
        // a point of either.
        for (int deg = 0; deg <= 90; deg += 5) {
            const float a = glm::radians(static_cast<float>(deg));
            point({30 - 30 * std::cos(a), 0, 60 + 30 * std::sin(a)});
        }
        for (float x = 35; x <= 120; x += 5) point({x, 0, 90});
        // The loops give 13 + 19 + 18 = 50 points, so both stops are at index 49, the far end.
        // That is why Arrived can take the pick-up as the end of the run.
        route->pickIndex = route->dropIndex = static_cast<int>(route->points.size()) - 1;

        bus = engine.CreateObject("Bus");
        body = bus->AddComponent<cl::Rigidbody>();
        body->mass = 8000;
        body->drag = 0.01f;
        auto* box = bus->AddComponent<cl::BoxCollider>();
        box->size = {2.5f, 3.2f, 12};
        // Half the height, so the box reaches from the bus's origin at road level up to 3.2 m.
        box->center = {0, 1.6f, 0};
        auto* kit = bus->AddComponent<cl::VehicleController>();
        // The wheels are added front then rear, first for x = -1.15 and then for x = 1.15, with
        // 7.5 m between the axles.
        for (float x : {-1.15f, 1.15f})
            for (float z : {3.9f, -3.6f}) {
                cl::GameObject* w = engine.CreateObject("Wheel", bus);
                w->transform().SetLocalPosition({x, 0.55f, z});
                kit->wheels.push_back(w);
            }
        engine.Frame(kFrame);
        Restart();
    }
    // The first call, from the constructor, finds no autopilot and only places the bus and adds
    // one.
    void Restart() {
        if (auto* old = bus->GetComponent<Autopilot>()) {
            old->SetEnabled(false);
            engine.Destroy(old);
            // This frame lets the removal take effect before a new autopilot is added. With the
            // old one still on the bus, GetComponent could return it in its AtPickUp phase and
            // Arrived would be true at once.
            engine.Frame(kFrame);
        }
        // Placed after the frame above, which could otherwise still move the bus off its start.
        bus->transform().SetPosition({0, 0, 0});
        bus->transform().SetRotation(cl::Quat(1, 0, 0, 0));
        body->Sleep();
        bus->AddComponent<Autopilot>();
    }
    bool Arrived() const {
        const auto* pilot = bus->GetComponent<Autopilot>();
        return pilot && pilot->phase() == Autopilot::Phase::AtPickUp;
    }
};

void BM_AutopilotCourse(benchmark::State& state) {
    Course course;
    int played = 0;
    for (auto _ : state) {
        course.engine.Frame(kFrame);
        if (course.Arrived()) {
            // Restart runs an engine frame of its own when it replaces the autopilot; it is
            // neither timed nor counted as an iteration.
            state.PauseTiming();
            ++played;
            course.Restart();
            state.ResumeTiming();
        }
    }
    ReportRealTime(state, played);
}
BENCHMARK(BM_AutopilotCourse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
