/*
 * Drives the level's light, indicator, horn and brake controls in a small engine scene built by
 * hand instead of loaded from content. The fixture resets the game's statics, builds the dashboard
 * and runs one frame. Each test then presses operations by method name, lets time pass in fixed
 * frames, and reads the outcome from active flags, sprite names, the store, the sound log or the
 * text log. Several tests sample just before and just after a delay ends, so frame counts matter.
 * Table cases mostly share one dashboard, so a case starts from what the last one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "level/Gameplay.hpp"
#include "level/IndicatorCancel.hpp"
#include "level/Lights.hpp"
#include "level/brake.hpp"
#include "platform/Engine.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::Gameplay;

// Waits are counted in whole frames of this length, so 0.2 s is 12 frames on any machine.
constexpr float kFrame = 1.0f / 60.0f;

// Both panel clips get the same single track, because the tests tell them apart by name alone
// through IsPlaying.
cl::Clip NamedClip(const std::string& name) {
    cl::Clip c;
    c.name = name;
    c.tracks.push_back({"", false, false, true, {{0.0f, {}, {}, {0.2f, 0.2f, 0.2f}}, {0.3f, {}, {}, {1, 1, 1}}}});
    return c;
}

// The dashboard of the level scene: light panel, bus lamps, indicators and horn buttons.
struct Dashboard {
    // The log, store, clip and sprites are declared before the engine. Members are destroyed in
    // reverse order, so the engine goes first and its borrowed pointers to them stay valid until
    // then.
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> progress = cl::ProgressStore::OpenInMemory(log);
    cl::AudioClip click{"click"};
    std::vector<std::unique_ptr<cl::Sprite>> sprites;
    cl::Engine engine;

    Gameplay* gameplay = nullptr;
    cl::AudioSource* clickSource = nullptr;
    // Borrowed from the engine that created them: nothing here deletes them, and they are valid
    // only while it lives.
    cl::GameObject *panel, *lightButton, *leftButton, *rightButton, *busLight, *indicators, *steeringHorn, *buttonHorn;
    cl::Animation* panelAnimation = nullptr;

    Dashboard() {
        log.SetEcho(nullptr);
        engine.SetLog(&log);
        engine.SetStore(progress.get());
        // The order matters because the sprites are handed out by index below. 0 and 1 are the
        // closed and open light button; 2 to 5 become IndicatorLights 0 to 3, which puts leftOn at
        // index 3.
        for (const char* name : {"lightsClosed", "lightsOpen", "rightOff", "leftOff", "rightOn", "leftOn"})
            sprites.push_back(std::make_unique<cl::Sprite>(name));

        // Starts hidden, so the first HeadLight press takes the opening branch.
        panel = Object("LightPanel", false);
        panelAnimation = panel->AddComponent<cl::Animation>();
        panelAnimation->clips = {NamedClip("headlight"), NamedClip("headlightback")};
        lightButton = Object("LightButton", true);
        leftButton = Object("LeftIndicator", true);
        rightButton = Object("RightIndicator", true);
        for (auto* b : {lightButton, leftButton, rightButton}) b->AddComponent<cl::Image>();
        busLight = Object("BusLights", true);
        // Lamps are read by child index, so creation order counts: Low is child 0, which SlowLight
        // lights, and High is child 1, which DarkLight lights. Left and Right below follow the
        // same scheme.
        Object("Low", false, busLight);
        Object("High", false, busLight);
        indicators = Object("Indicators", true);
        Object("Left", false, indicators);
        Object("Right", false, indicators);
        steeringHorn = Object("SteeringHorn", true);
        buttonHorn = Object("ButtonHorn", true);

        cl::GameObject* controller = engine.CreateObject("Gameplay");
        clickSource = controller->AddComponent<cl::AudioSource>();
        clickSource->clip = &click;
        gameplay = controller->AddComponent<Gameplay>();
        gameplay->lightPanal = panel;
        gameplay->Lightbtn = lightButton;
        gameplay->LeftIndicatorbtn = leftButton;
        gameplay->RightIndicatorbtn = rightButton;
        gameplay->Buslight = busLight;
        gameplay->Indicatorlight = indicators;
        gameplay->Lights = {sprites[0].get(), sprites[1].get()};
        gameplay->IndicatorLights = {sprites[2].get(), sprites[3].get(), sprites[4].get(), sprites[5].get()};
        gameplay->Steeringhorn = steeringHorn;
        gameplay->Buttonhorn = buttonHorn;
    }

    cl::GameObject* Object(const std::string& name, bool shown, cl::GameObject* parent = nullptr) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(shown);
        return o;
    }
    // Gives an empty string while the button has no sprite, which is how a test sees that nothing
    // has touched its picture yet.
    std::string Picture(cl::GameObject* button) const {
        const cl::Sprite* s = button->GetComponent<cl::Image>()->sprite;
        return s ? s->name : "";
    }
};

// Every test gets a dashboard of its own, already one frame old, so its components have started
// before the first press.
struct LightsTest : ::testing::Test {
    std::unique_ptr<Dashboard> d;

    void SetUp() override {
        coachline::RegisterAllTypes();
        // Game state kept in statics outlives an engine, so it is cleared before the new dashboard
        // is built and again after it is destroyed.
        coachline::ResetStatics();
        d = std::make_unique<Dashboard>();
        Frames(1);
    }
    void TearDown() override {
        // The dashboard goes first, so whatever its destruction still writes to the statics is
        // cleared as well.
        d.reset();
        coachline::ResetStatics();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) d->engine.Frame(kFrame);
    }
    // Rounds to the nearest frame instead of truncating: 0.55 s comes to 33 frames even if the
    // float product lands slightly below 33.
    void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    // Calls by name, as a scene button does, and fails if the name is not found. A failed ASSERT
    // here leaves this helper but not the test that called it.
    void Press(const char* operation) { ASSERT_TRUE(cl::CallMethod(*d->gameplay, operation)); }
    bool Lamp(cl::GameObject* group, std::size_t i) { return group->Child(i)->activeSelf(); }
};

TEST_F(LightsTest, HeadlightButtonOpensThePanelAndClosesItWithTheLightsOff) {
    Press("HeadLight");
    EXPECT_TRUE(d->panel->activeSelf());
    EXPECT_TRUE(d->panelAnimation->IsPlaying("headlight"));
    EXPECT_EQ(d->Picture(d->lightButton), "lightsOpen");
    EXPECT_FALSE(Lamp(d->busLight, 0));  // opening switches no light on
    EXPECT_FALSE(Lamp(d->busLight, 1));

    Press("DarkLight");
    EXPECT_TRUE(Lamp(d->busLight, 1));
    Press("HeadLight");
    EXPECT_TRUE(d->panelAnimation->IsPlaying("headlightback"));
    EXPECT_FALSE(Lamp(d->busLight, 0));
    EXPECT_FALSE(Lamp(d->busLight, 1));
    // The closing press puts the lamps out at once but hides the panel later. After 33 frames it
    // is still up; six frames more, at 0.65 s, it is gone and the button's picture has changed
    // back.
    Wait(0.55f);
    EXPECT_TRUE(d->panel->activeSelf());
    EXPECT_EQ(d->Picture(d->lightButton), "lightsOpen");
    Wait(0.1f);
    EXPECT_FALSE(d->panel->activeSelf());
    EXPECT_EQ(d->Picture(d->lightButton), "lightsClosed");
}

TEST_F(LightsTest, ReopeningWithinTheClosingTimeLosesThePanelForOnePress) {
    Press("HeadLight");
    Press("HeadLight");
    // 18 frames here and 21 after the reopening make 39, or 0.65 s since the closing press. The
    // close is timed from that press, and reopening does not cancel it.
    Wait(0.3f);
    Press("HeadLight");  // opens again...
    EXPECT_TRUE(d->panel->activeSelf());
    Wait(0.35f);  // ...but the pending close still runs
    EXPECT_FALSE(d->panel->activeSelf());
    EXPECT_EQ(d->Picture(d->lightButton), "lightsClosed");

    // Lights lamp 0, so that the closing branch run by the next press has something to switch off.
    Press("SlowLight");
    Press("HeadLight");  // runs the closing branch on the hidden panel
    EXPECT_FALSE(d->panel->activeSelf());
    EXPECT_TRUE(d->panelAnimation->IsPlaying("headlightback"));
    EXPECT_FALSE(Lamp(d->busLight, 0));
    // 42 frames let this second close run out before the next press; otherwise it would hide the
    // panel that press opens.
    Wait(0.7f);
    Press("HeadLight");
    EXPECT_TRUE(d->panel->activeSelf());
    EXPECT_EQ(d->Picture(d->lightButton), "lightsOpen");
}

TEST_F(LightsTest, LightSettingsExcludeEachOther) {
    struct Case {
        std::vector<const char*> presses;
        bool first, second;
    };
    // The cases share one dashboard, so each also starts from the lamp the last one left: the
    // third begins with lamp 1 lit, switches to lamp 0 and back. The panel stays hidden
    // throughout, since choosing a light does not open it.
    const Case cases[] = {
        {{"SlowLight"}, true, false},
        {{"DarkLight"}, false, true},
        {{"SlowLight", "DarkLight"}, false, true},
        {{"DarkLight", "SlowLight"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.back());
        for (const char* p : c.presses) Press(p);
        EXPECT_EQ(Lamp(d->busLight, 0), c.first);
        EXPECT_EQ(Lamp(d->busLight, 1), c.second);
        EXPECT_FALSE(d->panel->activeSelf());
    }
}

TEST_F(LightsTest, IndicatorsFollowTheirOwnFlagsOnly) {
    struct Step {
        const char* press;
        bool left, right;
        const char *leftPicture, *rightPicture;
    };
    // The steps build on each other. Left, then right, leaves both lamps lit; a second left press
    // puts out the left one alone. The empty picture in the first step shows that a left press
    // does not touch the right button.
    const Step steps[] = {
        {"LeftIndicator", true, false, "leftOn", ""},          {"RightIndicator", true, true, "leftOn", "rightOn"},
        {"LeftIndicator", false, true, "leftOff", "rightOn"},  {"RightIndicator", false, false, "leftOff", "rightOff"},
        {"RightIndicator", false, true, "leftOff", "rightOn"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.press) + " -> " + s.leftPicture + ", " + s.rightPicture);
        Press(s.press);
        EXPECT_EQ(Lamp(d->indicators, 0), s.left);
        EXPECT_EQ(Lamp(d->indicators, 1), s.right);
        EXPECT_EQ(d->Picture(d->leftButton), s.leftPicture);
        EXPECT_EQ(d->Picture(d->rightButton), s.rightPicture);
    }
}

TEST_F(LightsTest, IndicatorsCancelOnceTheBusHasTurnedTheirWayThroughAJunction) {
    cl::GameObject* bus = d->engine.CreateObject("Bus");
    bus->AddComponent<coachline::IndicatorCancel>();
    // Turns in one-degree steps with a frame after each, so the component sees a continuous turn
    // and not a jump: -90 takes 90 frames. Stopping within half a degree keeps float error from
    // making the loop step back and forth around the target.
    const auto turnTo = [&](float yaw) {
        // A steady turn from north, a degree a frame, as a bus takes a corner.
        for (float at = 0.0f; std::fabs(yaw - at) > 0.5f;) {
            at += yaw > at ? 1.0f : -1.0f;
            bus->transform().SetLocalEulerAngles({0.0f, at, 0.0f});
            Frames(1);
        }
    };
    // A 90 degree turn towards the indicator cancels it, while 40 degrees that way or 90 degrees
    // the other way leave it on. The 250 degree case goes past 180, so a plain difference of
    // wrapped headings would get the direction wrong.
    const struct {
        const char* what;
        bool left;
        float yaw;      // the heading driven to, from 0
        bool stillOn;
    } cases[] = {
        {"left through a junction", true, -90.0f, false},
        {"right through a junction", false, 90.0f, false},
        {"left, a bend of 40 degrees", true, -40.0f, true},
        {"left, but turning right", true, 90.0f, true},
        {"right round the north, where the heading wraps", false, 250.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bus->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        // One frame facing north before the indicator goes on, so that the jump back from the last
        // case's heading is not taken for part of this turn.
        Frames(1);
        c.left ? d->gameplay->LeftIndicator() : d->gameplay->RightIndicator();
        turnTo(c.yaw);
        const bool on = c.left ? d->gameplay->LeftIndicatorOn() : d->gameplay->RightIndicatorOn();
        EXPECT_EQ(on, c.stillOn);
        EXPECT_EQ(d->indicators->Child(c.left ? 0 : 1)->activeSelf(), c.stillOn);
        EXPECT_EQ(d->Picture(c.left ? d->leftButton : d->rightButton), c.stillOn ? (c.left ? "leftOn" : "rightOn")
                                                                                : (c.left ? "leftOff" : "rightOff"));
        // The operation is a toggle. An indicator still lit here is switched off, or the next
        // press on that side would turn it off instead of on.
        if (on) c.left ? d->gameplay->LeftIndicator() : d->gameplay->RightIndicator();
    }
}

TEST_F(LightsTest, MissingPicturesAreReportedAndTheLampStillSwitches) {
    // Keeps only the two "off" pictures. The left "on" picture would be index 3, so the press
    // finds none, logs that index and still lights the lamp.
    d->gameplay->IndicatorLights.resize(2);
    Press("LeftIndicator");
    EXPECT_TRUE(Lamp(d->indicators, 0));
    EXPECT_TRUE(d->log.Contains("'IndicatorLights' has no picture 3"));
}

TEST_F(LightsTest, LayoutButtonsSwitchTheKitStoreTheChoiceAndPickTheHorn) {
    struct Case {
        const char* press;
        cl::ControlLayout layout;
        int control;
        bool steeringHorn;
    };
    const Case cases[] = {
        {"ChangeControlSteering", cl::ControlLayout::SteeringWheel, 1, true},
        {"ChangeControlbtnz", cl::ControlLayout::Buttons, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        // The sound log keeps growing over the cases, so the press is judged by the one entry it
        // adds.
        const std::size_t sounds = cl::SoundLogOf(d->engine).size();
        Press(c.press);
        EXPECT_EQ(cl::ControlLayoutOf(d->engine), c.layout);
        EXPECT_EQ(d->progress->GetInt("Control"), c.control);
        EXPECT_EQ(d->steeringHorn->activeSelf(), c.steeringHorn);
        EXPECT_EQ(d->buttonHorn->activeSelf(), !c.steeringHorn);
        ASSERT_EQ(cl::SoundLogOf(d->engine).size(), sounds + 1);
        EXPECT_EQ(cl::SoundLogOf(d->engine).back().clip, "click");
    }
}

TEST_F(LightsTest, BlinkingLampTurnsEveryFifthOfASecondFromWhenItsCarrierIsShown) {
    cl::GameObject* carrier = d->Object("LeftLamp", false);
    cl::GameObject* lamp = d->Object("Bulb", true, carrier);
    carrier->AddComponent<coachline::Lights>()->light = lamp;
    Wait(1.0f);
    EXPECT_TRUE(lamp->activeSelf());  // nothing blinks while the carrier is hidden

    carrier->SetActive(true);
    // Sampled mid-way through each 0.2 s turn: shown, hidden, shown, hidden.
    const bool expected[] = {true, false, true, false, true};
    // Six frames in, then every twelve, the samples fall at 0.1, 0.3, 0.5, 0.7 and 0.9 s. Being
    // half a turn from each switch, they do not depend on the exact frame it happens in.
    Wait(0.1f);
    for (bool shown : expected) {
        SCOPED_TRACE(d->engine.time().time);
        EXPECT_EQ(lamp->activeSelf(), shown);
        Wait(0.2f);
    }
}

TEST_F(LightsTest, ShowingTheCarrierAgainRunsOneChainNotTwo) {
    cl::GameObject* carrier = d->Object("RightLamp", true);
    cl::GameObject* lamp = d->Object("Bulb", true, carrier);
    carrier->AddComponent<coachline::Lights>()->light = lamp;
    Wait(0.1f);
    // Hides and shows the carrier halfway through a turn, when a chain left over from the first
    // showing would be out of step with the new one.
    carrier->SetActive(false);
    carrier->SetActive(true);
    Wait(0.1f);
    // Puts the lamp in a known state. In the next 0.2 s a single chain turns it once, to hidden; a
    // surviving second chain would add a turn of its own and bring it back.
    lamp->SetActive(true);
    Wait(0.2f);  // 0.2 s after the second showing: one chain has hidden it
    EXPECT_FALSE(lamp->activeSelf());
    Wait(0.2f);
    EXPECT_TRUE(lamp->activeSelf());
    Wait(0.2f);
    EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(LightsTest, BlinkSlowsTenfoldWhilePaused) {
    cl::GameObject* carrier = d->Object("Lamp", false);
    cl::GameObject* lamp = d->Object("Bulb", true, carrier);
    carrier->AddComponent<coachline::Lights>()->light = lamp;
    d->engine.SetTimeScale(0.1f);
    carrier->SetActive(true);
    // The blink runs on scaled time, so at a scale of 0.1 its 0.2 s take 2 s of frames: the lamp
    // is still shown after 114 frames and hidden by 126.
    Wait(1.9f);
    EXPECT_TRUE(lamp->activeSelf());
    Wait(0.2f);
    EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(LightsTest, BrakeAddsDragWhileHeldAndLeavesDrivingDragAfterwards) {
    cl::GameObject* bus = d->Object("Bus", true);
    auto* body = bus->AddComponent<cl::Rigidbody>();
    auto* pedal = d->Object("Brake", true)->AddComponent<coachline::brake>();
    pedal->Car = bus;
    struct Step {
        const char* press;
        float drag;
    };
    // A starting drag that neither operation sets. BrakeStart replaces it with 1 instead of adding
    // to it, and BrakeEnd writes 0.01 without bringing 2.5 back.
    body->drag = 2.5f;  // stopped at a station
    for (const Step s : {Step{"BrakeStart", 1.0f}, Step{"BrakeEnd", 0.01f}, Step{"BrakeStart", 1.0f}}) {
        SCOPED_TRACE(s.press);
        ASSERT_TRUE(cl::CallMethod(*pedal, s.press));
        EXPECT_FLOAT_EQ(body->drag, s.drag);
    }
    // With no Car the operation must log and return, not reach for a body.
    pedal->Car = nullptr;
    pedal->BrakeEnd();
    EXPECT_TRUE(d->log.Contains("brake: no Car to brake"));
}

}  // namespace
