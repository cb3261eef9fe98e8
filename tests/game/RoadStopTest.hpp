#pragma once
// The fixture the fuel and toll tests share: a stand-in of the level around the bus (a
// `Scene` built from the log, the store and its own arguments) over a fresh store and fresh
// statics, run as the app runs it.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace coachline::testing {

template <class Scene>
struct RoadStopTest : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    cl::Log log;
    std::unique_ptr<cl::ProgressStore> progress;
    std::unique_ptr<Scene> scene;

    void SetUp() override {
        RegisterAllTypes();
        log.SetEcho(nullptr);
    }
    void TearDown() override {
        scene.reset();
        ResetStatics();
    }
    // A fresh installation: new store, new statics, a new scene.
    template <class... SceneArgs>
    void FreshScene(SceneArgs&&... args) {
        scene.reset();
        ResetStatics();
        progress = cl::ProgressStore::OpenInMemory(log);
        log.Clear();
        scene = std::make_unique<Scene>(log, *progress, std::forward<SceneArgs>(args)...);
    }
    // As the app runs: the ad network's tick, then the engine's frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (scene->network) scene->network->Tick(scene->engine.time().unscaledTime);
            scene->engine.Frame(kFrame);
        }
    }
};

}  // namespace coachline::testing
