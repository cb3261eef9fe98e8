/*
 * Steps small hand-built scenes a frame at a time and compares the text, lamps and colours a
 * player would see with what the traffic signal, the engine flag or the route asks for. The signal
 * light tests share one road scene, and most build a fresh one per case so that the signal's cycle
 * starts from a known second. The speedometer and the turn cue are plain functions of their
 * arguments and are called without an engine. The engine button reads a static flag, which is why
 * the fixture resets the statics on both sides of a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "level/Gameplay.hpp"
#include "level/EngineButtonLook.hpp"
#include "level/SignalIndicator.hpp"
#include "level/Speedometer.hpp"
#include "level/TrafficSignal.hpp"
#include "level/TurnCue.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "state/Assists.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::SignalIndicator;
using coachline::TrafficSignal;

constexpr float kFrame = 1.0f / 60.0f;
// Laid end to end, the cycle is green from 0 to 10 s, amber from 10 to 13 s and red from 13 to 26
// s. Start times in the tests are sums of these, so a changed length moves them along.
constexpr float kGreen = 10.0f;
constexpr float kAmber = 3.0f;
constexpr float kRed = 13.0f;

// A bus at the origin heading +z, one signal and the dashboard's signal light.
struct Road {
    // Declared before the engine, which keeps a pointer to it: members are destroyed in reverse
    // order, so the log outlives the engine.
    cl::Log log;
    cl::Engine engine;
    cl::GameObject* bus = nullptr;
    cl::GameObject* pole = nullptr;
    TrafficSignal* signal = nullptr;
    SignalIndicator* indicator = nullptr;
    // These four have no initial value and are set in the constructor. The engine makes the
    // objects; nothing here deletes them.
    cl::GameObject *display, *red, *amber, *green;
    cl::Text* distance = nullptr;

    Road() {
        log.SetEcho(nullptr);
        engine.SetLog(&log);
        bus = engine.CreateObject("Bus");
        pole = engine.CreateObject("Signal");
        signal = pole->AddComponent<TrafficSignal>();
        signal->greenSeconds = kGreen;
        signal->amberSeconds = kAmber;
        signal->redSeconds = kRed;
        // Where a signal for this lane stands: on the kerb to the right, facing the bus.
        Place(4.0f, 40.0f, 180.0f);

        cl::GameObject* holder = engine.CreateObject("SignalIndicator");
        display = engine.CreateObject("Display", holder);
        // The display starts dark, so a test that finds it lit knows the indicator lit it.
        display->SetActive(false);
        red = engine.CreateObject("Red", display);
        amber = engine.CreateObject("Amber", display);
        green = engine.CreateObject("Green", display);
        distance = engine.CreateObject("Distance", display)->AddComponent<cl::Text>();
        // The indicator sits on the holder, the display's parent, so switching the display off
        // leaves the indicator's own object active and able to switch it on again.
        indicator = holder->AddComponent<SignalIndicator>();
        indicator->bus = bus;
        indicator->signals = {signal};
        indicator->display = display;
        indicator->redLamp = red;
        indicator->amberLamp = amber;
        indicator->greenLamp = green;
        indicator->distanceText = distance;
    }
    // A yaw of 180 turns the pole to face -z, towards a bus that heads +z; 0 faces the same way as
    // the bus.
    void Place(float x, float z, float yaw) {
        pole->transform().SetPosition({x, 0.0f, z});
        pole->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

struct DashboardReadoutsTest : ::testing::Test {
    void SetUp() override {
        // Types are registered before a test adds components. Statics are cleared before and
        // after, since a flag such as Gameplay::EngineSoundOn would otherwise carry over into the
        // next test.
        coachline::RegisterAllTypes();
        coachline::ResetStatics();
    }
    void TearDown() override { coachline::ResetStatics(); }
};

TEST_F(DashboardReadoutsTest, SignalLightShowsWhatTheSignalAheadShows) {
    // Starts of 0, 11 and 14 s fall inside green, amber and red. Each is at least a second from
    // the end of its phase, so the two frames run here, about 0.03 s, cannot cross into the next
    // one.
    const struct {
        float start;  // seconds into the signal's cycle
        TrafficSignal::Phase phase;
        bool red, amber, green;
    } cases[] = {
        {0.0f, TrafficSignal::Phase::Green, false, false, true},
        {kGreen + 1.0f, TrafficSignal::Phase::Amber, false, true, false},
        {kGreen + kAmber + 1.0f, TrafficSignal::Phase::Red, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Road road;
        road.signal->startSeconds = c.start;
        road.Frames(2);
        // The signal itself is checked first and fatally: if it were in another phase, the lamp
        // checks below would say nothing about the indicator.
        ASSERT_EQ(road.signal->phase(), c.phase);
        EXPECT_TRUE(road.display->activeSelf());
        EXPECT_EQ(road.red->activeSelf(), c.red);
        EXPECT_EQ(road.amber->activeSelf(), c.amber);
        EXPECT_EQ(road.green->activeSelf(), c.green);
        EXPECT_EQ(road.distance->text, "40 m");
    }
}

TEST_F(DashboardReadoutsTest, WithTheColourAssistTheSignalLightAlsoSaysWhatItShowsInAWord) {
    const struct {
        float start;
        const char* words;
    } cases[] = {
        {0.0f, "GO 40 m"},
        {kGreen + 1.0f, "READY 40 m"},
        {kGreen + kAmber + 1.0f, "STOP 40 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        Road road;
        auto store = cl::ProgressStore::OpenInMemory(road.log);
        road.engine.SetStore(store.get());
        // The assist is read from the engine's store, so it is set there before the first frame.
        store->SetInt(coachline::assists::kColourAssist, 1);
        road.signal->startSeconds = c.start;
        road.Frames(2);
        EXPECT_EQ(road.distance->text, c.words);
        store->SetInt(coachline::assists::kColourAssist, 0);
        // A single frame must be enough, so the indicator has to look at the setting as it runs
        // and not just when it starts.
        road.Frames(1);
        EXPECT_EQ(road.distance->text, "40 m") << "switched off, the words go at once";
    }
}

TEST_F(DashboardReadoutsTest, SignalLightFollowsTheSignalAsItChanges) {
    Road road;
    // The clock starts at 9.5 s. Two frames leave it in green, 60 more bring it to about 10.5 s in
    // amber, and the 180 frames of a whole amber bring it to about 13.5 s in red.
    road.signal->startSeconds = kGreen - 0.5f;
    road.Frames(2);
    EXPECT_TRUE(road.green->activeSelf());
    road.Frames(60);
    EXPECT_FALSE(road.green->activeSelf());
    EXPECT_TRUE(road.amber->activeSelf());
    road.Frames(static_cast<int>(kAmber * 60.0f));
    EXPECT_FALSE(road.amber->activeSelf());
    EXPECT_TRUE(road.red->activeSelf());
}

TEST_F(DashboardReadoutsTest, SignalLightIsDarkWithoutASignalAheadThatGovernsTheBus) {
    // Each dark row differs from the first in one thing: distance, side of the bus, facing or
    // sideways offset. The rows bracket the limits without fixing them: 89 m ahead is shown and
    // 120 m is not, a signal turned 20 degrees counts and one turned 90 does not.
    const struct {
        const char* where;
        float x, z, yaw;
        bool shown;
    } cases[] = {
        {"ahead on the kerb, facing the bus", 4.0f, 40.0f, 180.0f, true},
        {"just within reach", 4.0f, 89.0f, 180.0f, true},
        {"slightly turned, as on a bend", 4.0f, 40.0f, 160.0f, true},
        {"beyond reach", 4.0f, 120.0f, 180.0f, false},
        {"behind the bus", 4.0f, -20.0f, 180.0f, false},
        {"for the traffic the other way", 4.0f, 40.0f, 0.0f, false},
        {"for the cross street", 4.0f, 40.0f, 90.0f, false},
        {"on a parallel street", 40.0f, 40.0f, 180.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Road road;
        road.Place(c.x, c.z, c.yaw);
        road.Frames(2);
        EXPECT_EQ(road.display->activeSelf(), c.shown);
    }
}

TEST_F(DashboardReadoutsTest, SignalLightPicksTheNearestOfSeveralAndSkipsHiddenOnes) {
    Road road;
    cl::GameObject* nearPole = road.engine.CreateObject("NearSignal");
    auto* nearSignal = nearPole->AddComponent<TrafficSignal>();
    nearSignal->greenSeconds = kGreen;
    nearSignal->amberSeconds = kAmber;
    nearSignal->redSeconds = kRed;
    nearSignal->startSeconds = kGreen + kAmber + 1.0f;  // red, while the far one is green
    nearPole->transform().SetPosition({4.0f, 0.0f, 25.0f});
    nearPole->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // The far signal is listed first, so taking the first match would show green at 40 m instead
    // of red at 25 m.
    road.indicator->signals = {road.signal, nearSignal};
    road.Frames(2);
    EXPECT_TRUE(road.red->activeSelf());
    EXPECT_EQ(road.distance->text, "25 m");

    // Hiding the pole's object is enough; the signal stays in the indicator's list and must be
    // passed over there.
    nearPole->SetActive(false);
    road.Frames(1);
    EXPECT_TRUE(road.green->activeSelf());
    EXPECT_EQ(road.distance->text, "40 m");

    // Driven past: the signal behind no longer counts.
    road.bus->transform().SetPosition({0.0f, 0.0f, 45.0f});
    road.Frames(1);
    EXPECT_FALSE(road.display->activeSelf());
}

TEST_F(DashboardReadoutsTest, SignalDistanceRunsFromTheFrontBumperToTheStopLine) {
    Road road;
    // The distance is the stop line's z less the bus's z less this overhang: 38 - 0 - 6 = 32 m,
    // then 38 - 20 - 6 = 12 m.
    road.indicator->frontOverhang = 6.0f;
    road.signal->stopLine = road.engine.CreateObject("StopLine", road.pole);
    // The line is a child of a pole that stands at z 40 and is turned round, but this position is
    // in world space, as the 32 m of the first case shows.
    road.signal->stopLine->transform().SetPosition({-3.0f, 0.0f, 38.0f});  // across the lane, before the pole
    const struct {
        // At 34 the sum gives -2 m. The bumper is over the line while the signal is still ahead of
        // the bus's origin, so the light stays on and the text holds at 0 m.
        float busZ;
        const char* shown;
    } cases[] = {{0.0f, "32 m"}, {20.0f, "12 m"}, {32.0f, "0 m"}, {34.0f, "0 m"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.busZ);
        road.bus->transform().SetPosition({0.0f, 0.0f, c.busZ});
        road.Frames(1);
        EXPECT_TRUE(road.display->activeSelf());
        EXPECT_EQ(road.distance->text, c.shown);
    }
}

TEST_F(DashboardReadoutsTest, SpeedometerReadsWholeKilometresAnHourEitherWay) {
    // Speeds round to the nearest whole number and lose their sign, so reversing at -12.6 reads
    // 13. The small negative guards against "-0", and a speed that is not a number reads 0.
    const struct {
        float kmh;
        const char* reads;
    } cases[] = {
        {0.0f, "0"},       {0.4f, "0"},      {0.6f, "1"},   {42.49f, "42"},
        {79.9f, "80"},     {-12.6f, "13"},   {-0.2f, "0"},  {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(coachline::Speedometer::Reading(c.kmh), c.reads) << c.kmh;
}

TEST_F(DashboardReadoutsTest, EngineButtonShowsWhetherTheEngineRuns) {
    cl::Log log;
    log.SetEcho(nullptr);
    cl::Engine engine;
    engine.SetLog(&log);
    cl::GameObject* button = engine.CreateObject("EngineButton");
    auto* face = button->AddComponent<cl::Image>();
    auto* status = engine.CreateObject("Status", button)->AddComponent<cl::Text>();
    auto* look = button->AddComponent<coachline::EngineButtonLook>();
    look->face = face;
    look->status = status;
    // The flag is not set before this frame; the off look relies on the fixture having cleared the
    // statics.
    engine.Frame(kFrame);
    EXPECT_EQ(status->text, look->offText);
    EXPECT_EQ(face->color, look->offColor);

    coachline::Gameplay::EngineSoundOn = true;
    engine.Frame(kFrame);
    EXPECT_EQ(status->text, look->onText);
    EXPECT_EQ(face->color, look->onColor);

    // The level's end stops the engine, and the button says so.
    coachline::Gameplay::EngineSoundOn = false;
    engine.Frame(kFrame);
    EXPECT_EQ(status->text, look->offText);

    // Under an ad's card it cannot be pressed: it waits, and looks ready again once the card goes.
    auto ads = std::make_shared<cl::LocalAdNetwork>(log);
    engine.Provide(ads);
    ads->covering = true;
    engine.Frame(kFrame);
    // The engine is off here too, so the waiting look has to win over the off look.
    EXPECT_EQ(status->text, look->waitText);
    EXPECT_EQ(face->color, look->waitColor);
    ads->covering = false;
    engine.Frame(kFrame);
    EXPECT_EQ(status->text, look->offText);
    EXPECT_EQ(face->color, look->offColor);
}

// The turn cue reads the shown stretch of the route: the next bend and which way, the stop at its
// end, or that the bus has left the route; distances to the nearest 10 m, to the metre within 50 m.
TEST(TurnCueWords, SayWhatTheRouteAsksNext) {
    using coachline::TurnCue;
    using P = std::vector<cl::Vec3>;
    const P right{{0, 0, 0}, {0, 0, 200}, {100, 0, 200}};  // north, then east
    const P left{{0, 0, 0}, {0, 0, 200}, {-100, 0, 200}};
    const P straight{{0, 0, 0}, {0, 0, 50}, {0, 0, 300}};  // a point mid-leg (the bay) is no bend
    // At z 136 the bend is 64 m away and is told as 60; at z 163 it is 37 m away, within 50 m, and
    // keeps its metres. A bus at (60, 230) is 30 m beside the second leg with 40 m of it left,
    // while one at (40, 100) is 40 m from the nearest leg and counts as off the route.
    const struct {
        const P* route;
        cl::Vec3 bus;
        const char* words;
    } cases[] = {
        {&right, {0, 0, 10}, "Straight on for 190 m"},
        {&right, {0, 0, 136}, "Turn right in 60 m"},
        {&right, {1.5f, 0, 190}, "Turn right now"},
        {&left, {0, 0, 150}, "Turn left in 50 m"},
        {&right, {0, 0, 163}, "Turn right in 37 m"},
        {&right, {50, 0, 201}, "Drop-off in 50 m"},
        {&right, {93, 0, 200}, "Drop-off in 7 m"},  // to the metre close up, to creep into the bay
        {&right, {98, 0, 200}, "Drop-off here"},
        {&right, {60, 0, 230}, "Drop-off in 40 m"},  // 30 m off the road beside the stop's leg
        {&right, {40, 0, 100}, "Off the route: see the map"},
        {&straight, {0, 0, 10}, "Straight on for 290 m"},
        {&straight, {0, 0, 200}, "Drop-off in 100 m"},
    };
    // The label passed in comes back as the name of the route's end. The cases fall on both sides
    // of the last two arguments: bends 190 m and 64 m away around the 150, and offsets of 30 m and
    // 40 m around the 35.
    for (const auto& c : cases)
        EXPECT_EQ(TurnCue::Words(*c.route, c.bus, "Drop-off", 150.0f, 35.0f), c.words)
            << "at " << c.bus.x << ", " << c.bus.z;
}

}  // namespace
