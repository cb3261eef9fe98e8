#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "assists/AssistsPanel.hpp"
#include "assists/ControlsList.hpp"
#include "assists/LargeControls.hpp"
#include "assists/Remapping.hpp"
#include "BootedGame.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/input/DrivingKeys.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/render/DisplayOptions.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "state/Assists.hpp"
#include "state/GameKeys.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

using remap::Device;

remap::Binding Line(const cl::KeyTable& t, const std::string& name) {
    for (const remap::Binding& b : remap::Bindings(t))
        if (b.name == name) return b;
    ADD_FAILURE() << "no line " << name;
    return {};
}

std::string Keys(const cl::KeyTable& t, const std::string& name) { return remap::Shown(t, Line(t, name), Device::Keys); }
std::string Pad(const cl::KeyTable& t, const std::string& name) { return remap::Shown(t, Line(t, name), Device::Pad); }

// Both help pages, as the F1 help would show them.
std::string Help(const cl::KeyTable& t) {
    std::string out;
    for (unsigned page : {kLevelKeysPage, kMenuKeysPage})
        for (const cl::DrivingKeys::Binding& b : cl::DrivingKeys::Help(t, page))
            out += b.action + " | " + b.keys + " | " + b.pad + "\n";
    return out;
}

struct Store {
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> store;
    Store() {
        log.SetEcho(nullptr);
        store = cl::ProgressStore::OpenInMemory(log);
    }
};

