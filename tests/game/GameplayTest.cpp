#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ADManager.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "level/Gameplay.hpp"
#include "level/IgnoreCollisions.hpp"
#include "level/LockRotation.hpp"
#include "level/MapUpright.hpp"
#include "level/PlayerScript.hpp"
#include "level/TractorPoint.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "roadstops/fuelbar.hpp"
#include "ScriptSceneTest.hpp"
#include "TestDoubles.hpp"

namespace {

using coachline::testing::MarkerScenes;
using coachline::testing::RecordingBanners;

using coachline::ADManager;
using coachline::Gameplay;
using coachline::MainMenu;
using coachline::PlayerScript;

// Valid levels are 0 to 9; the tests use 12 as one outside the arrays.
constexpr int kLevels = 10;

// Records the pairs the level asks physics to keep apart.
class RecordingPhysics : public cl::PhysicsSystem {
public:
    // Keeps the addresses of the colliders for comparison; the order of `a` and `b` is the order
    // in which the script passed them.
    struct Call {
        cl::Collider* a;
        cl::Collider* b;
        bool ignore;
    };
    std::vector<Call> ignored;
    // Nothing is simulated, so with this system in place bodies move only if a script moves them.
    void Step(float) override {}
    void Register(cl::Collider&) override {}
    void Unregister(cl::Collider&) override {}
    void Register(cl::Rigidbody&) override {}
    void Unregister(cl::Rigidbody&) override {}
    void IgnoreCollision(cl::Collider& a, cl::Collider& b, bool ignore) override {
        ignored.push_back({&a, &b, ignore});
    }
};

// Hands out banner handles in order and records every show and hide.
// Turns its object a little every frame, as a driven bus would.
struct Spinner : cl::Component {
    // A step per frame, not per second, so the turn after a number of frames doesn't depend on
    // their length.
    float degreesPerFrame = 7.0f;
    void Update() override {
        // Turns about all three axes, so a script that corrects yaw alone would be caught.
        // Multiplying from the left applies the step in the parent's axes.
        const cl::Quat step = cl::QuatFromEuler(cl::Vec3(3.0f, degreesPerFrame, 5.0f));
        transform().SetLocalRotation(step * transform().localRotation());
    }
};

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so this margin lets
// through about half a degree.
bool SameRotation(const cl::Quat& a, const cl::Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// Different in every coordinate for each level, so a bus put at the wrong marker shows up: level 3
// is at (300, 5, -150).
cl::Vec3 MarkerPosition(int i) { return {100.0f * i, 2.0f + i, -50.0f * i}; }
// Ten levels in steps of 36 degrees, 0 to 324, so no two markers face the same way.
cl::Vec3 MarkerEuler(int i) { return {0.0f, 36.0f * i, 0.0f}; }

// The level scene in miniature: every object Gameplay drives, with fresh services.
struct LevelScene {
    // Members are destroyed in reverse order. The engine holds addresses of the log and the store,
    // and a sound source holds that of the clip, so these are declared before it and outlive it.
    cl::Log log;
    cl::AudioClip click{"click"};
    std::unique_ptr<cl::ProgressStore> progress = cl::ProgressStore::OpenInMemory(log);
    std::shared_ptr<cl::RecordingUrlOpener> urls = std::make_shared<cl::RecordingUrlOpener>();
    cl::Engine engine;

    cl::GameObject* bus = nullptr;
    cl::Rigidbody* body = nullptr;
    // Indexed by level number, in step with the controller's own lists filled in Build().
    std::vector<cl::GameObject*> markers, levels, picks, drops;
    cl::GameObject *bridge = nullptr, *map = nullptr, *completePanel = nullptr, *pausePanel = nullptr;
    cl::GameObject *controls = nullptr, *steeringHorn = nullptr, *buttonHorn = nullptr, *hint = nullptr;
    cl::Text* coins = nullptr;
    Gameplay* gameplay = nullptr;
    ADManager* ads = nullptr;
    // Null unless the scene was made with ads, as is `ads`; the banner helpers of the fixture need
    // such a scene.
    std::shared_ptr<RecordingBanners> banners;

    explicit LevelScene(bool withAds = false) {
        log.SetEcho(nullptr);
        engine.SetLog(&log);
        engine.SetStore(progress.get());
        engine.Provide<cl::UrlOpener>(urls);
        // Supplies the scenes that navigation loads; the tests recognise one by an object named
        // "Scene" and its index.
        engine.SetSceneSource(std::make_shared<MarkerScenes>());
        if (withAds) {
            // Before the controller, so the banners exist when it starts.
            banners = std::make_shared<RecordingBanners>();
            engine.Provide<cl::BannerAdNetwork>(banners);
            ads = engine.CreateObject("ADManager")->AddComponent<ADManager>();
        }
        Build();
    }

    cl::GameObject* Hidden(const std::string& name, cl::GameObject* parent = nullptr) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }

    void Build() {
        bus = engine.CreateObject("Bus");
        bus->tag = "Player";
        body = bus->AddComponent<cl::Rigidbody>();
        // Held still until the Engine operation releases it, which is what the engine test watches
        // for.
        body->isKinematic = true;
        bus->AddComponent<PlayerScript>();
        for (int i = 0; i < kLevels; ++i) {
            cl::GameObject* m = engine.CreateObject("Start" + std::to_string(i));
            m->transform().SetLocalPosition(MarkerPosition(i));
            m->transform().SetLocalEulerAngles(MarkerEuler(i));
            markers.push_back(m);
            // Levels and stations begin hidden, so whatever is visible after the start was shown
            // by the controller, unless a test showed it itself.
            levels.push_back(Hidden("Level" + std::to_string(i)));
            picks.push_back(Hidden("PickStation" + std::to_string(i)));
            drops.push_back(Hidden("DropStation" + std::to_string(i)));
        }
        bridge = engine.CreateObject("Bridge");
        cl::GameObject* canvas = engine.CreateObject("Canvas");
        coins = engine.CreateObject("Coins", canvas)->AddComponent<cl::Text>();
        pausePanel = Hidden("PausePanel", canvas);
        completePanel = Hidden("CompletePanel", canvas);
        controls = engine.CreateObject("ControlsCanvas", canvas);
        steeringHorn = engine.CreateObject("Steeringhorn", controls);
        buttonHorn = engine.CreateObject("Buttonhorn", controls);
        hint = engine.CreateObject("turnOnEngine", canvas);
        map = engine.CreateObject("Map");

        cl::GameObject* controller = engine.CreateObject("Gameplay");
        // The click sound sits on the controller's own object, and its name is what the sound log
        // is checked against.
        controller->AddComponent<cl::AudioSource>()->clip = &click;
        gameplay = controller->AddComponent<Gameplay>();
        // The controller's lists hold engine references, not raw pointers; the iterator range
        // converts one element at a time and keeps the order.
        auto refs = [](const std::vector<cl::GameObject*>& objs) {
            return std::vector<cl::Ref<cl::GameObject>>(objs.begin(), objs.end());
        };
        gameplay->Level = refs(levels);
        gameplay->PickStation = refs(picks);
        gameplay->dropStation = refs(drops);
        gameplay->position = refs(markers);
        gameplay->Map = map;
        gameplay->Bridge = bridge;
        gameplay->CompletePanel = completePanel;
        gameplay->PausePanel = pausePanel;
        gameplay->ControlsCanvas = controls;
        gameplay->Steeringhorn = steeringHorn;
        gameplay->Buttonhorn = buttonHorn;
        gameplay->Coins = coins;
        gameplay->Bus = bus;
        gameplay->turnOnEngine = hint;
    }
};

struct GameplayTest : coachline::testing::ScriptSceneTest<LevelScene> {
    // The banner calls the running level made since `from`.
    std::vector<RecordingBanners::Call> BannerCallsSince(std::size_t from) const {
        const auto& all = scene->banners->calls;
        // `from` is a count taken earlier with calls.size(), so the copy begins with the first
        // call made after that moment.
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
    // Builds the record that hiding this slot should leave: the slot's handle and false for not
    // shown.
    RecordingBanners::Call Hide(ADManager::BannerSlot slot) const { return {scene->ads->SlotHandle(slot), false}; }

    cl::Log& log() { return scene->log; }
    void Call(const char* operation, const cl::Arg& arg = {}) {
        ASSERT_TRUE(cl::CallMethod(*scene->gameplay, operation, arg));
    }
};

TEST_F(GameplayTest, RegistersItselfAsTheRunningControllerUntilItsSceneGoes) {
    // True before this test has run a frame or started a level of its own.
    EXPECT_EQ(Gameplay::Instance.get(), scene->gameplay);
    // Restart just asks for the load. The frame after it removes the old scene, and the static
    // reference must then read as empty instead of pointing at a destroyed controller.
    Call("Restart");
    Frames(1);
    EXPECT_FALSE(Gameplay::Instance);
}

TEST_F(GameplayTest, StartPlacesTheBusAndShowsOnlyTheChosenLevel) {
    scene->picks[0]->SetActive(true);  // shown in the scene: start leaves it so
    StartLevel(3);

    const cl::Vec3 p = scene->bus->transform().position();
    EXPECT_FLOAT_EQ(p.x, MarkerPosition(3).x);
    EXPECT_FLOAT_EQ(p.y, MarkerPosition(3).y);
    EXPECT_FLOAT_EQ(p.z, MarkerPosition(3).z);
    EXPECT_TRUE(SameRotation(scene->bus->transform().rotation(), cl::QuatFromEuler(MarkerEuler(3))));
    for (int i = 0; i < kLevels; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene->levels[i]->activeSelf(), i == 3);
        // The start switches the chosen station on but doesn't switch others off, so station 0
        // stays as the scene had it.
        EXPECT_EQ(scene->picks[i]->activeSelf(), i == 3 || i == 0);
        EXPECT_EQ(scene->drops[i]->activeSelf(), i == 3);
    }
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_EQ(engine().sleepTimeout, -1);
}

TEST_F(GameplayTest, StartResetsTimeScaleAndClearsTheCarriedOverFlags) {
    engine().SetTimeScale(0.1f);
    // Set by hand as if left over from an earlier level, since a new scene doesn't reset statics
    // by itself.
    Gameplay::Storecheck = Gameplay::full = Gameplay::half = Gameplay::quarter = true;
    Gameplay::EngineSoundOn = true;
    StartLevel(0);
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_FALSE(Gameplay::Storecheck);
    EXPECT_FALSE(Gameplay::full);
    EXPECT_FALSE(Gameplay::half);
    EXPECT_FALSE(Gameplay::quarter);
    EXPECT_FALSE(Gameplay::EngineSoundOn);
}

TEST_F(GameplayTest, OnlyLevelSevenHidesTheBridge) {
    const std::pair<int, bool> cases[] = {{7, false}, {3, true}, {0, true}, {9, true}};
    for (auto [level, shown] : cases) {
        SCOPED_TRACE(level);
        // A new scene for each case, because a bridge hidden for level 7 would otherwise still be
        // hidden for the next one.
        Fresh();
        StartLevel(level);
        EXPECT_EQ(scene->bridge->activeSelf(), shown);
    }
}

TEST_F(GameplayTest, ControlChoiceDecidesTheHornButtons) {
    struct Case {
        int control;
        bool steering, button;
    };
    // 1 keeps the steering horn and 2 the button horn. Any other value, such as 0 or 5, hides
    // neither, so the player is never left without a horn.
    const Case cases[] = {{1, true, false}, {2, false, true}, {0, true, true}, {5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Fresh();
        // Written before the level starts, because that is when the choice is applied.
        scene->progress->SetInt("Control", c.control);
        StartLevel(0);
        EXPECT_EQ(scene->steeringHorn->activeSelf(), c.steering);
        EXPECT_EQ(scene->buttonHorn->activeSelf(), c.button);
    }
}

TEST_F(GameplayTest, LevelOutsideTheArraysIsLoggedAndSkipped) {
    Gameplay::Storecheck = true;
    StartLevel(12);
    // Each list is checked on its own and named in the message, so the log tells which one was too
    // short.
    EXPECT_TRUE(log().Contains("level 12 is outside 'position'"));
    EXPECT_TRUE(log().Contains("level 12 is outside 'Level'"));
    // The bus was created at the origin and, with no marker to go to, stays there.
    EXPECT_EQ(scene->bus->transform().position(), cl::Vec3(0.0f));
    for (int i = 0; i < kLevels; ++i) EXPECT_FALSE(scene->levels[i]->activeSelf());
    EXPECT_FALSE(Gameplay::Storecheck);  // the other steps still ran
    EXPECT_EQ(engine().sleepTimeout, -1);
}

TEST_F(GameplayTest, ShortOrEmptyEntriesSkipOnlyTheirOwnStep) {
    // Two different gaps: a list too short for level 3, and a list that is long enough but has an
    // empty entry. They give different messages, and the remaining lists still take effect.
    scene->gameplay->dropStation.resize(2);
    scene->gameplay->position[3] = nullptr;
    StartLevel(3);
    EXPECT_TRUE(log().Contains("level 3 is outside 'dropStation'"));
    EXPECT_TRUE(log().Contains("'position' has no object for level 3"));
    EXPECT_EQ(scene->bus->transform().position(), cl::Vec3(0.0f));
    EXPECT_TRUE(scene->levels[3]->activeSelf());
    EXPECT_TRUE(scene->picks[3]->activeSelf());
    EXPECT_FALSE(scene->drops[3]->activeSelf());
}

TEST_F(GameplayTest, CoinLabelFollowsTheBalanceEveryFrame) {
    // A negative balance is shown as it is, not raised to zero.
    scene->progress->SetInt("coins", -150);
    StartLevel(0);
    EXPECT_EQ(scene->coins->text, "-150");
    scene->progress->SetInt("coins", 275);
    Frames(1);
    EXPECT_EQ(scene->coins->text, "275");
}

TEST_F(GameplayTest, EngineReleasesTheBusAndStartsItsSound) {
    StartLevel(0);
    ASSERT_TRUE(scene->body->isKinematic);
    Call("Engine");
    EXPECT_FALSE(scene->body->isKinematic);
    EXPECT_TRUE(Gameplay::EngineSoundOn);
}

TEST_F(GameplayTest, EngineHintGoesAfterOneSecondOfScaledTime) {
    // Sixty frames of a sixtieth make one second. At a scale of 0.1 game time passes ten times
    // slower, so the same hint needs 600.
    const std::pair<float, int> cases[] = {{1.0f, 60}, {0.1f, 600}};
    for (auto [scale, frames] : cases) {
        SCOPED_TRACE(scale);
        Fresh();
        StartLevel(0);
        engine().SetTimeScale(scale);
        Call("EngineOn");
        // Stops one frame short to pin down the exact frame in which the hint goes.
        Frames(frames - 1);
        EXPECT_TRUE(scene->hint->activeSelf());
        Frames(1);
        EXPECT_FALSE(scene->hint->activeSelf());
    }
}

TEST_F(GameplayTest, PauseSlowsTheLevelAndSavesTheFuel) {
    StartLevel(0);
    // Set directly, and this scene has no fuel gauge to drain it, so the saved value can be
    // compared exactly. 0.625 also has an exact float form.
    coachline::fuelbar::health = 0.625f;
    Call("Pause");
    // The level is slowed, not stopped: scaled timers keep running at a tenth of their speed.
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.1f);
    EXPECT_TRUE(scene->pausePanel->activeSelf());
    EXPECT_FALSE(scene->controls->activeSelf());
    EXPECT_FALSE(scene->map->activeSelf());
    EXPECT_FLOAT_EQ(scene->progress->GetFloat("fuelValue"), 0.625f);

    Call("Resume");
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_FALSE(scene->pausePanel->activeSelf());
    EXPECT_TRUE(scene->controls->activeSelf());
    EXPECT_TRUE(scene->map->activeSelf());
}

TEST_F(GameplayTest, NavigationLoadsTheRightSceneAfterTheFrame) {
    struct Case {
        const char* operation;
        int scene;
        bool storecheck;
    };
    // Home and store load the same scene 0; the flag is the one thing here that tells them apart
    // once it is loaded.
    const Case cases[] = {{"Restart", 1, false}, {"home", 0, false}, {"store", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Fresh();
        StartLevel(0);
        Call(c.operation);
        EXPECT_TRUE(engine().sceneLoadPending());
        // The load is only requested at this point, so the old objects are still there until the
        // frame has run.
        EXPECT_NE(engine().Find("Gameplay"), nullptr);
        EXPECT_EQ(Gameplay::Storecheck, c.storecheck);
        Frames(1);
        EXPECT_EQ(engine().sceneIndex(), c.scene);
        EXPECT_NE(engine().Find("Scene" + std::to_string(c.scene)), nullptr);
        EXPECT_EQ(engine().Find("Gameplay"), nullptr);
    }
}

TEST_F(GameplayTest, LevelCompleteHidesEveryLevelAndStopsTheEngineSound) {
    StartLevel(2);
    // The start showed just level 2, so the others are switched on to prove that completion goes
    // through the whole list.
    for (auto* l : scene->levels) l->SetActive(true);
    Call("Engine");
    engine().SetTimeScale(0.1f);
    Call("LevelComplete");
    EXPECT_FALSE(Gameplay::EngineSoundOn);
    EXPECT_TRUE(scene->completePanel->activeSelf());
    EXPECT_FALSE(scene->controls->activeSelf());
    EXPECT_FALSE(scene->map->activeSelf());
    for (auto* l : scene->levels) EXPECT_FALSE(l->activeSelf());
    // Completing the level leaves the time scale alone and doesn't hold the bus again.
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.1f);
    EXPECT_FALSE(scene->body->isKinematic);
}

TEST_F(GameplayTest, BusDoorGoesToTheRunningBus) {
    StartLevel(0);
    Call("BusdoorOpen");
    EXPECT_TRUE(log().Contains("door open"));
    log().Clear();
    // Destruction takes effect with the frame that follows. The last call must still be accepted,
    // but with no bus left it opens no door.
    engine().Destroy(scene->bus);
    Frames(1);
    Call("BusdoorOpen");
    EXPECT_FALSE(log().Contains("door open"));
}

TEST_F(GameplayTest, StartHidesTheTopBannersInOrder) {
    using Slot = ADManager::BannerSlot;
    Fresh(true);
    // Shown beforehand so that hiding has something to do; the bottom one is there to prove that
    // it is left alone.
    for (Slot s : {Slot::TopLeft, Slot::TopRight, Slot::TopRightLarge, Slot::BottomLeft}) scene->ads->ShowBanner(s);
    StartLevel(0);
    const auto& calls = scene->banners->calls;
    // Without three entries the iterator arithmetic below would start before the beginning of the
    // list.
    ASSERT_GE(calls.size(), 3u);
    // Just the tail is compared, since the shows above were recorded too.
    const std::vector<RecordingBanners::Call> last(calls.end() - 3, calls.end());
    EXPECT_EQ(last, (std::vector{Hide(Slot::TopLeft), Hide(Slot::TopRight), Hide(Slot::TopRightLarge)}));
    EXPECT_TRUE(scene->ads->BannerShowing(Slot::BottomLeft));
}

TEST_F(GameplayTest, LeavingThePauseMenuHidesTheSmallTopBanners) {
    using Slot = ADManager::BannerSlot;
    for (const char* operation : {"Resume", "home", "store"}) {
        SCOPED_TRACE(operation);
        Fresh(true);
        StartLevel(0);
        for (Slot s : {Slot::TopLeft, Slot::TopRight, Slot::TopRightLarge}) scene->ads->ShowBanner(s);
        // Counted after the shows, so the comparison covers nothing but what the operation itself
        // did.
        const std::size_t before = scene->banners->calls.size();
        Call(operation);
        EXPECT_EQ(BannerCallsSince(before), (std::vector{Hide(Slot::TopLeft), Hide(Slot::TopRight)}));
        // The large banner isn't part of these operations; the start of a level is what hides it.
        EXPECT_TRUE(scene->ads->BannerShowing(Slot::TopRightLarge));
    }
}

TEST_F(GameplayTest, MenuButtonsPlayTheClick) {
    StartLevel(0);
    // No frame runs between the calls, so the scene is still in place after Restart, home and
    // store have asked for a load.
    for (const char* operation : {"Pause", "Resume", "Restart", "home", "store"}) {
        SCOPED_TRACE(operation);
        const std::size_t before = cl::SoundLogOf(engine()).size();
        Call(operation);
        // Exactly one more sound, so a click played twice fails as well. The check must stop here,
        // as back() needs an entry.
        ASSERT_EQ(cl::SoundLogOf(engine()).size(), before + 1);
        EXPECT_EQ(cl::SoundLogOf(engine()).back().clip, "click");
    }
}

TEST_F(GameplayTest, OpenUrlOpensOnlyWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"https://example.com", true}};
    for (auto [url, opened] : cases) {
        SCOPED_TRACE(url);
        Call("Open_URL", std::string(url));
        const auto& list = scene->urls->opened();
        // Looks for the address in the list of what was really opened; an address that was turned
        // down must leave no entry.
        EXPECT_EQ(std::find(list.begin(), list.end(), url) != list.end(), opened);
    }
}

