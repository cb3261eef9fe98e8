/*
 * Drives the bus script through its trigger, collision and button handlers and checks the coins,
 * flags and scene objects it changes, along with the traffic signal and the loading of alighting
 * records. BusScene builds the bus and what it refers to, and the fixture feeds it events. Without
 * physics a test hands the engine a contact directly through Enter, Leave or Hit; with physics it
 * moves the bus and lets overlaps raise the event. Script flags and ledger totals are static, so
 * they are shared beyond one scene object. A test prepares the scene, calls StartLevel, raises
 * events, lets frames or time pass, then reads the results.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "level/CharSettingother.hpp"
#include "level/Gameplay.hpp"
#include "level/LevelLedger.hpp"
#include "level/PlayerScript.hpp"
#include "level/SitChar.hpp"
#include "level/TrafficSignal.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "roadstops/fuelbar.hpp"
#include "ScriptSceneTest.hpp"

namespace {

using coachline::MainMenu;
using coachline::PlayerScript;
using coachline::SitChar;

// Level indices run from 0 to 9. The per-level lists in BusScene all get this many entries, so
// index 12 in a later test falls outside them.
constexpr int kLevels = 10;
constexpr int kStartCoins = 1000;

// Gives neighbouring levels different counts, so reading the wrong entry shows up: levels 0, 4 and
// 8 have no passengers, level 2 has two, level 3 has three and level 9 has one.
int PassengersOf(int level) { return level % 4; }

// The bus with everything its trigger handler drives, and a level controller to complete.
struct BusScene {
    // The order of these members matters. The engine is handed raw pointers to the log and the
    // store, so both are declared before it and are destroyed after it.
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> progress = cl::ProgressStore::OpenInMemory(log);
    cl::AudioClip announcement{"announcement"};
    cl::Engine engine;

    cl::GameObject* bus = nullptr;
    cl::Rigidbody* body = nullptr;
    cl::BoxCollider* box = nullptr;
    PlayerScript* player = nullptr;
    // These pointers have no initialiser. Build assigns them, and the constructor runs Build
    // before a test can read them.
    cl::GameObject *doorBtn, *door, *doorClose, *hatch, *hatchClose, *pickcam, *mountain, *dropCube, *bags, *chat;
    cl::GameObject *buttons, *map, *sitchar, *fine, *completePanel;
    cl::Camera* camera = nullptr;
    cl::AudioSource *takeSeats = nullptr, *safeJourney = nullptr;
    std::vector<cl::GameObject*> notes, mapRoads, parks;
    // Indexed by level, then by figure. Each level holds one figure more than its passenger count.
    std::vector<std::vector<cl::GameObject*>> dropChars;

    // Physics is opt-in. When wanted, it is attached before Build creates the bus and its
    // collider; otherwise tests must dispatch contacts themselves.
    explicit BusScene(bool withPhysics = false) {
        log.SetEcho(nullptr);
        engine.SetLog(&log);
        engine.SetStore(progress.get());
        if (withPhysics) engine.SetPhysics(cl::CreateBulletPhysics(engine));
        // The balance goes in before the script exists. Tests that need another balance overwrite
        // it before StartLevel.
        progress->SetInt("coins", kStartCoins);
        Build();
    }

    // The shown argument sets the state a test starts from, so a later check of activeSelf proves
    // a change only where it expects the opposite value.
    cl::GameObject* Object(const std::string& name, bool shown, cl::GameObject* parent = nullptr) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(shown);
        return o;
    }

    cl::AudioSource* Announcer(const std::string& name) {
        auto* src = engine.CreateObject(name)->AddComponent<cl::AudioSource>();
        src->clip = &announcement;
        return src;
    }

    // Sets up a bus on the road: doors and hatch closed, controls and map shown, cameras for
    // boarding and panels hidden. Tests rely on these starting states, so changing one can make an
    // expectation pass without the script doing anything.
    void Build() {
        bus = engine.CreateObject("Bus");
        bus->tag = "Player";
        body = bus->AddComponent<cl::Rigidbody>();
        body->isKinematic = true;
        // The free-rolling drag. The stop tests tell a halted bus from a moving one by 2.5 against
        // this 0.01.
        body->drag = 0.01f;
        box = bus->AddComponent<cl::BoxCollider>();
        box->size = {2.5f, 3.0f, 12.0f};
        // Raising the centre by half the height puts the box's underside at the bus's origin: it
        // spans 0 to 3 in y and -6 to 6 in z.
        box->center = {0.0f, 1.5f, 0.0f};

        doorBtn = Object("DoorButton", false);
        door = Object("Door", false);
        doorClose = Object("DoorClosed", true);
        hatch = Object("Hatch", false);
        hatchClose = Object("HatchClosed", true);
        pickcam = Object("PickCam", false);
        mountain = Object("Mountain", false);
        dropCube = Object("DropStopCube", false);
        bags = Object("Bags", false);
        chat = Object("Chat", false);
        buttons = Object("ControlerButtons", true);
        map = Object("Map", true);
        sitchar = Object("Seated", true);
        fine = Object("FineValue", false);
        completePanel = Object("CompletePanel", false);
        camera = engine.CreateObject("DrivingCamera")->AddComponent<cl::Camera>();
        takeSeats = Announcer("Takeseats");
        safeJourney = Announcer("Safejorney");
        for (int i = 0; i < 5; ++i) notes.push_back(Object("Note" + std::to_string(i), false));
        for (int i = 0; i < kLevels; ++i) {
            mapRoads.push_back(Object("MapRoad" + std::to_string(i), false));
            parks.push_back(Object("Park" + std::to_string(i), true));
            cl::GameObject* group = Object("Alighting" + std::to_string(i), true);
            dropChars.emplace_back();
            // The bound is inclusive on purpose for the checks: level 3 gets four figures for
            // three passengers and level 0 gets one for none. The spare figure must stay hidden,
            // which exposes a count that is one too high.
            for (int k = 0; k <= PassengersOf(i); ++k) dropChars.back().push_back(Object("Figure", false, group));
        }

        // The component is added first and its references are filled in below. All of that happens
        // inside the scene's constructor, so the wiring is complete before a test starts a level.
        player = bus->AddComponent<PlayerScript>();
        auto refs = [](const std::vector<cl::GameObject*>& objs) {
            return std::vector<cl::Ref<cl::GameObject>>(objs.begin(), objs.end());
        };
        // lvlCount and DropChar are parallel lists with the level as index, so they must grow
        // together.
        for (int i = 0; i < kLevels; ++i) {
            player->lvlCount.push_back(PassengersOf(i));
            player->DropChar.push_back({refs(dropChars[i])});
        }
        player->MapRoad = refs(mapRoads);
        player->Park = refs(parks);
        player->note = refs(notes);
        player->DoorOpenBtn = doorBtn;
        player->door = door;
        player->doorclose = doorClose;
        player->laugage = hatch;
        player->laugageclose = hatchClose;
        player->pickcam = pickcam;
        player->Mountain = mountain;
        player->dropstopcube = dropCube;
        player->Luagagebags = bags;
        player->chat = chat;
        player->ControlerButtons = buttons;
        player->Map = map;
        player->sitchar = sitchar;
        player->FineValue = fine;
        player->myCamera = camera;
        player->Takeseats = takeSeats;
        player->Safejorney = safeJourney;

        // The script is given no reference to this object. It has to be in the scene for the
        // completion test, which expects CompletePanel to appear after CompleteCall.
        auto* gameplay = engine.CreateObject("Gameplay")->AddComponent<coachline::Gameplay>();
        gameplay->CompletePanel = completePanel;
    }

    // A trigger volume tagged `tag`; with physics it is a static trigger where it stands.
    cl::GameObject* Trigger(const std::string& tag, cl::GameObject* parent = nullptr, cl::Vec3 at = cl::Vec3(0.0f)) {
        cl::GameObject* o = engine.CreateObject(tag + " trigger", parent);
        o->tag = tag;
        // The position is relative to the parent, so a trigger under a signal moves with it. With
        // the default of zero it sits right on its parent.
        o->transform().SetLocalPosition(at);
        auto* c = o->AddComponent<cl::BoxCollider>();
        c->isTrigger = true;
        // The volume reaches 2 units either way in z and the bus 6, so along that axis they
        // overlap only when their origins are less than 8 apart. The 40 unit moves in the physics
        // tests are well clear of that.
        c->size = {6.0f, 3.0f, 4.0f};
        c->center = {0.0f, 1.5f, 0.0f};
        return o;
    }
    // The drop-off trigger inside the holder that hides with it.
    cl::GameObject* DropOffTrigger(cl::Vec3 at = cl::Vec3(0.0f)) {
        // Builds DropPoint, then Zone, then the trigger, because the drop-off hides the object two
        // levels above the trigger. The trigger keeps a local position of zero, so it ends up at
        // the holder's position.
        cl::GameObject* holder = engine.CreateObject("DropPoint");
        holder->transform().SetPosition(at);
        return Trigger("complete", engine.CreateObject("Zone", holder));
    }
};

struct PlayerScriptTest : coachline::testing::ScriptSceneTest<BusScene> {
    // Reads the store rather than a script field, so the tests see the balance that was actually
    // saved.
    int Coins() { return scene->progress->GetInt("coins"); }
    // What the physics step reports when the bus meets the trigger.
    void Enter(cl::GameObject* trigger) {
        // The bus's collider goes first and the trigger's second. The trigger must carry a
        // BoxCollider, as those made by BusScene::Trigger do, since the result of GetComponent is
        // dereferenced unchecked.
        engine().DispatchTriggerEnter(*scene->box, *trigger->GetComponent<cl::BoxCollider>());
    }
    void Leave(cl::GameObject* trigger) {
        engine().DispatchTriggerExit(*scene->box, *trigger->GetComponent<cl::BoxCollider>());
    }
    // Makes a new wall for each call, so repeated hits come from different objects and a limit on
    // notes cannot depend on hitting the same wall.
    void Hit(const std::string& tag) {
        cl::GameObject* wall = engine().CreateObject("Wall");
        wall->tag = tag;
        auto* c = wall->AddComponent<cl::BoxCollider>();
        engine().DispatchCollision(*scene->box, cl::Collision{c, wall});
    }
    int NotesShown() {
        int n = 0;
        for (auto* note : scene->notes) n += note->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(PlayerScriptTest, FirstFrameReadsThePassengerCountAndClearsTheLevelFlags) {
    struct Case {
        int level;
        bool chatShown;
    };
    for (const Case c : {Case{0, false}, Case{3, true}, Case{9, true}}) {
        SCOPED_TRACE(c.level);
        Fresh();
        // The flags and the time scale are set to the opposite of what is expected. Otherwise a
        // start that resets nothing could still pass.
        PlayerScript::ConductorMove = PlayerScript::Move = PlayerScript::complete = true;
        PlayerScript::offroadmapHeight = true;
        engine().SetTimeScale(0.1f);
        StartLevel(c.level);
        EXPECT_EQ(PlayerScript::lvldummycount, PassengersOf(c.level));
        EXPECT_FALSE(PlayerScript::ConductorMove);
        EXPECT_FALSE(PlayerScript::Move);
        EXPECT_FALSE(PlayerScript::complete);
        EXPECT_FALSE(PlayerScript::offroadmapHeight);
        EXPECT_EQ(engine().timeScale(), 1.0f);
        EXPECT_EQ(scene->chat->activeSelf(), c.chatShown);
    }
}

TEST_F(PlayerScriptTest, EveryLevelStartsCountingSeatedPassengersFromNothing) {
    SitChar::Count = 3;  // left over from a level left during boarding
    StartLevel(5);
    EXPECT_EQ(SitChar::Count, 0);
}

TEST_F(PlayerScriptTest, LevelOutsideTheCountsIsLoggedAndCountsNoPassengers) {
    // A stale count of 7 makes the expected 0 meaningful: a bad level must clear the old value,
    // not just skip the read.
    PlayerScript::lvldummycount = 7;
    StartLevel(12);
    EXPECT_EQ(PlayerScript::lvldummycount, 0);
    EXPECT_TRUE(scene->log.Contains("level 12 is outside 'lvlCount'"));
}

TEST_F(PlayerScriptTest, EachTagHasItsOwnEffect) {
    struct Case {
        const char* tag;
        int mode;
        // Runs after the trigger has been entered, and gets the trigger so a row can look at its
        // child or see whether it was destroyed.
        std::function<void(PlayerScriptTest&, cl::GameObject* trigger)> check;
    };
    const Case cases[] = {
        {"red", 0,
         [](PlayerScriptTest& t, cl::GameObject*) {
             EXPECT_EQ(t.Coins(), kStartCoins - 200);
             EXPECT_TRUE(t.scene->fine->activeSelf());
         }},
        {"notred", 0,
         [](PlayerScriptTest& t, cl::GameObject*) {
             EXPECT_EQ(t.Coins(), kStartCoins);
             EXPECT_FALSE(t.scene->fine->activeSelf());
         }},
        {"startchat", 0,
         [](PlayerScriptTest& t, cl::GameObject* trigger) {
             EXPECT_TRUE(t.scene->chat->activeSelf());
             // The Ref is taken while the object still exists and tests false once it is gone.
             // After the frame the raw pointer may dangle, so it must not be used to check.
             cl::Ref<cl::GameObject> gone(trigger);
             t.Frames(1);
             EXPECT_FALSE(gone);
         }},
        {"startchat", 2,
         [](PlayerScriptTest& t, cl::GameObject* trigger) {
             // Mode 2 suppresses the chat but still uses up the trigger, so the two effects have
             // to stay independent.
             EXPECT_FALSE(t.scene->chat->activeSelf());
             cl::Ref<cl::GameObject> gone(trigger);
             t.Frames(1);
             EXPECT_FALSE(gone);
         }},
        {"OffroadFov", 0,
         [](PlayerScriptTest& t, cl::GameObject*) {
             EXPECT_TRUE(PlayerScript::offroadmapHeight);
             EXPECT_TRUE(t.scene->mountain->activeSelf());
             EXPECT_EQ(t.scene->camera->farClipPlane, 400.0f);
         }},
        {"CityFov", 0,
         [](PlayerScriptTest& t, cl::GameObject*) {
             EXPECT_FALSE(PlayerScript::offroadmapHeight);
             EXPECT_FALSE(t.scene->mountain->activeSelf());
             EXPECT_EQ(t.scene->camera->farClipPlane, 250.0f);
         }},
        {"p2", 0, [](PlayerScriptTest&, cl::GameObject* trigger) { EXPECT_FALSE(trigger->Child(0)->activeSelf()); }},
        {"Finish", 0,
         [](PlayerScriptTest& t, cl::GameObject* trigger) {
             // Here the tag must leave coins, marker and chat as they were at the start of level
             // 0.
             EXPECT_EQ(t.Coins(), kStartCoins);
             EXPECT_TRUE(trigger->Child(0)->activeSelf());
             EXPECT_EQ(t.scene->camera->farClipPlane, 1000.0f);
             EXPECT_FALSE(t.scene->chat->activeSelf());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " in mode " + std::to_string(c.mode));
        Fresh();
        MainMenu::mode = c.mode;
        StartLevel(0);
        // The mountain is hidden and the flag false when a level starts, so both are switched on
        // first. Without this the CityFov row would pass even if the handler did nothing. It must
        // follow StartLevel, which clears the flag.
        if (std::string(c.tag) == "CityFov") {
            scene->mountain->SetActive(true);
            PlayerScript::offroadmapHeight = true;
        }
        cl::GameObject* trigger = scene->Trigger(c.tag);
        // Gives the trigger a first child. The p2 row expects it to be hidden and the Finish row
        // expects it to stay, and both would have nothing to look at without it.
        scene->engine.CreateObject("BayMarker", trigger);
        Enter(trigger);
        c.check(*this, trigger);
    }
}

TEST_F(PlayerScriptTest, RedLightFinesOnceWithinTheGuardAndAgainAfterIt) {
    StartLevel(0);
    cl::GameObject* red = scene->Trigger("red");
    Enter(red);
    Wait(7.0f);
    // Still inside the guard, so nothing is taken. This refused entry must not restart the guard
    // either, or the one 0.6 s later would also go unfined.
    Enter(red);
    EXPECT_EQ(Coins(), kStartCoins - 200);
    EXPECT_EQ(coachline::LevelLedger::fines, 200) << "the summary counts the fine taken, once";
    Wait(0.6f);  // 7.6 s after the fine
    Enter(red);
    EXPECT_EQ(Coins(), kStartCoins - 400);
    EXPECT_EQ(coachline::LevelLedger::fines, 400);
}

TEST_F(PlayerScriptTest, GreenLightGuardsTheNextRedLight) {
    StartLevel(0);
    Enter(scene->Trigger("notred"));
    // The same 7 s that fall inside the guard after a fine. Here the guard was started by the
    // green trigger, so even the first red costs nothing.
    Wait(7.0f);
    Enter(scene->Trigger("red"));
    EXPECT_EQ(Coins(), kStartCoins);
    EXPECT_FALSE(scene->fine->activeSelf());
    EXPECT_EQ(coachline::LevelLedger::fines, 0);
}

TEST_F(PlayerScriptTest, FineBalanceMayGoBelowZero) {
    scene->progress->SetInt("coins", 150);
    StartLevel(0);
    Enter(scene->Trigger("red"));
    // The fine is taken in full whatever the balance: 150 - 200 = -50, with no clamp at zero.
    EXPECT_EQ(Coins(), -50);
}

TEST_F(PlayerScriptTest, AFineAtTheBottomOfTheRangeStopsThereInsteadOfWrapping) {
    // Only 150 above the smallest int, so subtracting 200 would pass the limit by 50. Signed
    // overflow is undefined in C++, so the result has to be held at the minimum.
    scene->progress->SetInt("coins", std::numeric_limits<int>::min() + 150);
    StartLevel(0);
    Enter(scene->Trigger("red"));
    EXPECT_EQ(Coins(), std::numeric_limits<int>::min());
}

TEST_F(PlayerScriptTest, FineMessageShowsForOneAndAHalfSecondsOfScaledTime) {
    struct Case {
        float timeScale;
        float stillShownAt, hiddenBy;  // real seconds
    };
    for (const Case c : {Case{1.0f, 1.4f, 1.6f}, Case{0.1f, 14.9f, 15.1f}}) {
        SCOPED_TRACE(c.timeScale);
        Fresh();
        StartLevel(0);
        // Must come after StartLevel, which puts the time scale back to 1. At 0.1 the 1.5 scaled
        // seconds last 15 real ones, hence the checks at 14.9 and 15.1.
        engine().SetTimeScale(c.timeScale);
        Enter(scene->Trigger("red"));
        Wait(c.stillShownAt);
        EXPECT_TRUE(scene->fine->activeSelf());
        // Waits only the remainder, since time has already advanced to stillShownAt: 1.6 - 1.4
        // leaves 0.2 s.
        Wait(c.hiddenBy - c.stillShownAt);
        EXPECT_FALSE(scene->fine->activeSelf());
    }
}

TEST_F(PlayerScriptTest, BusStopsOnlyInsideBothBayTriggers) {
    struct Case {
        const char* name;
        // The steps are played in order, so a row can also describe leaving a trigger. In the last
        // row p1 is left before p2 is entered, and having touched both at different times must not
        // count as a stop.
        std::vector<std::pair<const char*, bool>> steps;  // tag, true to enter, false to leave
        bool stops;
    };
    const Case cases[] = {
        {"front only", {{"p1", true}}, false},
        {"back only", {{"p2", true}}, false},
        {"front then back", {{"p1", true}, {"p2", true}}, true},
        {"back then front", {{"p2", true}, {"p1", true}}, true},
        {"front left before back", {{"p1", true}, {"p1", false}, {"p2", true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        StartLevel(2);
        cl::GameObject* p1 = scene->Trigger("p1");
        cl::GameObject* p2 = scene->Trigger("p2");
        for (auto [tag, enter] : c.steps) {
            cl::GameObject* t = std::string(tag) == "p1" ? p1 : p2;
            enter ? Enter(t) : Leave(t);
        }
        // A frame is run before reading the results, so a stop made in the script's per-frame work
        // counts as well as one made in the handler.
        Frames(1);
        EXPECT_EQ(scene->body->drag, c.stops ? 2.5f : 0.01f);
        EXPECT_EQ(scene->doorBtn->activeSelf(), c.stops);
        EXPECT_EQ(scene->pickcam->activeSelf(), c.stops);
        EXPECT_EQ(scene->takeSeats->isPlaying(), c.stops);
        EXPECT_EQ(scene->buttons->activeSelf(), !c.stops);
        EXPECT_EQ(scene->map->activeSelf(), !c.stops);
        EXPECT_EQ(scene->parks[2]->activeSelf(), !c.stops);
        // Only the current level's park object is hidden. Level 2 uses index 2, and its neighbour
        // guards against an index that is off by one.
        EXPECT_TRUE(scene->parks[3]->activeSelf());
    }
}

TEST_F(PlayerScriptTest, EnteringBothBayTriggersAgainStopsAgain) {
    StartLevel(0);
    cl::GameObject* p1 = scene->Trigger("p1");
    cl::GameObject* p2 = scene->Trigger("p2");
    Enter(p1);
    Enter(p2);
    Frames(1);
    // Hiding the button by hand is the probe: if the stop were applied again in each frame while
    // the bus stands in the bay, the button would come back.
    scene->doorBtn->SetActive(false);
    Frames(1);
    EXPECT_FALSE(scene->doorBtn->activeSelf());  // the check forgot the first stop
    Leave(p1);
    Leave(p2);
    // The second visit enters in the opposite order, so the stop has to work again whichever
    // trigger comes first.
    Enter(p2);
    Enter(p1);
    Frames(1);
    EXPECT_TRUE(scene->doorBtn->activeSelf());
}

TEST_F(PlayerScriptTest, DoorOpensAndCallsTheConductorAfterTwoAndAHalfSecondsOfRealTime) {
    StartLevel(0);
    scene->doorBtn->SetActive(true);
    engine().SetTimeScale(0.1f);  // a pause does not stretch the wait
    scene->player->doorOpen();
    EXPECT_FALSE(scene->doorBtn->activeSelf());
    EXPECT_TRUE(scene->door->activeSelf());
    EXPECT_FALSE(scene->doorClose->activeSelf());
    EXPECT_TRUE(scene->hatch->activeSelf());
    EXPECT_FALSE(scene->hatchClose->activeSelf());
    // The limit lies between 2.4 and 2.6 real seconds. Were the wait scaled, 2.5 s at a time scale
    // of 0.1 would take 25 real seconds and the last check would fail.
    Wait(2.4f);
    EXPECT_FALSE(PlayerScript::ConductorMove);
    Wait(0.2f);
    EXPECT_TRUE(PlayerScript::ConductorMove);
}

TEST_F(PlayerScriptTest, DropOffPaysOnceSavesTheFuelAndStopsTheBus) {
    Fresh(true);
    scene->body->isKinematic = true;
    StartLevel(3);
    // Build hides the map roads, so this one is shown first to make its hiding at the drop-off
    // visible.
    scene->mapRoads[3]->SetActive(true);
    cl::GameObject* trigger = scene->DropOffTrigger({0.0f, 0.0f, 40.0f});
    // Lets physics run with the bus at the origin and the trigger 40 units away, so the later move
    // is a real entry and not an overlap present from the start.
    Frames(2);
    coachline::fuelbar::health = 37.5f;
    scene->bus->transform().SetPosition({0.0f, 0.0f, 40.0f});
    Frames(3);
    EXPECT_EQ(Coins(), kStartCoins + 9000);
    EXPECT_EQ(scene->progress->GetFloat("fuelValue"), 37.5f);
    EXPECT_TRUE(PlayerScript::complete);
    EXPECT_EQ(scene->body->drag, 2.5f);
    EXPECT_TRUE(scene->dropCube->activeSelf());
    // The grandparent is the DropPoint holder. Hiding it takes the trigger out of the active scene
    // along with it.
    EXPECT_FALSE(trigger->parent()->parent()->activeSelf());
    EXPECT_FALSE(scene->buttons->activeSelf());
    EXPECT_TRUE(scene->pickcam->activeSelf());
    EXPECT_TRUE(scene->doorBtn->activeSelf());
    EXPECT_FALSE(scene->mapRoads[3]->activeSelf());
    EXPECT_FALSE(scene->map->activeSelf());

    // Drives away and comes back to the same spot. The balance must stay at 1000 + 9000 = 10000
    // and the ledger at a single fare.
    scene->bus->transform().SetPosition({0.0f, 0.0f, -40.0f});
    Frames(3);
    scene->bus->transform().SetPosition({0.0f, 0.0f, 40.0f});
    Frames(3);
    EXPECT_EQ(Coins(), kStartCoins + 9000);
    EXPECT_EQ(coachline::LevelLedger::earned, 9000) << "the summary's fare, paid once";
}

TEST_F(PlayerScriptTest, AlightingShowsTheBoardedCountThenCompletesTheLevelAfterFiveNineSeconds) {
    StartLevel(3);
    // Sets up the moment after arrival by hand: drop-off reached, door open, camera, cube and bags
    // shown. CompleteCall and the delayed clean-up must then undo all of it.
    PlayerScript::complete = true;
    scene->door->SetActive(true);
    scene->doorClose->SetActive(false);
    scene->pickcam->SetActive(true);
    scene->dropCube->SetActive(true);
    scene->bags->SetActive(true);
    scene->player->CompleteCall();
    EXPECT_FALSE(PlayerScript::complete);
    EXPECT_FALSE(scene->sitchar->activeSelf());
    const auto& figures = scene->dropChars[3];
    // Level 3 has three passengers and four figures, so indices 0 to 2 appear and index 3 stays
    // hidden.
    for (std::size_t i = 0; i < figures.size(); ++i) EXPECT_EQ(figures[i]->activeSelf(), i < 3) << i;

    // Brackets the 5.9 s delay: nothing is finished at 5.8 s, and by 6.0 s the panel is up and the
    // doors and figures are put away.
    Wait(5.8f);
    EXPECT_FALSE(scene->completePanel->activeSelf());
    Wait(0.2f);
    EXPECT_TRUE(scene->completePanel->activeSelf());
    EXPECT_FALSE(scene->pickcam->activeSelf());
    for (auto* f : figures) EXPECT_FALSE(f->activeSelf());
    EXPECT_TRUE(scene->doorClose->activeSelf());
    EXPECT_FALSE(scene->door->activeSelf());
    EXPECT_TRUE(scene->hatchClose->activeSelf());
    EXPECT_FALSE(scene->dropCube->activeSelf());
    EXPECT_FALSE(scene->bags->activeSelf());
}

TEST_F(PlayerScriptTest, LevelWithNoPassengersShowsNoAlightingFigure) {
    StartLevel(0);
    scene->player->CompleteCall();
    // The level's single spare figure must remain hidden. A loop that shows at least one figure
    // would fail here.
    for (auto* f : scene->dropChars[0]) EXPECT_FALSE(f->activeSelf());
}

TEST_F(PlayerScriptTest, UntaggedCollisionShowsOneNoteForTwoSeconds) {
    struct Case {
        const char* tag;
        int notes;
    };
    for (const Case c : {Case{"Untagged", 1}, Case{"Ground", 0}, Case{"Player", 0}}) {
        SCOPED_TRACE(c.tag);
        Fresh();
        StartLevel(0);
        Hit(c.tag);
        EXPECT_EQ(NotesShown(), c.notes);
        // The last of the five notes must not be the one a collision shows.
        EXPECT_FALSE(scene->notes[4]->activeSelf());
    }
    // Continues in the scene of the loop's last case, where the hit showed no note, so the two
    // seconds are counted from this hit.
    Hit("Untagged");  // within the two seconds: no second note
    Wait(1.0f);
    Hit("Untagged");
    EXPECT_EQ(NotesShown(), 1);
    // 2.1 s after the first hit but only 1.1 s after the second. The note must be gone, so a hit
    // while one is showing does not extend its time.
    Wait(1.1f);
    EXPECT_EQ(NotesShown(), 0);
    Hit("Untagged");
    EXPECT_EQ(NotesShown(), 1);
}

TEST_F(PlayerScriptTest, SignalTriggersReachTheBusThroughPhysics) {
    Fresh(true);
    StartLevel(0);
    cl::GameObject* signal = engine().CreateObject("Signal");
    auto* lights = signal->AddComponent<coachline::TrafficSignal>();
    // Both triggers sit at the signal's origin, where the bus stands, so the bus is inside
    // whichever one is active.
    lights->redTrigger = scene->Trigger("red", signal);
    lights->notredTrigger = scene->Trigger("notred", signal);
    lights->redTrigger->SetActive(false);  // as the scene has a signal that starts green
    lights->greenSeconds = 1.0f;
    lights->amberSeconds = 0.5f;
    lights->redSeconds = 30.0f;
    // Green ends at 1.0 s and amber at 1.5 s, so the signal is red from then until 31.5 s. That
    // long red covers the rest of the test.
    Wait(2.0f);
    // The bus stood in the green's trigger, so the red that came up under it is forgiven.
    EXPECT_EQ(lights->phase(), coachline::TrafficSignal::Phase::Red);
    EXPECT_EQ(Coins(), kStartCoins);
    scene->bus->transform().SetPosition({0.0f, 0.0f, -40.0f});
    // Moves the guard out of the way: about 10 s have passed since the green's trigger was met,
    // more than the 7.6 s at which a fine is possible again. The light is still red when the bus
    // returns.
    Wait(8.0f);
    scene->bus->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Wait(1.0f);
    EXPECT_EQ(Coins(), kStartCoins - 200);
    EXPECT_TRUE(scene->fine->activeSelf());
}

TEST_F(PlayerScriptTest, RedComingOnAroundAStandingBusDoesNotFineButDrivingIntoItDoes) {
    Fresh(true);
    StartLevel(0);
    cl::GameObject* signal = engine().CreateObject("Signal");
    auto* lights = signal->AddComponent<coachline::TrafficSignal>();
    lights->redTrigger = scene->Trigger("red", signal);
    // The green's trigger away from the bus, so no guard of its own forgives anything here.
    lights->notredTrigger = scene->Trigger("notred", signal, {0.0f, 0.0f, 200.0f});
    lights->redTrigger->SetActive(false);
    lights->greenSeconds = 1.0f;
    lights->amberSeconds = 0.5f;
    lights->redSeconds = 30.0f;
    Wait(2.0f);
    // An assertion, because the coin checks below prove nothing if the light has not turned red.
    ASSERT_EQ(lights->phase(), coachline::TrafficSignal::Phase::Red);
    // Outlasts the guard, so a fine that was merely delayed while the bus stood in the volume
    // would show up too.
    Wait(10.0f);
    EXPECT_EQ(Coins(), kStartCoins) << "the light turned red around the standing bus";
    EXPECT_FALSE(scene->fine->activeSelf());

    // Leaving the volume and coming back turns the overlap into a fresh entry, about 13 s in and
    // still within the red phase, which is what earns the fine.
    scene->bus->transform().SetPosition({0.0f, 0.0f, -40.0f});
    Wait(1.0f);
    scene->bus->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Wait(0.5f);
    EXPECT_EQ(Coins(), kStartCoins - 200);
    EXPECT_TRUE(scene->fine->activeSelf());
}

TEST_F(PlayerScriptTest, SignalCyclesItsLampsAndTriggers) {
    StartLevel(0);
    cl::GameObject* signal = engine().CreateObject("Signal");
    auto* lights = signal->AddComponent<coachline::TrafficSignal>();
    cl::GameObject* lamps[3] = {scene->Object("Green", false, signal), scene->Object("Amber", false, signal),
                                scene->Object("Red", false, signal)};
    // The triggers start the wrong way round for a green light, red shown and green's hidden, so
    // the signal has to set both itself on its first frame.
    cl::GameObject* red = scene->Object("RedTrigger", true, signal);
    cl::GameObject* notred = scene->Object("NotRedTrigger", false, signal);
    lights->greenLamp = lamps[0];
    lights->amberLamp = lamps[1];
    lights->redLamp = lamps[2];
    lights->redTrigger = red;
    lights->notredTrigger = notred;
    lights->greenSeconds = 3.0f;
    lights->amberSeconds = 1.0f;
    lights->redSeconds = 2.0f;
    lights->startSeconds = 2.5f;
    struct Step {
        float wait;
        int lit;
        bool redShown;
    };
    // Starting 2.5 s into the 6 s cycle: green for 0.5 s more, amber 1 s, red 2 s, green again.
    const Step steps[] = {{0.0f, 0, false}, {0.6f, 1, false}, {1.0f, 2, true}, {2.0f, 0, false}, {6.0f, 0, false}};
    // Gives the signal its first frame before the step with zero wait reads the lamps.
    Frames(1);
    for (const Step& s : steps) {
        // Waits add up: the cycle is read at about 2.5 s (green), 3.1 (amber), 4.1 (red) and 6.1,
        // which wraps to 0.1 (green). The last wait is one full 6 s cycle, so it must find green
        // again. Amber still counts as not red for the triggers.
        Wait(s.wait);
        SCOPED_TRACE(engine().time().time);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(lamps[k]->activeSelf(), k == s.lit) << k;
        EXPECT_EQ(red->activeSelf(), s.redShown);
        EXPECT_EQ(notred->activeSelf(), !s.redShown);
    }
}

TEST_F(PlayerScriptTest, SignalWithUnusableTimesSaysSoAndStaysGreen) {
    StartLevel(0);
    cl::GameObject* signal = engine().CreateObject("Signal");
    auto* lights = signal->AddComponent<coachline::TrafficSignal>();
    cl::GameObject* red = scene->Object("RedTrigger", true, signal);
    lights->redTrigger = red;
    // One zero phase is enough to make the whole set unusable. The other times keep their
    // defaults, and the signal must neither advance nor skip the phase.
    lights->amberSeconds = 0.0f;
    Wait(30.0f);
    EXPECT_TRUE(scene->log.Contains("must be positive; it stays green"));
    EXPECT_EQ(lights->phase(), coachline::TrafficSignal::Phase::Green);
    // The trigger was created shown, so staying green includes switching it off, not just leaving
    // the scene untouched.
    EXPECT_FALSE(red->activeSelf());
}

// Resolves the ids of a scene file to the objects it names.
class IdContext : public cl::FieldContext {
public:
    std::map<std::string, cl::GameObject*> ids;
    // A JSON null is a valid empty reference and gives nullptr without an error. An unknown id
    // also gives nullptr, so callers have to look at the error text to tell the two apart.
    cl::GameObject* ResolveObject(const cl::Json& v, std::string& error) override {
        if (v.is_null()) return nullptr;
        auto it = ids.find(v.get<std::string>());
        if (it == ids.end()) error = "no object with id '" + v.get<std::string>() + "'";
        return it == ids.end() ? nullptr : it->second;
    }
    cl::Asset* ResolveAsset(std::string_view, const cl::Json&, std::string&) override { return nullptr; }
};

TEST_F(PlayerScriptTest, AlightingRecordsLoadFromTheSceneFileOrSayWhatIsWrong) {
    IdContext ctx;
    cl::GameObject* group = engine().CreateObject("Alighting");
    ctx.ids = {{"a", engine().CreateObject("A", group)}, {"b", engine().CreateObject("B", group)}};
    struct Case {
        const char* json;
        // Read only for rows that load. Refused rows put 0 here, but their record keeps the one
        // figure it was seeded with.
        std::size_t figures;
        const char* error;  // path and reason, empty when it loads
    };
    const Case cases[] = {
        {R"({"LevelCharacters": ["a", "b"]})", 2, ""},
        {R"({"LevelCharacters": []})", 0, ""},
        {R"({"LevelCharacters": ["a", "c"]})", 0, "/LevelCharacters/1: no object with id 'c'"},
        {R"({"LevelCharacter": ["a"]})", 0, "/LevelCharacter: unknown key 'LevelCharacter'"},
        {R"({})", 0, ": missing \"LevelCharacters\""},
        {R"(["a"])", 0, ": expected {\"LevelCharacters\": [...]}, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        coachline::CharSettingother record;
        record.LevelCharacters = {ctx.ids["b"]};  // a refused load leaves this as it was
        const auto error = cl::FieldTraits<coachline::CharSettingother>::Load(record, cl::Json::parse(c.json), ctx);
        // An empty expected error marks a row that must load. Its figure count then shows the seed
        // was replaced, not appended to: two ids give 2 and an empty list gives 0.
        if (std::string(c.error).empty()) {
            EXPECT_FALSE(error);
            ASSERT_EQ(record.LevelCharacters.size(), c.figures);
        } else {
            ASSERT_TRUE(error);
            // The path points at the faulty element with a zero-based index, as in
            // /LevelCharacters/1 for the second id. Faults in the record as a whole have an empty
            // path, so those expected texts begin with the colon.
            EXPECT_EQ(error->path + ": " + error->reason, c.error);
            EXPECT_EQ(record.LevelCharacters.size(), 1u);
        }
    }
    std::vector<cl::GameObject*> held;
    coachline::CharSettingother filled{{ctx.ids["a"], ctx.ids["b"]}};
    cl::FieldTraits<coachline::CharSettingother>::Objects(filled, held);
    // The figures a and b share one parent, and the record reports that parent once, not the two
    // figures and not the parent twice.
    EXPECT_EQ(held, std::vector<cl::GameObject*>{group});
}

}  // namespace
