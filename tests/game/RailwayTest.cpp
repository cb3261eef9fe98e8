/*
 * Checks how a train controller reacts to the track markers it enters: moving barrier arms,
 * showing marker children, sounding a horn and halting the train. RailScene builds a small
 * railway, and RailwayTest runs one frame so that the controller has picked up its arms and runner
 * before a test begins. Tests then call Enter with a tag, which delivers the trigger event
 * directly without moving the train, and read the outcome from Animator flags, marker children,
 * the sound log or the runner. Effects build up across successive Enter calls, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "platform/Engine.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/physics/Physics.hpp"
#include "roadstops/TrainsController.hpp"
#include "state/RegisterGame.hpp"

namespace {

using coachline::TrainsController;

constexpr float kFrame = 1.0f / 60.0f;

// The line with its runner, the train with the controller on a child, eight arms, and one
// marker volume per tag with its two children.
struct RailScene {
    cl::Engine engine;
    cl::AudioClip hornClip{"horn"};
    cl::Animator* runner = nullptr;
    cl::BoxCollider* front = nullptr;
    cl::AudioSource* horn = nullptr;
    TrainsController* trains = nullptr;
    std::array<cl::Animator*, 8> arms{};
    std::map<std::string, cl::GameObject*> markers;

    explicit RailScene(cl::Log& log) {
        engine.SetLog(&log);
        cl::GameObject* line = engine.CreateObject("Railway");
        runner = line->AddComponent<cl::Animator>();
        // Starts switched off so that the first-frame test can tell that the controller switched
        // it on.
        runner->SetEnabled(false);
        cl::GameObject* train = engine.CreateObject("Train", line);
        horn = train->AddComponent<cl::AudioSource>();
        horn->clip = &hornClip;
        cl::GameObject* nose = engine.CreateObject("TrainNose", train);
        front = nose->AddComponent<cl::BoxCollider>();
        trains = nose->AddComponent<TrainsController>();
        trains->horn = horn;
        for (std::size_t i = 0; i < arms.size(); ++i) {
            cl::GameObject* arm = engine.CreateObject("Arm" + std::to_string(i));
            arms[i] = arm->AddComponent<cl::Animator>();
            // Pushed in the same order as arms, so index i means the same arm in Prop, in arms and
            // in Arm(i).
            trains->Prop.push_back(arm);
        }
        // TrainStop is a prefix of the other six tags, and TrainStop1 of TrainStop123, yet the
        // tests expect a different reaction to each.
        for (const char* tag : {"TrainStop1", "TrainStop2", "TrainStop3", "TrainStop4", "TrainStop5", "TrainStop",
                                "TrainStop123"}) {
            cl::GameObject* m = engine.CreateObject(std::string("Marker") + tag);
            m->tag = tag;
            m->AddComponent<cl::BoxCollider>()->isTrigger = true;
            // Created first, so this is Child(0) and Passed is Child(1), the order Children relies
            // on. Both start hidden, so a shown one was switched on by the controller.
            engine.CreateObject("Lights", m)->SetActive(false);
            engine.CreateObject("Passed", m)->SetActive(false);
            markers[tag] = m;
        }
    }
    void Enter(const std::string& tag) {
        engine.DispatchTriggerEnter(*front, *markers.at(tag)->GetComponent<cl::BoxCollider>());
    }
    bool Down(int arm) const { return arms[static_cast<std::size_t>(arm)]->GetBool("TrainDown"); }
    bool Up(int arm) const { return arms[static_cast<std::size_t>(arm)]->GetBool("TrainUp"); }
    // Each arm as "D" (down), "U" (up), "DU" (both) or "-" (resting).
    std::string Arms() const {
        std::string out;
        for (int i = 0; i < 8; ++i) {
            const std::string s = std::string(Down(i) ? "D" : "") + (Up(i) ? "U" : "");
            out += (i ? " " : "") + (s.empty() ? std::string("-") : s);
        }
        return out;
    }
    // The first and second child of a marker, as shown.
    std::pair<bool, bool> Children(const std::string& tag) const {
        cl::GameObject* m = markers.at(tag);
        return {m->Child(0)->activeSelf(), m->Child(1)->activeSelf()};
    }
};

struct RailwayTest : ::testing::Test {
    // Declared before scene and so destroyed after it, because the scene's engine is given the
    // log's address.
    cl::Log log;
    std::unique_ptr<RailScene> scene;

    void SetUp() override {
        coachline::RegisterAllTypes();
        log.SetEcho(nullptr);
        scene = std::make_unique<RailScene>(log);
        Frames(1);
    }
    void Frames(int n, float realDelta = kFrame) {
        for (int i = 0; i < n; ++i) scene->engine.Frame(realDelta);
    }
    std::size_t HornsPlayed() const {
        // Counts over the whole sound log, so callers compare with a count taken earlier.
        return static_cast<std::size_t>(std::count_if(cl::SoundLogOf(scene->engine).begin(),
                                                      cl::SoundLogOf(scene->engine).end(),
                                                      [](const cl::PlayedSound& s) { return s.clip == "horn"; }));
    }
};

TEST_F(RailwayTest, FirstFrameTakesEachArmsAnimatorAndRunsTheTrain) {
    EXPECT_TRUE(scene->runner->enabled());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(scene->trains->Arm(i), scene->arms[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(scene->trains->Propanim5.get(), scene->arms[5]);
}

TEST_F(RailwayTest, ArmsFollowTheTrainFromCrossingToCrossing) {
    // The rows run on one scene without a reset, and each builds on the one before: TrainStop2
    // raises arms 0 and 1, which TrainStop1 lowered, and lowers 2 and 3. Reordering the rows would
    // change the expected strings.
    const struct {
        const char* tag;
        const char* arms;
    } steps[] = {
        {"TrainStop1", "D D - - - - - -"}, {"TrainStop2", "U U D D - - - -"}, {"TrainStop3", "U U U U D D - -"},
        {"TrainStop4", "U U U U U U D D"}, {"TrainStop5", "U U U U U U U U"}, {"TrainStop", "- - - - - - - -"},
    };
    for (const auto& s : steps) {
        // No frame runs between the event and the check, so the arms must change within the event
        // itself.
        scene->Enter(s.tag);
        EXPECT_EQ(scene->Arms(), s.arms) << "after " << s.tag;
    }
}

TEST_F(RailwayTest, MarkerChildrenShowTheStretchTheTrainIsOn) {
    using Shown = std::pair<bool, bool>;
    scene->Enter("TrainStop1");
    EXPECT_EQ(scene->Children("TrainStop1"), Shown(true, false));
    EXPECT_EQ(scene->trains->Sound1.get(), scene->markers["TrainStop1"]);
    // Entering the second marker also updates the first: its Lights child goes off and its Passed
    // child comes on.
    scene->Enter("TrainStop2");
    EXPECT_EQ(scene->Children("TrainStop1"), Shown(false, true));
    EXPECT_EQ(scene->Children("TrainStop2"), Shown(true, false));
    scene->Enter("TrainStop3");
    scene->Enter("TrainStop4");
    EXPECT_EQ(scene->Children("TrainStop3"), Shown(false, true));
    EXPECT_EQ(scene->Children("TrainStop4"), Shown(true, false));
    scene->Enter("TrainStop5");
    EXPECT_EQ(scene->Children("TrainStop4"), Shown(false, true));
    EXPECT_EQ(scene->Children("TrainStop5"), Shown(false, false)) << "the last marker's own children are left alone";
}

TEST_F(RailwayTest, OnlyTheFirstCrossingSoundsTheHorn) {
    const std::size_t before = HornsPlayed();
    scene->Enter("TrainStop1");
    EXPECT_EQ(HornsPlayed(), before + 1);
    for (const char* tag : {"TrainStop2", "TrainStop3", "TrainStop4", "TrainStop5", "TrainStop", "TrainStop123"})
        scene->Enter(tag);
    EXPECT_EQ(HornsPlayed(), before + 1);
}

TEST_F(RailwayTest, OpeningTheFirstCrossingTouchesOnlyArmsZeroAndThree) {
    scene->Enter("TrainStop1");
    scene->Enter("TrainStop2");
    // Lowered by hand to give arm 1 both flags, so that clearing either one at the next marker
    // would show.
    scene->arms[1]->SetBool("TrainDown", true);
    EXPECT_EQ(scene->Arms(), "U DU D D - - - -");
    // Arm 3 goes from D to DU because its up flag is set without clearing down. Arm 0 was already
    // up with down cleared by TrainStop2, so its text stays the same.
    scene->Enter("TrainStop123");
    EXPECT_EQ(scene->Arms(), "U DU D DU - - - -") << "arm 0 no longer down, arm 3 up; arms 1 and 2 keep theirs";
    EXPECT_TRUE(log.Contains("train barriers open"));
}

TEST_F(RailwayTest, StopClearsEveryArmAlsoThoseNeverLowered) {
    for (std::size_t i = 0; i < 8; i += 3) {
        scene->arms[i]->SetBool("TrainDown", true);
        scene->arms[i]->SetBool("TrainUp", true);
    }
    scene->Enter("TrainStop");
    EXPECT_EQ(scene->Arms(), "- - - - - - - -");
    for (cl::Animator* arm : scene->arms) {
        // GetBool gives a plain bool, so the Arms text cannot tell false from never set; presence
        // in the parameter map can.
        EXPECT_EQ(arm->parameters().count("TrainDown"), 1u) << "set false, not left unset";
        EXPECT_EQ(arm->parameters().count("TrainUp"), 1u);
    }
}

TEST_F(RailwayTest, HaltLastsFiveSecondsOfRealTimeAlsoWhilePaused) {
    for (float scale : {1.0f, 0.1f, 0.0f}) {
        SCOPED_TRACE(scale);
        scene->engine.SetTimeScale(scale);
        scene->Enter("TrainStop");
        EXPECT_FALSE(scene->runner->enabled());
        // 299 frames are 4.98 s and the two after them make 5.02 s, which brackets the end of the
        // halt closely. At scale 0 game time stands still, so a timer on game time would never
        // release the train.
        Frames(299);
        EXPECT_FALSE(scene->runner->enabled()) << "halted until 5 s of real time";
        Frames(2);
        EXPECT_TRUE(scene->runner->enabled());
    }
}

TEST_F(RailwayTest, EveryStopMarkerHaltsTheTrainAgain) {
    for (int halt = 0; halt < 3; ++halt) {
        scene->Enter("TrainStop");
        Frames(60);
        EXPECT_FALSE(scene->runner->enabled()) << halt;
        Frames(250);
        EXPECT_TRUE(scene->runner->enabled()) << halt;
    }
}

TEST_F(RailwayTest, MissingArmsAndRunnerAreNamedAndSkipped) {
    cl::Engine engine;
    engine.SetLog(&log);
    // Has no parent, hence no runner, and its Prop will hold a single arm without an Animator, so
    // one frame brings out all three messages.
    cl::GameObject* loose = engine.CreateObject("LooseTrain");
    auto* trains = loose->AddComponent<TrainsController>();
    trains->Prop.push_back(engine.CreateObject("BareArm"));
    engine.Frame(kFrame);
    EXPECT_TRUE(log.Contains("barrier arm 0 ('/BareArm') has no Animator"));
    EXPECT_TRUE(log.Contains("barrier arm 7 is missing from Prop"));
    EXPECT_TRUE(log.Contains("needs an Animator on the train's parent to run the train"));
    auto* box = loose->AddComponent<cl::BoxCollider>();
    cl::GameObject* marker = engine.CreateObject("Stop");
    marker->tag = "TrainStop1";
    // This marker has no children either; the event must still get as far as recording it in
    // Sound1.
    engine.DispatchTriggerEnter(*box, *marker->AddComponent<cl::BoxCollider>());
    EXPECT_EQ(trains->Sound1.get(), marker);
}

}  // namespace
