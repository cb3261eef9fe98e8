// Engine work that grows with the scene: unloading many root objects at a scene load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Engine.hpp"

namespace {

// A scene of `count` roots, each with one component, so every unload has hooks to call.
class RootsScene : public cl::PreparedScene {
public:
    explicit RootsScene(int count) : count_(count) {}
    void Instantiate(cl::Engine& engine) override {
        for (int i = 0; i < count_; ++i) {
            auto* o = engine.CreateObject("root" + std::to_string(i));
            o->AddComponent(std::make_unique<cl::Component>());
        }
    }

private:
    int count_;
};

class RootsSource : public cl::SceneSource {
public:
    explicit RootsSource(int count) : count_(count) {}
    std::unique_ptr<cl::PreparedScene> Prepare(int index, std::string&) override {
        return std::make_unique<RootsScene>(index == 0 ? count_ : 0);
    }

private:
    int count_;
};

// Loads the big scene outside the timing, then times the load of an empty one: the unload.
void BM_UnloadRoots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    cl::Engine engine;
    engine.log().SetEcho(nullptr);
    engine.SetSceneSource(std::make_shared<RootsSource>(count));
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadSceneNow(0);
        state.ResumeTiming();
        engine.LoadSceneNow(1);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_UnloadRoots)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
