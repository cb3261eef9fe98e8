#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "app/App.hpp"
#include "BootedGame.hpp"
#include "platform/services/PictureListPicker.hpp"
#include "level/ControlsHelp.hpp"
#include "level/Gameplay.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/input/DrivingKeys.hpp"
#include "platform/ui/Ui.hpp"
#include "state/GameKeys.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

std::unique_ptr<App> Scene(int index) {
    auto app = testing::BootedGame();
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

bool IsBelow(const cl::GameObject& o, const cl::GameObject* root) {
    for (const cl::GameObject* p = o.parent(); p; p = p->parent())
        if (p == root) return true;
    return false;
}

// What the scene's buttons call when pressed, shown or not: "Method", "Method=arg",
// "Method@Target", and "Method@itself" or "Method@modal" for a button that hides itself or a
// panel it lies on.
void AddClickOperations(cl::Engine& engine, std::set<std::string>& out) {
    ForEachObject(engine, [&](cl::GameObject& o) {
        auto* b = o.GetComponent<cl::Button>();
        if (!b) return;
        for (const cl::UiBinding& h : b->onClick) {
            out.insert(h.method);
            if (const auto* n = std::get_if<int>(&h.arg)) out.insert(h.method + "=" + std::to_string(*n));
            if (const auto* t = std::get_if<std::string>(&h.arg)) out.insert(h.method + "=" + *t);
            if (const cl::GameObject* target = h.target.get()) {
                out.insert(h.method + "@" + target->name);
                if (target == &o) out.insert(h.method + "@itself");
                if (IsBelow(o, target)) out.insert(h.method + "@modal");
            }
        }
    });
}

std::string LineOf(const std::string& text, std::size_t line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < line; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// A key bound to an operation no button calls would do nothing, silently.
TEST(KeyBindings, EveryBoundOperationIsAButtonOfTheLevelOrTheMenu) {
    std::set<std::string> buttons;
    AddClickOperations(Scene(kLevelScene)->engine(), buttons);
    const auto menu = Scene(kMenuScene);
    // The in-game picture list and its refusal note are built by the picker when asked.
    cl::PictureListPicker pictures(menu->engine(), FindContentRoot("") / "textures");
    pictures.Request([](const cl::PickedImage&) {});
    pictures.Refused("a test");
    AddClickOperations(menu->engine(), buttons);
    for (const std::string& op : cl::DrivingKeys::Operations(GameKeys())) EXPECT_TRUE(buttons.contains(op)) << op;
}

// The level's help and the menu's each list their scene's bindings, line by line.
TEST(KeyBindings, TheHelpListsEveryBindingWithItsKeysAndPadButtons) {
    for (const int scene : {kLevelScene, kMenuScene}) {
        SCOPED_TRACE(scene);
        auto app = Scene(scene);
        const ControlsHelp* found = nullptr;
        ForEachObject(app->engine(), [&](cl::GameObject& o) {
            if (auto* h = o.GetComponent<ControlsHelp>()) found = h;
        });
        ASSERT_NE(found, nullptr);
        const ControlsHelp& help = *found;
        ASSERT_TRUE(help.actions && help.keys && help.pad);
        EXPECT_EQ(help.menu, scene == kMenuScene);
        std::size_t line = 0;
        for (const cl::DrivingKeys::Binding& b :
             cl::DrivingKeys::Help(GameKeys(), help.menu ? kMenuKeysPage : kLevelKeysPage)) {
            EXPECT_FALSE(b.keys.empty()) << b.action << " has no key";
            // The digits are keys only; a pad steps through the same choices.
            if (!b.keysOnly) {
                EXPECT_FALSE(b.pad.empty()) << b.action << " has no pad button";
            }
            EXPECT_EQ(LineOf(help.actions->text, line), b.action);
            EXPECT_EQ(LineOf(help.keys->text, line), b.keys) << b.action;
            EXPECT_EQ(LineOf(help.pad->text, line), b.pad) << b.action;
            ++line;
        }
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

// The README's tables of keys, between "<!-- keys: level -->" (or menu) and "<!-- /keys -->", are
// the help's pages of the default table, row for row.
TEST(KeyBindings, TheReadmeListsTheDefaultBindings) {
    std::ifstream in(std::filesystem::path(COACHLINE_SOURCE_DIR) / "README.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    for (const auto& [page, name] : {std::pair{kLevelKeysPage, "level"}, std::pair{kMenuKeysPage, "menu"}}) {
        std::string table = "| action | keyboard | pad |\n|---|---|---|\n";
        for (const cl::DrivingKeys::Binding& b : cl::DrivingKeys::Help(GameKeys(), page))
            table += "| " + b.action + " | " + b.keys + " | " + b.pad + " |\n";
        const std::string open = std::string("<!-- keys: ") + name + " -->\n";
        const std::size_t from = readme.find(open);
        const std::size_t to = readme.find("<!-- /keys -->", from);
        ASSERT_NE(from, std::string::npos) << open;
        ASSERT_NE(to, std::string::npos);
        EXPECT_EQ(readme.substr(from + open.size(), to - from - open.size()), table)
            << "README.md's " << name << " keys should read:\n" << table;
    }
}

// A binding changed while the game runs works at once, the old key no longer does, the help
// shows the new one when opened, and handing the defaults back restores the old key.
TEST(KeyBindings, ABindingChangedAtRunTimeWorksAndTheDefaultsComeBack) {
    auto app = Scene(kLevelScene);
    cl::Rigidbody* body = Gameplay::Instance->Bus->GetComponent<cl::Rigidbody>();
    ASSERT_TRUE(body && body->isKinematic);
    auto* table = app->engine().Service<cl::KeyTable>();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->Rebind("No such action", cl::KeyTable::Device::Keys, 0, "K"));
    ASSERT_TRUE(table->Rebind("Engine", cl::KeyTable::Device::Keys, 0, "K"));
    ASSERT_TRUE(table->Rebind("Brake", cl::KeyTable::Device::Pad, 0, "dpleft"));
    const auto tap = [&](const char* key) {
        app->keyboard().Set(key, true);
        app->Frame();
        app->keyboard().Set(key, false);
        app->Frame();
    };
    tap("E");
    EXPECT_TRUE(body->isKinematic) << "the old key still starts the engine";
    tap("K");
    EXPECT_FALSE(body->isKinematic) << "the new key does not";
    app->gamepad().Set("dpleft", true);
    EXPECT_TRUE(cl::DrivingKeys::Read(app->engine()).brake);
    app->gamepad().Set("dpleft", false);

    const ControlsHelp* help = nullptr;
    ForEachObject(app->engine(), [&](cl::GameObject& o) {
        if (auto* h = o.GetComponent<ControlsHelp>()) help = h;
    });
    ASSERT_TRUE(help && help->panel && help->keys);
    ASSERT_FALSE(help->panel->activeSelf());
    const_cast<ControlsHelp*>(help)->ToggleHelp();
    EXPECT_NE(help->keys->text.find("\nK\n"), std::string::npos) << help->keys->text;

    const auto horn = [&](const char* key) {
        app->keyboard().Set(key, true);
        const bool on = cl::DrivingKeys::Read(app->engine()).horn;
        app->keyboard().Set(key, false);
        return on;
    };
    ASSERT_TRUE(table->Rebind("Horn (held)", cl::KeyTable::Device::Keys, 0, "J"));
    EXPECT_FALSE(horn("H"));
    EXPECT_TRUE(horn("J"));
    *table = GameKeys();
    EXPECT_TRUE(horn("H")) << "the default key does not work again";
    EXPECT_FALSE(horn("J"));
}

}  // namespace
}  // namespace coachline