TEST_F(GameplayTest, TractorPointFollowsTheBusAtMapHeightWithYawOnly) {
    StartLevel(0);
    const std::pair<bool, float> cases[] = {{false, 3831.5f}, {true, 3848.5f}};
    for (auto [offroad, height] : cases) {
        SCOPED_TRACE(offroad);
        // Chooses between the two map heights, and is set before the marker exists so that its
        // script sees the value from its first frame.
        PlayerScript::offroadmapHeight = offroad;
        cl::GameObject* marker = engine().CreateObject("TractorPoint");
        auto* tractor = marker->AddComponent<coachline::TractorPoint>();
        tractor->Bus = scene->bus;
        scene->bus->transform().SetLocalPosition({12.0f, 40.0f, -7.0f});
        // Of these angles only the 30 degrees of yaw may reach the marker; pitch or roll would
        // tilt it on the map.
        scene->bus->transform().SetLocalEulerAngles({15.0f, 30.0f, 40.0f});  // pitched and rolled
        Frames(2);
        const cl::Vec3 p = marker->transform().position();
        EXPECT_FLOAT_EQ(p.x, 12.0f);
        // The height comes from the map and not from the bus, which is at 40.
        EXPECT_FLOAT_EQ(p.y, height);
        EXPECT_FLOAT_EQ(p.z, -7.0f);
        EXPECT_TRUE(SameRotation(marker->transform().rotation(), cl::QuatFromEuler({0.0f, 30.0f, 0.0f})));
        EXPECT_NEAR(marker->transform().up().y, 1.0f, 1e-5f);
        // Removed so that the next case has one marker, made under its own flag value.
        engine().Destroy(marker);
        Frames(1);
    }
}

