/*
 * Tests the spoken driving cues at two levels. The rules are first fed hand-written frames of what
 * the bus sees, with no engine, and must return exactly the listed cues. Then a small scene runs
 * the whole path: the cues component finds a toll stop and a low tank, plays one line at a time on
 * its voice, and the caption follows the clip being played. The setting in the store decides
 * whether it speaks at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "atmosphere/ClipCaption.hpp"
#include "level/CueRules.hpp"
#include "level/DrivingCues.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "roadstops/fuelbar.hpp"
#include "state/Assists.hpp"
#include "state/ProgressKeys.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::Cue;
using coachline::CueRules;
using coachline::CueSight;
using coachline::CueThing;

// One frame of what the bus sees, and the cues it must give.
struct Seen {
    // The defaults describe a frame with nothing to tell: 40 km/h, a full tank and the next car a
    // million metres off. A row therefore names just what it is about, in the order of these
    // fields, as designated initializers require.
    double t = 0.0;
    float kmh = 40.0f;
    // Each entry is an identity and a distance in metres. Being told once hangs on the identity,
    // so a signal's next red phase comes as a new number: {1, 50} and later {2, 50} are two things
    // to tell.
    std::vector<CueThing> reds{}, bays{}, closing{}, tolls{};
    float fuel = 1.0f;
    float gap = 1e6f;
    // Left empty, it means that the frame must give no cue.
    std::vector<Cue> want{};
};

struct Row {
    const char* what;
    // The frames of a row go through the same rules object, so a later one depends on what was
    // already told.
    std::vector<Seen> frames;
};

// The rows sit right at the limits. Reds at 60 m, bays at 100 m and closing arms at 150 m are
// still told, while a tank at exactly 0.2 and a bus at exactly 10 km/h are not yet enough. Any
// rise in fuel between frames counts as a refuel, so going from 0.1 to 0.15 tells the low tank
// again.
TEST(CueRulesTest, EachCueIsGivenWhenItsRuleSaysAndOncePerThing) {
    // The car rows turn a gap into seconds: 36 km/h is 10 m/s, so 10 m is exactly 1 s and stays
    // silent, while 9.9 m is 0.99 s and is told. The crawling queue is also under a second, 0.3 m
    // at about 0.56 m/s, and is silent because it is so slow.
    const Row rows[] = {
        {"a red light within 60 m at speed, told once for its red phase",
         {{.reds = {{1, 60.0f}}, .want = {Cue::RedAhead}}, {.t = 1, .reds = {{1, 30.0f}}}}},
        {"the signal's next red phase is told again", {{.reds = {{1, 50.0f}}, .want = {Cue::RedAhead}},
                                                       {.t = 20, .reds = {{2, 50.0f}}, .want = {Cue::RedAhead}}}},
        {"a red light beyond 60 m is not told", {{.reds = {{1, 60.5f}}}}},
        {"a red light at 10 km/h is not told, and is once the bus speeds up",
         {{.kmh = 10.0f, .reds = {{1, 40.0f}}}, {.t = 1, .kmh = 10.5f, .reds = {{1, 35.0f}}, .want = {Cue::RedAhead}}}},
        {"a bay 100 m ahead, once; the next bay again",
         {{.bays = {{7, 100.5f}}}, {.t = 1, .bays = {{7, 100.0f}}, .want = {Cue::StopAhead}},
          {.t = 2, .bays = {{7, 20.0f}}}, {.t = 3, .bays = {{8, 90.0f}}, .want = {Cue::StopAhead}}}},
        {"a bay is told at any speed", {{.kmh = 0.0f, .bays = {{7, 50.0f}}, .want = {Cue::StopAhead}}}},
        {"an arm starting down within 150 m, once per closing",
         {{.closing = {{3, 150.5f}}}, {.t = 1, .closing = {{4, 150.0f}}, .want = {Cue::BarrierClosing}},
          {.t = 2, .closing = {{4, 120.0f}}}, {.t = 60, .closing = {{5, 120.0f}}, .want = {Cue::BarrierClosing}}}},
        {"a toll plaza within 150 m, once",
         {{.tolls = {{9, 151.0f}}}, {.t = 1, .tolls = {{9, 149.0f}}, .want = {Cue::TollAhead}},
          {.t = 2, .tolls = {{9, 10.0f}}}}},
        {"the tank below 20 %, once until a refuel",
         {{.fuel = 0.2f}, {.t = 1, .fuel = 0.199f, .want = {Cue::FuelLow}}, {.t = 2, .fuel = 0.15f},
          {.t = 3, .fuel = 0.6f}, {.t = 4, .fuel = 0.3f}, {.t = 5, .fuel = 0.19f, .want = {Cue::FuelLow}}}},
        {"a refuel that leaves the tank low tells it again",
         {{.fuel = 0.1f, .want = {Cue::FuelLow}}, {.t = 1, .fuel = 0.15f, .want = {Cue::FuelLow}}}},
        {"a car less than 1 s ahead, once while it stays close",
         {{.kmh = 36.0f, .gap = 10.0f}, {.t = 1, .kmh = 36.0f, .gap = 9.9f, .want = {Cue::CarClose}},
          {.t = 15, .kmh = 36.0f, .gap = 5.0f}}},
        {"a car close again is told only 10 s after the last",
         {{.kmh = 36.0f, .gap = 5.0f, .want = {Cue::CarClose}}, {.t = 2, .kmh = 36.0f, .gap = 30.0f},
          {.t = 9.9, .kmh = 36.0f, .gap = 5.0f}, {.t = 10, .kmh = 36.0f, .gap = 30.0f},
          {.t = 20, .kmh = 36.0f, .gap = 5.0f, .want = {Cue::CarClose}}}},
        {"a queue crawling bumper to bumper is no warning", {{.kmh = 2.0f, .gap = 0.3f}}},
        {"things seen in one frame are all told, in order",
         {{.reds = {{1, 40.0f}}, .tolls = {{9, 100.0f}}, .fuel = 0.1f,
           .want = {Cue::RedAhead, Cue::TollAhead, Cue::FuelLow}}}},
        {"a thing behind the bus (negative metres) is not told", {{.bays = {{7, -5.0f}}, .tolls = {{9, -1.0f}}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new object for each row, so nothing told in one row silences another.
        CueRules rules;
        for (const Seen& f : row.frames) {
            SCOPED_TRACE("at " + std::to_string(f.t) + " s");
            CueSight s;
            s.now = f.t;
            s.kmh = f.kmh;
            s.reds = f.reds;
            s.bays = f.bays;
            s.closing = f.closing;
            s.tolls = f.tolls;
            s.fuel = f.fuel;
            s.carGap = f.gap;
            // The whole list is compared, so an extra cue, a missing one or a different order
            // fails.
            EXPECT_EQ(rules.Step(s), f.want);
        }
    }
}

// Names match exactly: lower case joined by hyphens. Others, the empty one included, give no cue
// rather than a default.
TEST(CueRulesTest, NamesAreTheScenarioLanguagesAndUnknownOnesAreNone) {
    EXPECT_EQ(coachline::CueNamed("barrier-closing"), Cue::BarrierClosing);
    EXPECT_EQ(coachline::CueNamed("car-close"), Cue::CarClose);
    EXPECT_EQ(coachline::CueNamed("Car close"), std::nullopt);
    EXPECT_EQ(coachline::CueNamed(""), std::nullopt);
}

// A bus at the origin heading +z, a low tank, a toll stop 100 m ahead and the cues' voice.
struct CueScene {
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> store;
    cl::Engine engine;
    // The scene owns the clips, and the components hold raw pointers to them. Each clip has its
    // own allocation, so the pointers stay good while this list grows.
    std::vector<std::unique_ptr<cl::AudioClip>> clips;
    cl::GameObject* bus = nullptr;
    cl::AudioSource* voice = nullptr;
    cl::Text* caption = nullptr;
    coachline::DrivingCues* cues = nullptr;

    CueScene() {
        log.SetEcho(nullptr);
        store = cl::ProgressStore::OpenInMemory(log);
        engine.SetLog(&log);
        engine.SetStore(store.get());
        bus = engine.CreateObject("Bus");
        cl::GameObject* tollStop = engine.CreateObject("TollStop");
        // Nothing hands this object to the cues, so they must find it in the scene. At 100 m it is
        // within the 150 m at which a toll is told.
        tollStop->tag = "ToolStop";
        tollStop->transform().SetPosition({2.0f, 0.0f, 100.0f});
        // A tank a tenth full, as a level started with it low.
        store->SetInt("FuelOnce", 1);
        // Saved before the fuel bar is added. Ten stands for a tenth of a tank, under the fifth at
        // which low fuel is told.
        store->SetFloat(coachline::keys::kFuelValue, 10.0f);
        cl::GameObject* gauge = engine.CreateObject("Gauge");
        auto* tank = gauge->AddComponent<coachline::fuelbar>();
        tank->healthBar = gauge->AddComponent<cl::Image>();
        cl::GameObject* holder = engine.CreateObject("DrivingCues");
        voice = holder->AddComponent<cl::AudioSource>();
        caption = engine.CreateObject("Caption", holder)->AddComponent<cl::Text>();
        cues = holder->AddComponent<coachline::DrivingCues>();
        auto* words = holder->AddComponent<coachline::ClipCaption>();
        // One clip is made per cue, and the three lists are filled in step, so the same index
        // gives the cue's clip and its caption.
        for (const auto& w : coachline::kCueWords) {
            clips.push_back(std::make_unique<cl::AudioClip>(std::string(w.name)));
            // With each line one second long, the test below can tell when the first ends and the
            // second may start.
            clips.back()->length = 1.0f;
            cues->clips.push_back(clips.back().get());
            words->clips.push_back(clips.back().get());
            words->captions.emplace_back(w.said);
        }
        words->source = voice;
        words->label = caption;
        cues->bus = bus;
        cues->tank = tank;
        cues->voice = voice;
    }
    void Seconds(float s) {
        // The frame count is cut to a whole number: 0.1 s is 6 frames.
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) engine.Frame(1.0f / 60.0f);
    }
};

struct DrivingCuesTest : ::testing::Test {
    void SetUp() override {
        coachline::RegisterAllTypes();
        coachline::ResetStatics();
    }
    void TearDown() override { coachline::ResetStatics(); }
};

// Both cues are due from the first frame, so they compete for the one voice and show the queueing.
TEST_F(DrivingCuesTest, CuesComeOneAfterTheOtherWithTheirCaptionsOnlyWhileTheAssistIsOn) {
    CueScene scene;
    scene.Seconds(2.0f);
    EXPECT_EQ(scene.voice->plays(), 0) << "the assist is off by default";
    EXPECT_EQ(scene.cues->given(Cue::TollAhead) + scene.cues->given(Cue::FuelLow), 0);

    // Switched on in the middle of the level, it speaks at once: nothing was used up while off.
    scene.store->SetInt(coachline::assists::kAudioCues, 1);
    scene.Seconds(0.1f);
    EXPECT_EQ(scene.cues->given(Cue::TollAhead), 1);
    EXPECT_EQ(scene.cues->given(Cue::FuelLow), 0) << "waits for the toll's line to end";
    EXPECT_EQ(scene.caption->text, "Toll ahead");
    // Now about 1.1 s after the switch, past the end of the toll's one-second line, so the second
    // cue has its turn.
    scene.Seconds(1.0f);
    EXPECT_EQ(scene.cues->given(Cue::FuelLow), 1);
    EXPECT_EQ(scene.caption->text, "Fuel low");
    // Long enough for the second line to end. The toll is still ahead and the tank still low, yet
    // the count stays at two plays, and the caption's object is switched off once nothing is being
    // said.
    scene.Seconds(3.0f);
    EXPECT_EQ(scene.voice->plays(), 2);
    EXPECT_FALSE(scene.caption->gameObject().activeSelf());
}

}  // namespace
