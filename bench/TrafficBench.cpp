// The level's traffic: one physics step of the traffic (the simulation, its spawning and the pool's
// objects placed and lit) with N cars about the bus on level 5, the bus standing at its start.
// us_per_frame is the cost of a 60 fps frame (5/6 of a 50 Hz step each), the budget 17 us for 20.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/App.hpp"
#include "level/Autopilot.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "traffic/TrafficSystem.hpp"

namespace {

constexpr double kStepsPerFrame = (1.0 / 60.0) / 0.02;

void BM_Traffic(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const int setting = cars == 0 ? 0 : cars <= 6 ? 1 : cars <= 12 ? 2 : 3;
    coachline::AppOptions o;
    o.contentRoot = coachline::FindContentRoot("");
    o.inMemoryStore = true;
    o.quiet = true;
    coachline::App app(o);
    std::string error;
    if (!app.Boot(error) || !app.Start()) {
        state.SkipWithError(("the game did not start: " + error).c_str());
        return;
    }
    app.engine().store().SetInt("Traffic", setting);
    coachline::MainMenu::LevelNumber = 5;
    if (!app.engine().LoadSceneNow(1)) {
        state.SkipWithError("the level did not load");
        return;
    }
    // The built-in driver takes the bus along while the level's own spawning fills the roads
    // about it, as in play.
    if (auto* kit = app.engine().FindObjectOfType<cl::VehicleController>()) kit->gameObject().AddComponent<coachline::Autopilot>();
    coachline::TrafficSystem* traffic = nullptr;
    for (int frame = 0; frame < 60 * 300 && (!traffic || traffic->alive() < cars); ++frame) {
        app.Frame();
        traffic = coachline::TrafficSystem::Active(app.engine());
    }
    if (!traffic) {
        state.SkipWithError("the level has no traffic");
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) traffic->FixedUpdate();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - began;
    state.counters["cars"] = traffic->alive();
    // The time of one step times the steps a frame takes.
    state.counters["us_per_frame"] = spent.count() / static_cast<double>(state.iterations()) * kStepsPerFrame;
}
BENCHMARK(BM_Traffic)->Arg(0)->Arg(6)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
