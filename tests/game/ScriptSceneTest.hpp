#pragma once
// The fixture the level's script tests share: a stand-in scene of the test's own kind (its
// constructor takes what Fresh is given) over fresh statics, run frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace coachline::testing {

template <class Scene>
struct ScriptSceneTest : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    std::unique_ptr<Scene> scene;

    void SetUp() override {
        RegisterAllTypes();
        Fresh();
    }
    // The scene goes before the statics are reset: its scripts may still point at them.
    void TearDown() override {
        scene.reset();
        ResetStatics();
    }
    // A new scene and new statics, for each row of a table.
    template <class... SceneArgs>
    void Fresh(SceneArgs&&... args) {
        scene.reset();
        ResetStatics();
        scene = std::make_unique<Scene>(std::forward<SceneArgs>(args)...);
    }
    cl::Engine& engine() { return scene->engine; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->engine.Frame(kFrame);
    }
    // Runs frames until `seconds` of game time have passed.
    void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    // The level the menu chose, started by the scene's first frame.
    void StartLevel(int level) {
        MainMenu::LevelNumber = level;
        Frames(1);
    }
};

}  // namespace coachline::testing
