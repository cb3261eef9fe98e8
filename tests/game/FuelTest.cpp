/*
 * Builds a small level scene around the fuel tank and checks how it drains, refills and drives the
 * panel and its needle. A test writes the store first, then runs a frame so the scene starts from
 * it, and afterwards reads the static tank level, the saved value and the panel's state. The tank
 * and the refill requests are statics shared by the gauge, the level controller and the needle, so
 * they outlive a scene. A purchase changes the tank at once, but the panel closes later, in a
 * frame where the needle has reached the mark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "roadstops/dummyfuelbar.hpp"
#include "roadstops/fuelbar.hpp"

#include "RoadStopTest.hpp"

namespace {

using coachline::ADManager;
using coachline::dummyfuelbar;
using coachline::fuelbar;
using coachline::Gameplay;
using coachline::MainMenu;
using coachline::ToolPlazaController;

// One frame at 60 frames a second, which is also the length of one drain tick.
constexpr float kFrame = 1.0f / 60.0f;

// Which pieces a scene gets; a test leaves one out to see the content error handled.
struct Parts {
    // Brings in the ad network, its manager and the bus's plaza controller together; without it
    // `plaza` stays null.
    bool ads = false;
    bool gaugeImage = true;
    bool busBody = true;
    // Leaves out just the needle's image: the object is still made, so NeedleAngle() works either
    // way.
    bool needle = true;
    bool gameplay = true;
};

// The part of the level scene the fuel touches: gauge, panel with needle, bus and controls.
struct FuelScene {
    // The engine owns the objects behind the raw pointers below, so those pointers are good only
    // while this scene lives.
    cl::Engine engine;
    std::shared_ptr<cl::LocalAdNetwork> network;
    cl::GameObject *bus = nullptr, *controls = nullptr, *map = nullptr, *fuelButton = nullptr;
    cl::GameObject *noCoins = nullptr, *panel = nullptr, *needle = nullptr, *gauge = nullptr;
    cl::Rigidbody* body = nullptr;
    cl::Image* gaugeImage = nullptr;
    Gameplay* gameplay = nullptr;
    ToolPlazaController* plaza = nullptr;

    // The log and the store are handed to the engine by address, so both must outlive the scene.
    // That also lets NextLevel() build a second scene over the same saved values.
    FuelScene(cl::Log& log, cl::ProgressStore& progress, const Parts& parts) {
        engine.SetLog(&log);
        engine.SetStore(&progress);
        if (parts.ads) {
            // The network is provided before the manager is created, so it is there when the
            // manager comes up.
            network = std::make_shared<cl::LocalAdNetwork>(log);
            engine.Provide(network);
            engine.CreateObject("ADManager")->AddComponent<ADManager>();
        }
        bus = engine.CreateObject("Bus");
        if (parts.busBody) body = bus->AddComponent<cl::Rigidbody>();
        if (parts.ads) plaza = bus->AddComponent<ToolPlazaController>();

        cl::GameObject* canvas = engine.CreateObject("Canvas");
        controls = engine.CreateObject("ControlsCanvas", canvas);
        map = engine.CreateObject("Map");
        fuelButton = Hidden("FuelBtn", canvas);
        noCoins = Hidden("nocoins", canvas);
        gauge = engine.CreateObject("FuelGauge", canvas);
        if (parts.gaugeImage) gaugeImage = gauge->AddComponent<cl::Image>();
        gauge->AddComponent<fuelbar>();
        panel = Hidden("Fuelpanel", canvas);
        needle = engine.CreateObject("Needle", panel);
        // Null when the part is left out. The same pointer goes to the panel's script and to the
        // controller, so both see the same missing needle.
        cl::Image* needleImage = parts.needle ? needle->AddComponent<cl::Image>() : nullptr;
        panel->AddComponent<dummyfuelbar>()->healthBar = needleImage;
        // `gameplay` stays null from here on, so such a scene must not be used with Call().
        if (!parts.gameplay) return;

        cl::GameObject* start = engine.CreateObject("Start0");
        gameplay = engine.CreateObject("Gameplay")->AddComponent<Gameplay>();
        // One entry in each list, and one start position below, so level 0 is the only index in
        // range.
        for (auto* list : {&gameplay->Level, &gameplay->PickStation, &gameplay->dropStation})
            list->push_back(engine.CreateObject("LevelPart"));
        gameplay->position = {start};
        gameplay->Bus = bus;
        gameplay->ControlsCanvas = controls;
        gameplay->Map = map;
        gameplay->Fuelpanel = panel;
        gameplay->FuelBtn = fuelButton;
        gameplay->nocoins = noCoins;
        gameplay->healthBar = needleImage;
    }

    cl::GameObject* Hidden(const std::string& name, cl::GameObject* parent) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
    // Degrees about z. The tests compare it with marks up to 180 and slightly past, so they rely
    // on the reading not wrapping to a negative angle there.
    float NeedleAngle() const { return needle->transform().eulerAngles().z; }
    // Reads the panel's own flag, not whether the canvas above it is active.
    bool PanelOpen() const { return panel->activeSelf(); }
};

struct FuelTest : coachline::testing::RoadStopTest<FuelScene> {
    void SetUp() override {
        RoadStopTest::SetUp();
        Fresh();
    }
    void Fresh(const Parts& parts = {}) { FreshScene(parts); }
    // The next level over the same store and statics, as a scene load would make it.
    void NextLevel() {
        // The old scene is torn down before the new one is built. Assignment alone would construct
        // the new scene first, and two sets of components would share the statics for a moment.
        scene.reset();
        scene = std::make_unique<FuelScene>(log, *progress, Parts{});
    }
    // A level whose tank was saved at `fuel`, after its first frame.
    void StartWithSaved(float fuel, const Parts& parts = {}) {
        Fresh(parts);
        // Marks the very first level as already played; without it the start would fill the tank
        // and overwrite the saved value.
        progress->SetInt("FuelOnce", 1);
        progress->SetFloat("fuelValue", fuel);
        // This frame already drains one tick when the tank holds 5 or more, so 80 reads 79.991
        // afterwards. Tests that need an exact level write `fuelbar::health` again.
        Frames(1);
    }
    // A failed ASSERT leaves this helper but not the calling test, which carries on with its next
    // line.
    void Call(const char* operation) { ASSERT_TRUE(cl::CallMethod(*scene->gameplay, operation)); }
    // Runs frames until the panel closes; the needle's angle at the start of the closing frame.
    float AngleWhenPanelCloses(int maxFrames = 400) {
        float last = scene->NeedleAngle();
        for (int i = 0; i < maxFrames && scene->PanelOpen(); ++i) {
            // Read before the frame runs, because closing the panel turns the needle back to zero
            // and the final angle would be lost.
            last = scene->NeedleAngle();
            Frames(1);
        }
        EXPECT_FALSE(scene->PanelOpen()) << "the panel never closed";
        return last;
    }
};

TEST_F(FuelTest, FirstLevelEverStartsFullAndSavesTheFullTank) {
    Frames(1);
    EXPECT_EQ(progress->GetInt("FuelOnce"), 1);
    // The full tank is saved before the first tick drains it: the store keeps 100 while the live
    // level is already 99.991.
    EXPECT_FLOAT_EQ(fuelbar::health, 100.0f - fuelbar::kDrainPerTick);
    EXPECT_FLOAT_EQ(progress->GetFloat("fuelValue"), 100.0f);

    // Left without a pause or the drop-off: the next level still starts full.
    Frames(500);
    // The 500 frames used up about 4.5 units, but nothing wrote them to the store, so the new
    // scene reads 100 again.
    NextLevel();
    Frames(1);
    EXPECT_FLOAT_EQ(fuelbar::health, 100.0f - fuelbar::kDrainPerTick);
}

TEST_F(FuelTest, LaterLevelsStartFromTheSavedTank) {
    struct Case {
        const char* name;
        bool saved;
        float fuel;
    };
    // Above full is capped: 140 gives a gauge fraction of 1, not 1.4. A missing key counts as an
    // empty tank.
    const Case cases[] = {{"saved", true, 37.5f}, {"saved above full", true, 140.0f}, {"never saved", false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        progress->SetInt("FuelOnce", 1);
        if (c.saved) progress->SetFloat("fuelValue", c.fuel);
        Frames(1);
        EXPECT_EQ(progress->HasKey("fuelValue"), c.saved) << "the start writes nothing";
        // The fraction is taken before the frame's drain: 37.5 gives exactly 0.375, although the
        // tank has already lost a tick by now.
        EXPECT_FLOAT_EQ(fuelbar::Gethealth, std::min(c.fuel / 100.0f, 1.0f));
        EXPECT_FLOAT_EQ(scene->gaugeImage->fillAmount, fuelbar::Gethealth);
        EXPECT_EQ(scene->PanelOpen(), !c.saved) << "an empty tank opens the panel on the first frame";
    }
    // Looks at the last case of the loop, the tank that was never saved.
    EXPECT_FLOAT_EQ(fuelbar::health, 0.0f) << "an empty tank does not drain below zero";
}

TEST_F(FuelTest, DrainFollowsRealTimeWhateverTheFrameRateOrTimeScale) {
    struct Case {
        float timeScale;
        float frameSeconds;
    };
    // Covers frames shorter than a tick (1/120 s), equal to it and longer: a 0.25 s frame has to
    // make up 15 ticks at once. Slowed and stopped game time must not change the result.
    const Case cases[] = {{1.0f, 1.0f / 30.0f}, {1.0f, kFrame}, {1.0f, 1.0f / 120.0f},
                          {0.1f, kFrame},       {0.0f, kFrame}, {1.0f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        SCOPED_TRACE(c.frameSeconds);
        StartWithSaved(80.0f);
        scene->engine.SetTimeScale(c.timeScale);
        const float before = fuelbar::health;
        // Rounded, since the float division can land just under a whole number and a plain cast
        // would then drop a frame.
        const int frames = static_cast<int>(std::lround(5.0f / c.frameSeconds));
        for (int i = 0; i < frames; ++i) scene->engine.Frame(c.frameSeconds);
        // Five seconds are 300 ticks of a sixtieth.
        EXPECT_NEAR(before - fuelbar::health, 300 * fuelbar::kDrainPerTick, 1e-3);
    }
}

TEST_F(FuelTest, AFullTankLastsTheSameRealTimeAtThirtySixtyAndAHundredTwentyFramesASecond) {
    for (const float rate : {30.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE(rate);
        StartWithSaved(100.0f);
        int frames = 0;
        // The cap ends the loop if the panel never opens. The longest run, at 120 frames a second,
        // needs about 21,100 frames.
        while (!scene->PanelOpen() && frames < 100000) {
            scene->engine.Frame(1.0f / rate);
            ++frames;
        }
        // 95 units at 0.009 a sixtieth of a second: about 176 seconds.
        EXPECT_NEAR(frames / rate, 95.0f / fuelbar::kDrainPerTick / 60.0f, 0.1f);
    }
}

TEST_F(FuelTest, ATankOfExactlyFiveDrainsOnceMoreThenOpensThePanel) {
    StartWithSaved(5.0f);
    // The low limit is strictly below 5: a tank of exactly 5 still drains, to 4.991, and the panel
    // stays shut until the next frame sees that value.
    EXPECT_FLOAT_EQ(fuelbar::health, 4.991f);
    EXPECT_FALSE(scene->PanelOpen());

    // Hidden in the scene, so it is shown first; otherwise the check that opening the panel hides
    // it would prove nothing.
    scene->fuelButton->SetActive(true);
    Frames(1);
    EXPECT_TRUE(scene->PanelOpen());
    EXPECT_TRUE(scene->body->isKinematic);
    EXPECT_FALSE(scene->controls->activeSelf());
    EXPECT_FALSE(scene->map->activeSelf());
    EXPECT_FALSE(scene->fuelButton->activeSelf());
    Frames(5);
    EXPECT_FLOAT_EQ(fuelbar::health, 4.991f) << "no drain while the tank is that low";
}

TEST_F(FuelTest, ClosingALowTankPanelReopensItOnTheNextFrame) {
    StartWithSaved(2.0f);
    ASSERT_TRUE(scene->PanelOpen());
    // Closing gives the bus and controls back but adds no fuel, so the tank is still under 5 and
    // the next frame opens the panel again.
    Call("FuelPanelClose");
    EXPECT_FALSE(scene->PanelOpen());
    EXPECT_FALSE(scene->body->isKinematic);
    EXPECT_TRUE(scene->controls->activeSelf());
    EXPECT_TRUE(scene->map->activeSelf());
    Frames(1);
    EXPECT_TRUE(scene->PanelOpen());
    EXPECT_TRUE(scene->body->isKinematic);
}

TEST_F(FuelTest, BuyingFuel) {
    struct Case {
        const char* command;
        float fuel;
        int coins;
        float fuelAfter;
        int coinsAfter;
        // Points at the request flag the purchase should raise.
        bool* needle;  // null: refused
    };
    bool* const needles[] = {&Gameplay::full, &Gameplay::half, &Gameplay::quarter};
    // The pairs sit on either side of a limit. Fuel100 adds 25 below 70, so 69.9 becomes 94.9, but
    // from 70 up it fills the tank and asks for the full mark. Fuel300 adds 50 below 45 and fills
    // from 45 up. Prices are 100, 300 and 500 coins; one coin short is refused, and so is a
    // negative balance.
    const Case cases[] = {
        {"Fuel100", 70.0f, 100, 100.0f, 0, &Gameplay::full}, {"Fuel100", 69.9f, 1000, 94.9f, 900, &Gameplay::quarter},
        {"Fuel300", 44.9f, 300, 94.9f, 0, &Gameplay::half},  {"Fuel300", 45.0f, 1000, 100.0f, 700, &Gameplay::full},
        {"Fuel500", 0.5f, 500, 100.0f, 0, &Gameplay::full},  {"Fuel100", 50.0f, 99, 50.0f, 99, nullptr},
        {"Fuel300", 10.0f, 299, 10.0f, 299, nullptr},        {"Fuel500", 10.0f, -20, 10.0f, -20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " at " + std::to_string(c.fuel) + " with " + std::to_string(c.coins));
        StartWithSaved(60.0f);
        Call("FuelPanelActive");
        // Set after the scene's first frame, and no frame runs before the checks, so no drain
        // blurs the exact amounts.
        fuelbar::health = c.fuel;
        progress->SetInt("coins", c.coins);
        // The ledger is a static that carries over from case to case, so the difference is
        // compared, not the total.
        const int ledgerBefore = coachline::LevelLedger::fuel;

        Call(c.command);
        EXPECT_FLOAT_EQ(fuelbar::health, c.fuelAfter);
        EXPECT_EQ(progress->GetInt("coins"), c.coinsAfter);
        EXPECT_EQ(coachline::LevelLedger::fuel - ledgerBefore, c.coins - c.coinsAfter) << "the summary's fuel";
        // Exactly the expected flag is up; with null no address matches, so a refusal must leave
        // all three down.
        for (bool* n : needles) EXPECT_EQ(*n, n == c.needle);
        EXPECT_EQ(scene->noCoins->activeSelf(), c.needle == nullptr);
        EXPECT_TRUE(scene->PanelOpen()) << "the panel waits for the needle";
    }
}

TEST_F(FuelTest, NeedleStartsAtTheBandOfTheGauge) {
    // A band includes its upper edge: 0.25 still gives 17 degrees, and the next float above it
    // gives 50. std::nextafter picks that neighbour, leaving no gap in which a wrong comparison
    // could hide.
    const struct {
        float fraction;
        float degrees;
    } cases[] = {
        {0.0f, 17.0f},
        {0.25f, 17.0f},
        {std::nextafter(0.25f, 1.0f), 50.0f},
        {0.5f, 50.0f},
        {0.75f, 105.0f},
        {std::nextafter(0.75f, 1.0f), 140.0f},
        {0.9f, 140.0f},  // the float nearest 0.9 is just below it
        {std::nextafter(0.9f, 1.0f), 170.0f},
        {1.0f, 170.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(dummyfuelbar::StartAngle(c.fraction), c.degrees) << c.fraction;
}

TEST_F(FuelTest, NeedleTurnsToTheRefillsMarkThenClosesThePanel) {
    struct Case {
        float fuel;
        const char* command;
        float startDegrees;
        float mark;
    };
    // The mark belongs to the request raised, not to the button: Fuel100 turns the needle to 180
    // from a tank of 70, where it fills up, but to 55 from a tank of 20.
    const Case cases[] = {
        {70.0f, "Fuel100", 105.0f, 180.0f},
        {44.9f, "Fuel300", 50.0f, 100.0f},
        {20.0f, "Fuel100", 17.0f, 55.0f},
        {90.0f, "Fuel500", 140.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " at " + std::to_string(c.fuel));
        StartWithSaved(c.fuel);
        progress->SetInt("coins", 10000);
        Call("FuelPanelActive");
        EXPECT_NEAR(scene->NeedleAngle(), c.startDegrees, 1e-3);
        // Undoes the first frame's drain. At 69.991 Fuel100 would fall under the limit of 70 and
        // ask for the 55 degree mark instead of 180.
        fuelbar::health = c.fuel;
        Call(c.command);

        const float last = AngleWhenPanelCloses();
        EXPECT_GE(last, c.mark);
        // The needle moves in fixed steps and the panel closes once it is at or past the mark, so
        // it overshoots by less than one step.
        EXPECT_LT(last, c.mark + dummyfuelbar::kTurnPerFrame);
        EXPECT_FALSE(Gameplay::full || Gameplay::half || Gameplay::quarter);
        EXPECT_NEAR(scene->NeedleAngle(), 0.0f, 1e-4) << "closing resets the needle";
        EXPECT_FALSE(scene->body->isKinematic);
        EXPECT_TRUE(scene->controls->activeSelf());
        EXPECT_TRUE(scene->map->activeSelf());
    }
}

TEST_F(FuelTest, PastMarkPanelClosesOnTheVeryNextFrame) {
    StartWithSaved(60.0f);
    progress->SetInt("coins", 100);
    Call("FuelPanelActive");
    // A tank near 60 starts the needle at 105 degrees, already past the 55 of a quarter refill, so
    // there is nothing left to turn.
    EXPECT_NEAR(scene->NeedleAngle(), 105.0f, 1e-3);
    fuelbar::health = 60.0f;
    Call("Fuel100");
    EXPECT_TRUE(Gameplay::quarter);
    Frames(1);
    EXPECT_FALSE(scene->PanelOpen());
    EXPECT_FALSE(Gameplay::quarter);
    // The tank drains in the closing frame too: 60 plus 25, less one tick, is 84.991.
    EXPECT_FLOAT_EQ(fuelbar::health, 85.0f - fuelbar::kDrainPerTick);
}

TEST_F(FuelTest, RefillRaisedWhileThePanelIsClosedWaitsForItToOpen) {
    StartWithSaved(90.0f);
    Call("AddFuel500fromvedio");
    Frames(30);
    // The needle's script sits on the hidden panel and gets no updates there, so the request stays
    // raised.
    EXPECT_TRUE(Gameplay::full) << "nothing turns the needle while the panel is closed";
    EXPECT_FALSE(scene->PanelOpen());

    Call("FuelPanelActive");
    // Thirty frames took about 0.3 units off the full tank, which leaves it in the top band,
    // starting at 170 degrees.
    EXPECT_NEAR(scene->NeedleAngle(), 170.0f, 1e-3);
    const float last = AngleWhenPanelCloses();
    EXPECT_GE(last, 180.0f);
    EXPECT_FALSE(Gameplay::full);
}

TEST_F(FuelTest, FirstMarkReachedClosesThePanelAndTheOtherRequestStays) {
    StartWithSaved(60.0f);
    Call("FuelPanelActive");
    // Both requests are raised by hand. The needle starts at 105, past the quarter mark of 55 but
    // short of 180, so the quarter request closes the panel and clears just its own flag.
    Gameplay::full = true;
    Gameplay::quarter = true;
    Frames(1);
    EXPECT_FALSE(scene->PanelOpen());
    EXPECT_FALSE(Gameplay::quarter);
    EXPECT_TRUE(Gameplay::full);
}

TEST_F(FuelTest, FinishedFuelVideoFillsTheTankAndClosesThePanel) {
    StartWithSaved(3.0f, {.ads = true});
    ASSERT_TRUE(scene->PanelOpen());
    // Too few coins for any refill, so a full tank can come only from the video; the balance must
    // also stay untouched.
    progress->SetInt("coins", 40);
    ASSERT_TRUE(cl::CallMethod(*scene->plaza, "WatchVedioFuel"));
    EXPECT_TRUE(ToolPlazaController::justfuel);

    Frames(1);
    // The reward is paid before the same frame's drain, so one tick is already gone.
    EXPECT_FLOAT_EQ(fuelbar::health, 100.0f - fuelbar::kDrainPerTick);
    EXPECT_FALSE(ToolPlazaController::FuelAd || ToolPlazaController::ToolAd);
    EXPECT_FALSE(ToolPlazaController::justfuel);
    EXPECT_FALSE(MainMenu::ShowAd);
    EXPECT_EQ(progress->GetInt("coins"), 40);

    EXPECT_GE(AngleWhenPanelCloses(), 180.0f);
    EXPECT_FALSE(scene->body->isKinematic);
}

TEST_F(FuelTest, MissingBodyOrNeedleIsLoggedOnceAndTheTankStillWorks) {
    StartWithSaved(1.0f, {.busBody = false, .needle = false});
    Frames(20);
    EXPECT_TRUE(scene->PanelOpen()) << "the panel opens without the bus's body";
    int bodyLines = 0;
    // Adds one for a matching line and zero otherwise. The panel asks for the body while opening,
    // and 20 frames must not repeat the message.
    for (const auto& line : log.Lines()) bodyLines += line.find("no Rigidbody") != std::string::npos;
    EXPECT_EQ(bodyLines, 1);
    EXPECT_TRUE(log.Contains("has no healthBar needle"));

    progress->SetInt("coins", 500);
    Call("Fuel500");
    Frames(1);
    EXPECT_FALSE(scene->PanelOpen()) << "without a needle a refill closes the panel at once";
    EXPECT_FALSE(Gameplay::full);
}

TEST_F(FuelTest, GaugeWithoutAnImageOrARunningLevelSaysSo) {
    StartWithSaved(1.0f, {.gaugeImage = false, .gameplay = false});
    Frames(10);
    EXPECT_TRUE(log.Contains("has no Image to fill"));
    EXPECT_TRUE(log.Contains("no Gameplay is running"));
    // The gauge still works out its fraction without an image: 1 of 100 is 0.01. With no
    // controller running, the low tank opens no panel.
    EXPECT_FLOAT_EQ(fuelbar::Gethealth, 0.01f);
    EXPECT_FLOAT_EQ(fuelbar::health, 1.0f);
    EXPECT_FALSE(scene->PanelOpen());
}

}  // namespace