// A key taken from another action of the same page swaps with it; both are saved; another
// page's action keeps the key; an axis's way is rebound alone and gives or takes like any row.
TEST(Remapping, AKeyTakenSwapsWithinItsPageAndEveryChangeIsSaved) {
    struct Case {
        const char* line;
        Device device;
        const char* name;
        std::vector<std::pair<const char*, const char*>> keysAfter;  // line, what it shows
        std::vector<std::pair<const char*, const char*>> saved;      // progress key, value
    };
    const Case cases[] = {
        {"Brake", Device::Keys, "E", {{"Brake", "E"}, {"Engine", "Space"}}, {{"KeyBrake", "E"}, {"KeyEngine", "Space"}}},
        {"Brake", Device::Pad, "dpleft", {{"Brake", "D-pad left"}, {"Dipped beam", "A"}},
         {{"PadBrake", "dpleft"}, {"PadDipped beam", "a"}}},
        // "F" is the level's door; the menu's Garage is on another page: no swap.
        {"Garage", Device::Keys, "F", {{"Garage", "F"}, {"Door", "F"}}, {{"KeyGarage", "F"}, {"KeyDoor", ""}}},
        // The second of two keys taken: the row keeps its first and gets the giver's.
        {"Engine", Device::Keys, "P", {{"Engine", "P"}, {"Pause and continue", "Escape or E"}},
         {{"KeyPause and continue", "Escape or E"}}},
        // A key the row already has: others that share it keep it.
        {"Continue", Device::Keys, "Return", {{"Continue", "Return"}, {"Next level (level complete)", "Return or Keypad Enter"}},
         {{"KeyContinue", "Return"}, {"KeyNext level (level complete)", ""}}},
        // A key the row already has besides another: the row takes nothing new.
        {"Continue", Device::Keys, "Keypad Enter", {{"Continue", "Keypad Enter"}}, {{"KeyContinue", "Keypad Enter"}}},
        // An axis's way: its other pair loses the way; the key's old owner gets the way's first key.
        {"Drive ahead", Device::Keys, "E", {{"Drive ahead", "E"}, {"Drive back", "Down or S"}, {"Engine", "Up"}},
         {{"KeyDrive ahead", "E"}, {"KeyEngine", "Up"}}},
        {"Engine", Device::Keys, "W", {{"Engine", "W"}, {"Drive ahead", "Up or E"}}, {{"KeyDrive ahead", "Up or E"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " <- " + c.name);
        Store s;
        cl::KeyTable t = GameKeys();
        ASSERT_TRUE(remap::Bind(t, s.store.get(), Line(t, c.line), c.device, c.name));
        for (const auto& [line, shown] : c.keysAfter)
            EXPECT_EQ(c.device == Device::Keys ? Keys(t, line) : Pad(t, line), shown) << line;
        for (const auto& [key, value] : c.saved) EXPECT_EQ(s.store->GetString(key), value) << key;
        // What was saved is what a new run restores.
        cl::KeyTable again = GameKeys();
        remap::Restore(again, *s.store, s.log);
        EXPECT_EQ(Help(again), Help(t));
    }
}

// The help writes a half-bound axis plainly, and a pad button is never bound to a stick's way.
TEST(Remapping, AnAxisWayShowsInTheHelpAndRefusesAPadButton) {
    cl::KeyTable t = GameKeys();
    ASSERT_TRUE(remap::Bind(t, nullptr, Line(t, "Drive ahead"), Device::Keys, "I"));
    EXPECT_NE(Help(t).find("Drive ahead and back | I, Down or S |"), std::string::npos) << Help(t);
    EXPECT_FALSE(remap::Bind(t, nullptr, Line(t, "Steer left"), Device::Pad, "a"));
    EXPECT_EQ(Pad(t, "Steer left"), "Left stick");
    EXPECT_EQ(Pad(t, "Drive back"), "Left trigger");
}

// Saved bindings over the defaults at boot; one that names no key is the default, said once.
TEST(Remapping, ASavedBindingThatNamesNoKeyReadsAsTheDefaultWithOneLogLine) {
    struct Case {
        const char* key;
        const char* value;
        const char* line;
        Device device;
        const char* shown;
        bool logged;
    };
    const Case cases[] = {
        {"KeyBrake", "J", "Brake", Device::Keys, "J", false},
        {"KeyBrake", "space", "Brake", Device::Keys, "Space", false},  // any case, made canonical
        {"KeyBrake", "Nonsense", "Brake", Device::Keys, "Space", true},
        {"KeyPause and continue", "K or Nonsense", "Pause and continue", Device::Keys, "Escape or P", true},
        {"KeyBrake", " or ", "Brake", Device::Keys, "Space", true},
        {"PadBrake", "dpleft", "Brake", Device::Pad, "D-pad left", false},
        {"PadBrake", "Space", "Brake", Device::Pad, "A", true},  // a key is no pad button
        {"KeyDrive back", "I", "Drive back", Device::Keys, "I", false},
        {"PadDrive back", "a", "Drive back", Device::Pad, "Left trigger", false},  // a stick: not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        Store s;
        s.store->SetString(c.key, c.value);
        s.log.Clear();
        cl::KeyTable t = GameKeys();
        remap::Restore(t, *s.store, s.log);
        EXPECT_EQ(c.device == Device::Keys ? Keys(t, c.line) : Pad(t, c.line), c.shown);
        ASSERT_EQ(s.log.Lines().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(s.log.Lines()[0].find(c.value), std::string::npos) << s.log.Lines()[0];
        }
    }
}

TEST(Remapping, ResetRestoresEveryDefaultAndClearsTheSavedBindings) {
    Store s;
    cl::KeyTable t = GameKeys();
    remap::Bind(t, s.store.get(), Line(t, "Brake"), Device::Keys, "E");
    remap::Bind(t, s.store.get(), Line(t, "Steer right"), Device::Keys, "K");
    t.listening = true;
    remap::Reset(t, s.store.get());
    EXPECT_EQ(Help(t), Help(GameKeys()));
    EXPECT_FALSE(t.listening);
    for (const char* key : {"KeyBrake", "KeyEngine", "KeySteer right"}) EXPECT_EQ(s.store->GetString(key), "") << key;
    cl::KeyTable again = GameKeys();
    remap::Restore(again, *s.store, s.log);
    EXPECT_EQ(Help(again), Help(GameKeys()));
}

// A saved text size and saved bindings are in force from the first frame, and the help says so.
TEST(Remapping, TheSavedBindingsAndTextSizeHoldFromTheFirstFrame) {
    auto app = testing::BootedGame();
    ASSERT_TRUE(app);
    app->store().SetInt(assists::kTextScale, 125);
    app->store().SetString("KeyEngine", "K");
    app->store().SetString("KeyBrake", "Nonsense");
    app->engine().log().SetEcho(nullptr);
    ASSERT_TRUE(app->Start());
    EXPECT_FLOAT_EQ(cl::DisplayOf(app->engine()).textScale, 1.25f);
    const cl::KeyTable& t = *app->engine().Service<cl::KeyTable>();
    EXPECT_NE(Help(t).find("Engine | K |"), std::string::npos);
    EXPECT_NE(Help(t).find("Brake | Space |"), std::string::npos);
    std::size_t said = 0;
    for (const std::string& line : app->engine().log().Lines()) said += line.find("Nonsense") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

// ---------------------------------------------------------------- the panels in a running game

class AssistsGame : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = testing::BootedGame();
        ASSERT_TRUE(app_);
        app_->store().SetInt("EditProfile", 1);
        ASSERT_TRUE(app_->Start());
    }
    cl::GameObject* Find(const std::string& id) { return testing::BySceneId(app_->engine(), id); }
    void Press(const std::string& id) {
        cl::GameObject* o = Find(id);
        ASSERT_TRUE(o) << id;
        auto* b = o->GetComponent<cl::Button>();
        ASSERT_TRUE(b) << id;
        std::string why;
        ASSERT_TRUE(app_->ui().Click(*b, why)) << id << ": " << why;
        app_->Frames(2);
    }
    void Tap(const char* key) {
        app_->keyboard().Set(key, true);
        app_->Frame();
        app_->keyboard().Set(key, false);
        app_->Frame();
    }
    bool Shown(const std::string& id) {
        cl::GameObject* o = Find(id);
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* Script(const std::string& id) {
        cl::GameObject* o = Find(id);
        return o ? o->GetComponent<T>() : nullptr;
    }
    cl::KeyTable& Table() { return *app_->engine().Service<cl::KeyTable>(); }
    std::unique_ptr<App> app_;
};

// Each row steps its choice and saves it at once; a damaged value reads as the first choice.
TEST_F(AssistsGame, EachRowStepsItsChoiceSavesItAndSaysIt) {
    struct Case {
        int row;
        const char* key;
        int stored;  // before the presses
        std::vector<std::pair<int, const char*>> steps;
    };
    const Case cases[] = {
        {AssistsPanel::Toggles, assists::kToggles, 0, {{1, "On"}, {0, "Off"}}},
        {AssistsPanel::StopAssist, assists::kStopAssist, 0, {{1, "On"}, {0, "Off"}}},
        {AssistsPanel::AudioCues, assists::kAudioCues, 0, {{1, "On"}}},
        {AssistsPanel::ColourAssist, assists::kColourAssist, 0, {{1, "On"}}},
        {AssistsPanel::LargeControls, assists::kLargeControls, 0, {{1, "On"}, {0, "Off"}}},
        {AssistsPanel::TextScale, assists::kTextScale, 0, {{125, "125 %"}, {150, "150 %"}, {100, "100 %"}}},
        {AssistsPanel::TextScale, assists::kTextScale, 130, {{125, "125 %"}}},
        {AssistsPanel::GameSpeed, assists::kGameSpeed, 0, {{75, "75 %"}, {50, "50 %"}, {100, "100 %"}}},
    };
    Press("settingsButton");
    Press("settingsAssists");
    auto* panel = Script<AssistsPanel>("assistsPanel");
    ASSERT_TRUE(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        app_->store().SetInt(c.key, c.stored);
        for (const auto& [value, says] : c.steps) {
            Press("assistValue" + std::to_string(c.row));
            EXPECT_EQ(app_->store().GetInt(c.key), value);
            EXPECT_EQ(panel->labels[static_cast<std::size_t>(c.row)]->text, says);
        }
    }
    // The text size is the window's at once.
    Press("assistValue" + std::to_string(AssistsPanel::TextScale));
    EXPECT_FLOAT_EQ(cl::DisplayOf(app_->engine()).textScale, 1.5f);
}

// By keys alone: Down chooses the next row, Return changes it; A opens the panel from Settings;
// the Controls row opens the list, whose pages turn with PageDown; Escape closes each.
TEST_F(AssistsGame, TheKeysChooseARowChangeItAndTurnTheControlsPages) {
    Tap("S");
    ASSERT_TRUE(Shown("settingsPanel"));
    Tap("A");
    ASSERT_TRUE(Shown("assistsPanel"));
    auto* panel = Script<AssistsPanel>("assistsPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->focused(), 0);
    for (int k = 0; k < 3; ++k) Tap("Down");
    EXPECT_EQ(panel->focused(), AssistsPanel::ColourAssist);
    Tap("Return");
    EXPECT_EQ(app_->store().GetInt(assists::kColourAssist), 1);
    EXPECT_EQ(app_->store().GetInt(assists::kAudioCues), 0) << "passing a row changed it";
    Tap("8");
    EXPECT_EQ(panel->focused(), AssistsPanel::Controls);
    Tap("Return");
    ASSERT_TRUE(Shown("controlsList"));
    auto* list = Script<ControlsList>("controlsList");
    ASSERT_TRUE(list);
    Tap("PageDown");
    EXPECT_EQ(list->shownPage(), 1);
    Tap("PageUp");
    Tap("PageUp");
    EXPECT_EQ(list->shownPage(), 0);
    Tap("Escape");
    EXPECT_FALSE(Shown("controlsList"));
    EXPECT_TRUE(Shown("assistsPanel"));
    Tap("Escape");
    EXPECT_FALSE(Shown("assistsPanel"));

    // The pad alike: Start opens Settings, Y the panel, the d-pad chooses, A changes, B closes.
    const auto press = [&](const char* button) {
        app_->gamepad().Set(button, true);
        app_->Frame();
        app_->gamepad().Set(button, false);
        app_->Frame();
    };
    Tap("Escape");
    ASSERT_FALSE(Shown("settingsPanel"));
    press("start");
    press("y");
    ASSERT_TRUE(Shown("assistsPanel"));
    press("dpdown");
    press("a");
    EXPECT_EQ(app_->store().GetInt(assists::kStopAssist), 1);
    press("b");
    EXPECT_FALSE(Shown("assistsPanel"));
}

// A binding chosen waits for the next key (not the one that chose it), which then works, is
// saved and shows in the help; Escape keeps a binding; while waiting no key presses a button.
TEST_F(AssistsGame, TheControlsListBindsTheNextKeyAndEscapeKeepsTheBinding) {
    Press("settingsButton");
    Press("settingsAssists");
    Press("assistValue" + std::to_string(AssistsPanel::Controls));
    auto* list = Script<ControlsList>("controlsList");
    ASSERT_TRUE(list);
    // "Engine" is the seventh line: the axes' four ways, the brake, the horn.
    const int engineRow = 6;
    ASSERT_EQ(list->names[engineRow]->text, "Engine");
    for (int k = 0; k < engineRow; ++k) Tap("Down");
    // Return both begins the wait and, still down in that frame, is not taken as the answer.
    app_->keyboard().Set("Return", true);
    app_->keyboard().Set("Return", false);
    app_->Frames(3);
    ASSERT_TRUE(list->listening());
    EXPECT_TRUE(Table().listening);
    EXPECT_TRUE(Shown("controlsPrompt"));
    Tap("Escape");
    EXPECT_FALSE(list->listening());
    EXPECT_TRUE(Shown("controlsList")) << "Escape while waiting closed the list";
    EXPECT_EQ(remap::Shown(Table(), Line(Table(), "Engine"), Device::Keys), "E");

    Press("controlCell" + std::to_string(engineRow));
    Tap("K");
    EXPECT_FALSE(Table().listening);
    EXPECT_EQ(list->keys[engineRow]->text, "K");
    EXPECT_EQ(app_->store().GetString("KeyEngine"), "K");
    EXPECT_NE(Help(Table()).find("Engine | K |"), std::string::npos);

    // A pad button binds the same way, and the list shows its name as the help does.
    Press("controlCell" + std::to_string(engineRow));
    app_->gamepad().Set("dpleft", true);
    app_->Frame();
    app_->gamepad().Set("dpleft", false);
    app_->Frame();
    EXPECT_EQ(list->pads[engineRow]->text, "D-pad left");
    EXPECT_EQ(app_->store().GetString("PadEngine"), "dpleft");

    // A pad button for a stick's way is refused, and the list says why.
    Press("controlCell0");
    app_->gamepad().Set("x", true);
    app_->Frame();
    app_->gamepad().Set("x", false);
    app_->Frame();
    EXPECT_FALSE(list->listening());
    EXPECT_TRUE(Shown("controlsPrompt"));
    EXPECT_EQ(Script<cl::Text>("controlsPrompt")->text, "Drive ahead: the pad's Right trigger only");
    EXPECT_EQ(list->pads[0]->text, "Right trigger");
    EXPECT_EQ(remap::Shown(Table(), Line(Table(), "Horn (held)"), Device::Pad), "X");

    // Waiting when the scene goes lets the keys work again.
    Press("controlCell" + std::to_string(engineRow));
    ASSERT_TRUE(Table().listening);
    ASSERT_TRUE(app_->engine().LoadSceneNow(kLevelScene));
    app_->Frames(2);
    EXPECT_FALSE(Table().listening);

    Press("pauseButton");
    Press("pauseAssists");
    Press("assistValue" + std::to_string(AssistsPanel::Controls));
    Press("controlsReset");
    EXPECT_EQ(remap::Shown(Table(), Line(Table(), "Engine"), Device::Keys), "E");
    EXPECT_EQ(app_->store().GetString("KeyEngine"), "");
}

// Large controls: switched on in the pause panel's Assists, the pedals and the steering stand at
// 130 % once the level runs on; switched off, each is back in its own place.
TEST_F(AssistsGame, LargeControlsGrowThePedalsAndPutThemBack) {
    ASSERT_TRUE(app_->engine().LoadSceneNow(kLevelScene));
    app_->Frames(2);
    const auto rectOf = [&](const char* id) { return Find(id)->GetComponent<cl::RectTransform>()->ScreenRect(1280, 720); };
    const glm::vec4 go = rectOf("throttleButton");
    const glm::vec4 left = rectOf("steerLeftButton");
    const glm::vec4 engineButton = rectOf("engineButton");
    Press("pauseButton");
    Press("pauseAssists");
    Press("assistValue" + std::to_string(AssistsPanel::LargeControls));
    Press("assistsClose");
    Press("pauseResume");
    const glm::vec4 big = rectOf("throttleButton");
    EXPECT_NEAR(big.z, go.z * 1.3f, 0.5f);
    EXPECT_NEAR(big.w, go.w * 1.3f, 0.5f);
    EXPECT_NEAR(rectOf("steerLeftButton").w, left.w * 1.3f, 0.5f);
    EXPECT_NE(rectOf("engineButton").y, engineButton.y) << "the engine button stays in the grown pedal's way";
    app_->store().SetInt(assists::kLargeControls, 0);
    app_->Frames(1);
    EXPECT_EQ(rectOf("throttleButton"), go);
    EXPECT_EQ(rectOf("engineButton"), engineButton);
}

}  // namespace
}  // namespace coachline
