/*
 * Drives the bus's road-stop controller through a small hand-built scene, sending trigger events
 * and button calls directly instead of moving the bus. Entering a volume changes panels, colliders
 * and animators; a button call then spends coins from the store or asks for a video, whose result
 * comes back through static flags that a later frame consumes. Those flags, the fuel level and the
 * toll ledger are process-wide, so each test starts from a fresh store, statics and scene. Order
 * matters: the scene's first frame drops pending rewards, so tests set flags after it unless that
 * drop is what they check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ADManager.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "level/Gameplay.hpp"
#include "level/LevelLedger.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "roadstops/fuelbar.hpp"

#include "RoadStopTest.hpp"

namespace {

using coachline::ADManager;
using coachline::fuelbar;
using coachline::Gameplay;
using coachline::MainMenu;
using coachline::ToolPlazaController;
using Script = cl::RewardedScript;

constexpr float kFrame = 1.0f / 60.0f;

// Makes the object a trigger volume and returns its collider. Volumes and the bus are matched by
// collider, so each needs one for Enter and Exit to find.
cl::BoxCollider* Volume(cl::GameObject* o) {
    auto* box = o->AddComponent<cl::BoxCollider>();
    box->isTrigger = true;
    return box;
}

// The bus with its controller and panels, one of each road-stop volume, and a level controller.
struct PlazaScene {
    // The raw pointers below refer to objects made through this engine. A test that destroys one
    // does not use its pointer again.
    cl::Engine engine;
    std::shared_ptr<cl::LocalAdNetwork> network;
    cl::GameObject *bus = nullptr, *tollPanel = nullptr, *beta = nullptr, *fuelButton = nullptr, *noCoins = nullptr;
    cl::GameObject *tollStop = nullptr, *fuelStop = nullptr, *lane = nullptr, *gate = nullptr;
    cl::Rigidbody* body = nullptr;
    cl::BoxCollider* busCollider = nullptr;
    cl::Animator *barrier = nullptr, *leaf1 = nullptr, *leaf2 = nullptr;
    cl::BoxCollider* laneBlock = nullptr;
    ToolPlazaController* plaza = nullptr;

    PlazaScene(cl::Log& log, cl::ProgressStore& progress, bool withAds) {
        engine.SetLog(&log);
        engine.SetStore(&progress);
        // Without ads there is neither a network nor an ADManager, and network stays null. Tests
        // that run both ways check it before scripting a result.
        if (withAds) {
            network = std::make_shared<cl::LocalAdNetwork>(log);
            engine.Provide(network);
            engine.CreateObject("ADManager")->AddComponent<ADManager>();
        }
        bus = engine.CreateObject("Bus");
        body = bus->AddComponent<cl::Rigidbody>();
        busCollider = bus->AddComponent<cl::BoxCollider>();
        plaza = bus->AddComponent<ToolPlazaController>();

        cl::GameObject* canvas = engine.CreateObject("Canvas");
        tollPanel = Hidden("Toolpanel", canvas);
        // BetaVersion starts shown while the other three panels start hidden. Held and Settled
        // rely on this: a held bus swaps the toll panel in for it, and settling swaps them back.
        beta = engine.CreateObject("BetaVersion", canvas);
        fuelButton = Hidden("FuelBtn", canvas);
        noCoins = Hidden("nocoins", canvas);
        plaza->Toolpanel = tollPanel;
        plaza->BetaVersion = beta;
        plaza->FuelBtn = fuelButton;
        plaza->nocoins = noCoins;

        tollStop = Tagged("TollStop", "ToolStop");
        // The controller looks for the barrier as an Animator on the stop's first child. It starts
        // disabled, so finding it enabled later means the toll was opened.
        barrier = engine.CreateObject("Barrier", tollStop)->AddComponent<cl::Animator>();
        barrier->SetEnabled(false);
        fuelStop = Tagged("FuelStop", "FuelStop");
        lane = Tagged("TollLane", "TrafficTollLane");
        // The blocker is a child with its own collider, separate from the lane's trigger. It
        // starts disabled so that entering the lane has something to switch on.
        laneBlock = engine.CreateObject("LaneBlock", lane)->AddComponent<cl::BoxCollider>();
        laneBlock->SetEnabled(false);
        gate = Tagged("Gate", "openGate");
        // The order of creation matters: the first child is expected as Gate1 and the second as
        // Gate2.
        leaf1 = engine.CreateObject("LeafLeft", gate)->AddComponent<cl::Animator>();
        leaf2 = engine.CreateObject("LeafRight", gate)->AddComponent<cl::Animator>();

        auto* gameplay = engine.CreateObject("Gameplay")->AddComponent<Gameplay>();
        // Each of the four lists gets one object, so index 0 exists in all of them.
        for (auto* list : {&gameplay->Level, &gameplay->PickStation, &gameplay->dropStation, &gameplay->position})
            list->push_back(engine.CreateObject("LevelPart"));
    }

    cl::GameObject* Hidden(const std::string& name, cl::GameObject* parent) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
    cl::GameObject* Tagged(const std::string& name, const std::string& tag) {
        cl::GameObject* o = engine.CreateObject(name);
        o->tag = tag;
        Volume(o);
        return o;
    }
    // Sends the event straight to the engine, with no physics step and no movement. The volume's
    // collider is only looked up, so the event can be sent even after the controller has disabled
    // it.
    void Enter(cl::GameObject* volume) {
        engine.DispatchTriggerEnter(*busCollider, *volume->GetComponent<cl::BoxCollider>());
    }
    void Exit(cl::GameObject* volume) {
        engine.DispatchTriggerExit(*busCollider, *volume->GetComponent<cl::BoxCollider>());
    }
    // Held and Settled are not opposites. In a fresh scene both are false: the bus is free and the
    // toll panel hidden, but the barrier is still disabled. Tests that tell paid from unpaid
    // therefore check both.
    bool Held() const { return body->isKinematic && tollPanel->activeSelf() && !beta->activeSelf(); }
    bool Settled() const {
        return barrier->enabled() && !body->isKinematic && !tollPanel->activeSelf() && beta->activeSelf();
    }
};

struct TollPlazaTest : coachline::testing::RoadStopTest<PlazaScene> {
    void SetUp() override {
        RoadStopTest::SetUp();
        Fresh();
    }
    // A new store, statics and scene, after the scene's first frame.
    void Fresh(bool withAds = false) {
        FreshScene(withAds);
        // The first frame clears reward flags left from before. Running it here lets a test set a
        // flag afterwards and have it acted on.
        Frames(1);
    }
    // Calls the method by its name, so a name the controller does not answer to fails the test.
    // The assertion returns from this helper only; the rest of the test still runs.
    void Call(const char* operation) { ASSERT_TRUE(cl::CallMethod(*scene->plaza, operation)); }
    int Coins() const { return progress->GetInt("coins"); }
};

TEST_F(TollPlazaTest, TollStopHoldsTheBusUntilTheTollIsSettled) {
    scene->Enter(scene->tollStop);
    EXPECT_TRUE(scene->Held());
    EXPECT_EQ(scene->plaza->Sound.get(), scene->tollStop);
    EXPECT_FALSE(scene->tollStop->GetComponent<cl::BoxCollider>()->enabled()) << "the stop fires once while held";
    EXPECT_FALSE(scene->barrier->enabled());
    // Frames alone must not release the bus; it stays held until something settles the toll.
    Frames(30);
    EXPECT_TRUE(scene->Held());

    // Leaving arms the stop again by enabling the collider that entering had disabled.
    scene->Exit(scene->tollStop);
    EXPECT_TRUE(scene->tollStop->GetComponent<cl::BoxCollider>()->enabled());
}

TEST_F(TollPlazaTest, PayingTheTollInCoins) {
    // The toll is 500 coins. Exactly 500 pays and leaves 0, 12000 leaves 11500, while 499 and a
    // negative balance are refused and left as they were.
    const struct {
        int coins;
        bool paid;
        int coinsAfter;
    } cases[] = {{500, true, 0}, {12000, true, 11500}, {499, false, 499}, {-50, false, -50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        Fresh();
        progress->SetInt("coins", c.coins);
        scene->Enter(scene->tollStop);
        // The ledger is compared by difference, whatever it held before. A paid toll must add 500,
        // as 12000 - 11500, and a refused one 0.
        const int ledgerBefore = coachline::LevelLedger::tolls;
        Call("ToolplazaCoins");
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(coachline::LevelLedger::tolls - ledgerBefore, c.coins - c.coinsAfter) << "the summary's tolls";
        EXPECT_EQ(scene->Settled(), c.paid);
        EXPECT_EQ(scene->Held(), !c.paid);
        EXPECT_EQ(scene->noCoins->activeSelf(), !c.paid);
    }
}

TEST_F(TollPlazaTest, PayingWithoutABarrierToOpenTakesNoCoins) {
    progress->SetInt("coins", 1000);
    // First case: the bus is at no stop, so there is no barrier to look for.
    Call("ToolplazaCoins");
    EXPECT_TRUE(log.Contains("the bus has entered no toll stop"));

    // Second case: the stop exists but its barrier child is gone. The frame runs before the bus
    // enters, so the stop is met without it. The payment must fail before any coins are taken, and
    // the bus stays held.
    scene->engine.Destroy(&scene->barrier->gameObject());
    Frames(1);
    scene->Enter(scene->tollStop);
    Call("ToolplazaCoins");
    EXPECT_TRUE(log.Contains("has no barrier (an Animator on its first child)"));
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(coachline::LevelLedger::tolls, 0);
    EXPECT_TRUE(scene->body->isKinematic);
    EXPECT_TRUE(scene->tollPanel->activeSelf());
}

TEST_F(TollPlazaTest, TollVideoOpensTheBarrierOnlyWhenFinished) {
    const struct {
        Script result;
        bool opens;
    } cases[] = {
        {Script::Finished, true}, {Script::Skipped, false}, {Script::Failed, false}, {Script::Unavailable, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        Fresh(true);
        progress->SetInt("coins", 800);
        scene->Enter(scene->tollStop);
        // The result is scripted before the button is pressed, because it applies to the next
        // video asked for.
        scene->network->ScriptNext(c.result);
        Call("WatchVedio");
        Frames(2);
        EXPECT_EQ(scene->Settled(), c.opens);
        EXPECT_EQ(scene->Held(), !c.opens);
        // The video replaces the payment, so the 800 coins stay whether the barrier opens or not.
        EXPECT_EQ(Coins(), 800);
        EXPECT_FALSE(ToolPlazaController::ToolAd);
        EXPECT_FALSE(MainMenu::ShowAd) << "the menu pays nothing later for this video";
        EXPECT_FALSE(Gameplay::full);
    }
}

TEST_F(TollPlazaTest, TollVideoAfterAnUnfinishedFuelVideoStillOpensTheBarrier) {
    Fresh(true);
    // A skipped fuel video leaves justfuel set. If the toll button did not clear it, the next
    // finished video would still be marked as one for fuel.
    scene->network->ScriptNext(Script::Skipped);
    Call("WatchVedioFuel");
    Frames(1);
    ASSERT_TRUE(ToolPlazaController::justfuel);

    // A level of 30 is neither empty nor full, so a fill to 100 by mistake would show.
    fuelbar::health = 30.0f;
    scene->Enter(scene->tollStop);
    Call("WatchVedio");
    EXPECT_FALSE(ToolPlazaController::justfuel);
    Frames(1);
    EXPECT_TRUE(scene->Settled());
    EXPECT_FALSE(Gameplay::full);
    EXPECT_FLOAT_EQ(fuelbar::health, 30.0f);
    EXPECT_FALSE(ToolPlazaController::FuelAd || ToolPlazaController::ToolAd || MainMenu::ShowAd);
}

TEST_F(TollPlazaTest, FuelVideoButtonMarksTheNextVideoForFuelOnlyWithAManager) {
    // justfuel is cleared only when the video finishes and the tank is filled, from 12 to 100. A
    // skipped or unready video leaves it set, and without a manager the button never sets it.
    const struct {
        const char* name;
        bool ads;
        Script result;
        bool justfuel;
        bool filled;
    } cases[] = {
        {"finished", true, Script::Finished, false, true},
        {"not ready", true, Script::Unavailable, true, false},
        {"skipped", true, Script::Skipped, true, false},
        {"no ad manager", false, Script::Finished, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.ads);
        if (scene->network) scene->network->ScriptNext(c.result);
        fuelbar::health = 12.0f;
        Call("WatchVedioFuel");
        Frames(1);
        EXPECT_EQ(ToolPlazaController::justfuel, c.justfuel);
        EXPECT_EQ(Gameplay::full, c.filled);
        EXPECT_FLOAT_EQ(fuelbar::health, c.filled ? 100.0f : 12.0f);
        EXPECT_FALSE(ToolPlazaController::FuelAd || MainMenu::ShowAd);
    }
}

TEST_F(TollPlazaTest, TollVideoButtonWithoutAManagerChangesNothing) {
    // Set by hand to show that the button leaves the flag alone when there is no manager; with
    // one, the same button clears it.
    ToolPlazaController::justfuel = true;
    scene->Enter(scene->tollStop);
    Call("WatchVedio");
    Frames(1);
    EXPECT_TRUE(ToolPlazaController::justfuel);
    EXPECT_TRUE(scene->Held());
}

TEST_F(TollPlazaTest, FirstFrameDropsRewardsLeftFromAnotherScene) {
    // Built by hand because Fresh would run the first frame, and here the flags must be set before
    // it. The old scene goes before the statics are reset.
    scene.reset();
    coachline::ResetStatics();
    scene = std::make_unique<PlazaScene>(log, *progress, false);
    scene->Enter(scene->tollStop);
    ToolPlazaController::ToolAd = ToolPlazaController::FuelAd = ToolPlazaController::justfuel = true;
    Frames(1);
    EXPECT_FALSE(ToolPlazaController::ToolAd || ToolPlazaController::FuelAd || ToolPlazaController::justfuel);
    EXPECT_TRUE(scene->Held());
    EXPECT_FALSE(Gameplay::full);
}

TEST_F(TollPlazaTest, RewardWithNothingToApplyToIsLoggedAndDropped) {
    // The first frame already ran in SetUp, so these flags are acted on, not dropped as leftovers.
    // The bus has entered no stop, so the reward can only be logged and cleared, not kept for a
    // later toll.
    ToolPlazaController::ToolAd = MainMenu::ShowAd = true;
    Frames(1);
    EXPECT_TRUE(log.Contains("cannot open the toll for the finished video"));
    EXPECT_FALSE(ToolPlazaController::ToolAd || MainMenu::ShowAd);
    EXPECT_FALSE(scene->barrier->enabled());
    EXPECT_FALSE(scene->tollPanel->activeSelf());
}

TEST_F(TollPlazaTest, FuelStopShowsTheFuelButtonWhileTheBusIsInside) {
    scene->Enter(scene->fuelStop);
    EXPECT_TRUE(scene->fuelButton->activeSelf());
    EXPECT_EQ(scene->plaza->Sound.get(), scene->fuelStop);
    EXPECT_FALSE(scene->body->isKinematic);

    // Disabled by the test itself, so the last check shows that leaving turns the collider on
    // again.
    scene->fuelStop->GetComponent<cl::BoxCollider>()->SetEnabled(false);
    scene->Exit(scene->fuelStop);
    EXPECT_FALSE(scene->fuelButton->activeSelf());
    EXPECT_TRUE(scene->fuelStop->GetComponent<cl::BoxCollider>()->enabled());
}

TEST_F(TollPlazaTest, TollLaneBlocksWhileTheBusIsInside) {
    scene->Enter(scene->lane);
    EXPECT_TRUE(scene->laneBlock->enabled());
    scene->Exit(scene->lane);
    EXPECT_FALSE(scene->laneBlock->enabled());
}

TEST_F(TollPlazaTest, GateOpensWhileTheBusIsInsideAndClosesAfter) {
    scene->Enter(scene->gate);
    EXPECT_EQ(scene->plaza->Gate1.get(), scene->leaf1);
    EXPECT_EQ(scene->plaza->Gate2.get(), scene->leaf2);
    // The two parameters are set as a pair: opening must also clear closegate, and closing must
    // clear opengate, on both leaves.
    for (cl::Animator* leaf : {scene->leaf1, scene->leaf2}) {
        EXPECT_TRUE(leaf->GetBool("opengate"));
        EXPECT_FALSE(leaf->GetBool("closegate"));
    }
    scene->Exit(scene->gate);
    for (cl::Animator* leaf : {scene->leaf1, scene->leaf2}) {
        EXPECT_FALSE(leaf->GetBool("opengate"));
        EXPECT_TRUE(leaf->GetBool("closegate"));
    }
}

TEST_F(TollPlazaTest, VolumesMissingTheirPartsAreLoggedAndLeftAlone) {
    // With one leaf gone, the gate is refused as a whole: Gate1 stays empty and the remaining leaf
    // is not opened. The lane still has its own trigger collider, yet it is reported, so that one
    // does not count as the blocker.
    scene->engine.Destroy(&scene->leaf2->gameObject());
    scene->engine.Destroy(&scene->laneBlock->gameObject());
    Frames(1);
    scene->Enter(scene->gate);
    scene->Enter(scene->lane);
    EXPECT_TRUE(log.Contains("needs an Animator on each of its first two children"));
    EXPECT_TRUE(log.Contains("has no BoxCollider to enable"));
    EXPECT_FALSE(scene->plaza->Gate1);
    EXPECT_FALSE(scene->leaf1->GetBool("opengate"));
}

TEST_F(TollPlazaTest, OtherTagsAreIgnored) {
    // Tags must match exactly: a different case or a trailing space is another tag. One scene
    // serves all four, since each must leave it unchanged.
    for (const char* tag : {"Untagged", "toolstop", "FuelStop ", "red"}) {
        SCOPED_TRACE(tag);
        scene->tollStop->tag = tag;
        scene->Enter(scene->tollStop);
        EXPECT_FALSE(scene->body->isKinematic);
        EXPECT_FALSE(scene->tollPanel->activeSelf());
        EXPECT_FALSE(scene->fuelButton->activeSelf());
        EXPECT_FALSE(scene->plaza->Sound);
    }
}

}  // namespace
