#pragma once
// A headless game on the shipped content, booted as the app boots it: its save in memory, or
// in `dataDir` when one is given. A boot that fails is a test failure and gives no game.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.hpp"

namespace coachline::testing {

inline std::unique_ptr<App> BootedGame(const std::filesystem::path& dataDir = {}) {
    AppOptions o;
    o.contentRoot = FindContentRoot("");
    o.inMemoryStore = dataDir.empty();
    o.dataDir = dataDir;
    o.quiet = true;
    auto app = std::make_unique<App>(o);
    std::string error;
    if (!app->Boot(error)) {
        ADD_FAILURE() << "the game does not boot: " << error;
        return nullptr;
    }
    return app;
}

// The object the scene file names `id`, anywhere under the scene's roots, or null.
inline cl::GameObject* BySceneId(const cl::Engine& engine, const std::string& id) {
    std::vector<cl::GameObject*> stack = engine.Roots();
    while (!stack.empty()) {
        cl::GameObject* o = stack.back();
        stack.pop_back();
        if (o->sceneId == id) return o;
        stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
    return nullptr;
}

}  // namespace coachline::testing
