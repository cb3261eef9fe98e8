// A level frame with all its scripts, and loading the level scene, on the real content.
#include <benchmark/benchmark.h>

#include <string>

#include "app/App.hpp"
#include "level/Gameplay.hpp"
#include "menu/MainMenu.hpp"

namespace {

// Gives a running level scene, or null when the content cannot be booted or the menu scene fails
// to load, so callers test the result before use. LevelNumber is set ahead of the load, and the
// two frames let the requested scene change happen.
std::unique_ptr<coachline::App> BootLevel(int level) {
    coachline::AppOptions o;
    o.contentRoot = coachline::FindContentRoot("");
    o.inMemoryStore = true;
    o.quiet = true;
    auto app = std::make_unique<coachline::App>(o);
    std::string error;
    if (!app->Boot(error) || !app->Start()) return nullptr;
    coachline::MainMenu::LevelNumber = level;
    app->engine().LoadScene(1);
    app->Frames(2);
    return app;
}

void BM_LevelFrame(benchmark::State& state) {
    auto app = BootLevel(static_cast<int>(state.range(0)));
    // The app can be up while the level is not, so the Gameplay instance is tested as well.
    if (!app || !coachline::Gameplay::Instance) {
        state.SkipWithError("the level scene did not start");
        return;
    }
    coachline::Gameplay::Instance->Engine();
    app->Frames(60);  // past the start-up work
    for (auto _ : state) app->Frame();
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(7)->Unit(benchmark::kMicrosecond);

void BM_LevelSceneLoad(benchmark::State& state) {
    auto app = BootLevel(0);
    if (!app) {
        state.SkipWithError("the level scene did not start");
        return;
    }
    // Scene 1 is already loaded, so each pass times the unload of the old level together with the
    // new load.
    for (auto _ : state) {
        if (!app->engine().LoadSceneNow(1)) state.SkipWithError("load refused");
    }
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond);

// The checked build's look over the engine's lists after every frame, on the level scene.
void BM_LevelValidate(benchmark::State& state) {
    auto app = BootLevel(0);
    if (!app) {
        state.SkipWithError("the level scene did not start");
        return;
    }
    // The list sizes go into the report so that the time can be read against them.
    state.counters["objects"] = static_cast<double>(app->engine().objects().size());
    state.counters["components"] = static_cast<double>(app->engine().components().size());
    for (auto _ : state)
        if (!app->engine().Validate().empty()) state.SkipWithError("the lists disagree");
}
BENCHMARK(BM_LevelValidate)->Unit(benchmark::kMicrosecond);

}  // namespace
