#pragma once
// The fixture the settings and garage tests share: a scene of the test's own kind built over an
// in-memory progress store that outlives it, as the store outlives the game's scene loads.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Log.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace coachline::testing {

template <class Scene>
struct StoredSceneTest : ::testing::Test {
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> progress;
    std::unique_ptr<Scene> scene;

    void SetUp() override {
        RegisterAllTypes();
        ResetStatics();
        log.SetEcho(nullptr);
        progress = cl::ProgressStore::OpenInMemory(log);
    }
    // The scene goes before the statics are reset: its scripts may still point at them.
    void TearDown() override {
        scene.reset();
        ResetStatics();
    }
};

}  // namespace coachline::testing