TEST_F(GameplayTest, LockRotationKeepsItsWorldRotationUnderATurningParent) {
    cl::GameObject* parent = engine().CreateObject("Turning");
    parent->AddComponent<Spinner>();
    cl::GameObject* child = engine().CreateObject("Locked", parent);
    child->transform().SetLocalEulerAngles({10.0f, 50.0f, 0.0f});
    // Taken before the script is added, so it is the pose the script finds and has to hold.
    const cl::Quat before = child->transform().rotation();
    child->AddComponent<coachline::LockRotation>();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Checked after each frame, since a correction that lags one frame behind the parent would
        // pass a check at the end only if the parent had stopped.
        ASSERT_TRUE(SameRotation(child->transform().rotation(), before)) << "frame " << i;
    }
    // Proves that the parent really turned; with a still parent the loop would pass without the
    // script doing anything.
    EXPECT_FALSE(SameRotation(parent->transform().rotation(), cl::Quat(1, 0, 0, 0)));
}

// A stop's badge on the map, under a parent of its own turn, takes the turning map camera's
// orientation after each frame, so it reads upright as the map turns with the bus.
TEST_F(GameplayTest, MapUprightTurnsAsTheMapCameraDoes) {
    cl::GameObject* tractor = engine().CreateObject("Tractor");
    tractor->AddComponent<Spinner>();
    cl::GameObject* camera = engine().CreateObject("MapCamera", tractor);
    // Pitched straight down, as a camera over a map, and carried round by its turning parent.
    camera->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    cl::GameObject* stop = engine().CreateObject("Stop");
    // The stop has a turn of its own, which the badge must cancel to match the camera; copying the
    // camera's local rotation would not be enough.
    stop->transform().SetLocalEulerAngles({0.0f, 70.0f, 0.0f});
    cl::GameObject* badge = engine().CreateObject("Badge", stop);
    badge->AddComponent<coachline::MapUpright>()->map = camera;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_TRUE(SameRotation(badge->transform().rotation(), camera->transform().rotation())) << "frame " << i;
    }
    // Shows that the camera has left its first orientation, so the badge had something to follow.
    EXPECT_FALSE(SameRotation(camera->transform().rotation(), cl::QuatFromEuler({90.0f, 0.0f, 0.0f})));
}

