#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "app/App.hpp"
#include "level/ControlsHelp.hpp"
#include "level/Gameplay.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/input/DrivingKeys.hpp"
#include "platform/ui/Ui.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

std::unique_ptr<App> Scene(int index) {
    AppOptions o;
    o.contentRoot = FindContentRoot("");
    o.inMemoryStore = true;
    o.quiet = true;
    auto app = std::make_unique<App>(o);
    std::string error;
    EXPECT_TRUE(app->Boot(error)) << error;
    EXPECT_TRUE(app->engine().LoadSceneNow(index));
    app->Frames(2);
    return app;
}

void ForEachObject(cl::Engine& engine, const std::function<void(cl::GameObject&)>& fn) {
    std::function<void(cl::GameObject&)> walk = [&](cl::GameObject& o) {
        fn(o);
        for (cl::GameObject* c : o.children()) walk(*c);
    };
    for (cl::GameObject* root : engine.Roots()) walk(*root);
}

// What the scene's buttons call when pressed, shown or not: "Method" and "Method=arg".
void AddClickOperations(cl::Engine& engine, std::set<std::string>& out) {
    ForEachObject(engine, [&](cl::GameObject& o) {
        auto* b = o.GetComponent<cl::Button>();
        if (!b) return;
        for (const cl::UiBinding& h : b->onClick) {
            out.insert(h.method);
            if (const auto* n = std::get_if<int>(&h.arg)) out.insert(h.method + "=" + std::to_string(*n));
            if (const auto* t = std::get_if<std::string>(&h.arg)) out.insert(h.method + "=" + *t);
        }
    });
}

// A key bound to an operation no button calls would do nothing, silently.
TEST(KeyBindings, EveryBoundOperationIsAButtonOfTheLevelOrTheMenu) {
    std::set<std::string> buttons;
    AddClickOperations(Scene(kLevelScene)->engine(), buttons);
    AddClickOperations(Scene(kMenuScene)->engine(), buttons);
    for (const std::string& op : cl::DrivingKeys::Operations()) EXPECT_TRUE(buttons.contains(op)) << op;
}

TEST(KeyBindings, TheHelpListsEveryBindingWithItsKeysAndPadButtons) {
    auto app = Scene(kLevelScene);
    const ControlsHelp* found = nullptr;
    ForEachObject(app->engine(), [&](cl::GameObject& o) {
        if (auto* h = o.GetComponent<ControlsHelp>()) found = h;
    });
    ASSERT_NE(found, nullptr);
    const ControlsHelp& help = *found;
    ASSERT_TRUE(help.actions && help.keys && help.pad);
    std::size_t line = 0;
    const auto lineOf = [&line](const std::string& text) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < line; ++i) start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    };
    for (const cl::DrivingKeys::Binding& b : cl::DrivingKeys::Bindings()) {
        EXPECT_FALSE(b.keys.empty()) << b.action << " has no key";
        // The menu's level buttons are keys only; a pad plays the level chosen.
        if (!b.action.starts_with("Menu: choose")) {
            EXPECT_FALSE(b.pad.empty()) << b.action << " has no pad button";
        }
        EXPECT_EQ(lineOf(help.actions->text), b.action);
        EXPECT_EQ(lineOf(help.keys->text), b.keys) << b.action;
        EXPECT_EQ(lineOf(help.pad->text), b.pad) << b.action;
        ++line;
    }
}

// A key let go because the window lost the keys (focus, a text field) releases its button
// without pressing it; let go by the player, it presses it.
TEST(KeyBindings, AKeyTheWindowLetGoOfDoesNotPressItsButton) {
    auto app = Scene(kLevelScene);
    cl::Rigidbody* body = Gameplay::Instance->Bus->GetComponent<cl::Rigidbody>();
    ASSERT_TRUE(body && body->isKinematic);
    app->keyboard().Set("E", true);
    app->Frame();
    app->keyboard().ReleaseAll();
    app->Frame();
    EXPECT_TRUE(body->isKinematic) << "the engine was not started";
    app->keyboard().Set("E", true);
    app->Frame();
    app->keyboard().Set("E", false);
    app->Frame();
    EXPECT_FALSE(body->isKinematic);
}

}  // namespace
}  // namespace coachline