TEST_F(GameplayTest, IgnoreCollisionsSkipsEmptyEntries) {
    auto physics = std::make_unique<RecordingPhysics>();
    // Taken before the move, which leaves the unique_ptr empty; the engine owns the object from
    // then on.
    RecordingPhysics* recorder = physics.get();
    engine().SetPhysics(std::move(physics));
    auto* own = engine().CreateObject("Barrier")->AddComponent<cl::BoxCollider>();
    auto* a = engine().CreateObject("A")->AddComponent<cl::BoxCollider>();
    auto* b = engine().CreateObject("B")->AddComponent<cl::BoxCollider>();
    auto* ignore = own->gameObject().AddComponent<coachline::IgnoreCollisions>();
    // The empty entry sits in the middle to show that the script passes over it and goes on to
    // `b`, instead of ending there.
    ignore->ignoreCollisionWith = {a, nullptr, b};
    // This object has no collider of its own, so there is no pair to report, although its list
    // isn't empty.
    auto* lone = engine().CreateObject("NoCollider")->AddComponent<coachline::IgnoreCollisions>();
    lone->ignoreCollisionWith = {a};
    Frames(1);
    // Two valid entries give two calls: none for the empty entry and none for the object without a
    // collider. The check must stop here, since the lines below index the list.
    ASSERT_EQ(recorder->ignored.size(), 2u);
    EXPECT_EQ(recorder->ignored[0].a, own);
    EXPECT_EQ(recorder->ignored[0].b, a);
    EXPECT_EQ(recorder->ignored[1].b, b);
    EXPECT_TRUE(recorder->ignored[0].ignore && recorder->ignored[1].ignore);
}

}  // namespace
