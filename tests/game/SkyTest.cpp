/*
 * Runs the weather code frame by frame and times it: a sky controller that fades the skybox and
 * main light and switches the rain, the rain's stage ramp, a lightning loop, the flash's light and
 * a spinning object. Controller and ramp meet in the static flag Raingoingtostop, which tells the
 * ramp to step down, so SkyTest resets the statics between scenes. The Until helpers measure real
 * time while the weather runs on scaled time, so tests that change the time scale multiply the
 * measured wait by it. The flash tests wait in scaled time directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "atmosphere/Lightning.hpp"
#include "atmosphere/LightningFlash.hpp"
#include "atmosphere/Rotation.hpp"
#include "atmosphere/SkyController.hpp"
#include "atmosphere/rainSpeed.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/render/Render.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::Lightning;
using coachline::LightningFlash;
using coachline::MainMenu;
using coachline::rainSpeed;
using coachline::SkyController;

constexpr float kFrame = 1.0f / 60.0f;

// The sky material and main light, the two rain objects (the first with its four stages and
// rainSpeed), and the sky controller.
struct SkyScene {
    cl::Engine engine;
    cl::Material sky{"Sky"};
    cl::Light* sun = nullptr;
    std::array<cl::GameObject*, 2> rain{};
    std::array<cl::GameObject*, 4> stages{};
    rainSpeed* ramp = nullptr;
    SkyController* controller = nullptr;

    SkyScene(cl::Log& log, float speed) {
        engine.SetLog(&log);
        engine.renderSettings().skybox = &sky;
        sun = engine.CreateObject("Sun")->AddComponent<cl::Light>();
        for (std::size_t i = 0; i < rain.size(); ++i) {
            rain[i] = engine.CreateObject("Rain" + std::to_string(i));
            rain[i]->SetActive(false);
        }
        for (std::size_t i = 0; i < stages.size(); ++i)
            stages[i] = engine.CreateObject("Stage" + std::to_string(i), rain[0]);
        ramp = rain[0]->AddComponent<rainSpeed>();
        for (cl::GameObject* s : stages) ramp->Rain.push_back(s);
        controller = engine.CreateObject("Sky")->AddComponent<SkyController>();
        controller->lt = sun;
        controller->speed = speed;
        for (cl::GameObject* r : rain) controller->Rain.push_back(r);
    }
    // Not the opposite of Dry: with just one of the two rain objects shown, both are false.
    bool Raining() const { return rain[0]->activeSelf() && rain[1]->activeSelf(); }
    bool Dry() const { return !rain[0]->activeSelf() && !rain[1]->activeSelf(); }
    // The one stage shown, or -1 when not exactly one is.
    int Stage() const {
        // Reads each stage's own flag, not whether its parent is visible, so the stage can still
        // be checked after the rain object is hidden.
        int shown = -1;
        for (std::size_t i = 0; i < stages.size(); ++i)
            if (stages[i]->activeSelf()) {
                if (shown >= 0) return -1;
                shown = static_cast<int>(i);
            }
        return shown;
    }
    float Exposure() const { return sky.GetFloat("_Exposure"); }
};

struct SkyTest : ::testing::Test {
    cl::Log log;
    std::unique_ptr<SkyScene> scene;

    void SetUp() override {
        coachline::RegisterAllTypes();
        log.SetEcho(nullptr);
        Fresh(1.0f, 0);
    }
    void TearDown() override {
        scene.reset();
        coachline::ResetStatics();
    }
    void Fresh(float speed, int mode) {
        scene.reset();
        coachline::ResetStatics();
        // Set after the reset, so the reset cannot undo it.
        MainMenu::mode = mode;
        // Signalled searches the whole log, so a line left by an earlier scene would end its wait
        // at once.
        log.Clear();
        scene = std::make_unique<SkyScene>(log, speed);
        // This frame is part of the set-up: at speed 1 a test begins with the exposure already one
        // step down, at 8 - 1/60.
        Frames(1);
    }
    void Frames(int n, float realDelta = kFrame) {
        for (int i = 0; i < n; ++i) scene->engine.Frame(realDelta);
    }
    // Runs frames until `done` holds, at most `limit` seconds of real time; the real time it took.
    double Until(const std::function<bool()>& done, double limit, float realDelta = kFrame) {
        // The condition is tested before a frame runs, so one that already holds gives 0. The
        // clock is unscaled: at time scale 0.1 a wait of 5 s of game time returns about 50.
        const double from = scene->engine.time().unscaledTime;
        while (!done()) {
            const double spent = scene->engine.time().unscaledTime - from;
            if (spent > limit) {
                ADD_FAILURE() << "still waiting after " << spent << " s";
                return spent;
            }
            scene->engine.Frame(realDelta);
        }
        return scene->engine.time().unscaledTime - from;
    }
    bool AtBottom() const { return static_cast<double>(scene->controller->changeskyexp) <= 0.45; }
    bool Signalled() const { return log.Contains("Rain Stop1"); }
};

TEST_F(SkyTest, FirstFrameStartsBrightAndFalling) {
    scene->controller->Inc = true;
    // Raised before the new scene is built, to show that the flag does not carry over into it.
    SkyController::Raingoingtostop = true;
    Fresh(1.0f, 0);
    EXPECT_EQ(scene->controller->count, 0);
    EXPECT_FALSE(SkyController::Raingoingtostop);
    EXPECT_TRUE(scene->controller->Dec) << "8 is the top, so the first update turns to falling";
    EXPECT_FALSE(scene->controller->Inc);
    EXPECT_NEAR(scene->Exposure(), 8.0f - 1.0f / 60.0f, 1e-4f) << "Start, then the first falling step, in one frame";
    EXPECT_TRUE(scene->Dry());
}

TEST_F(SkyTest, FirstDarkeningTakesSpeedTimesSevenAndAHalfSeconds) {
    for (float speed : {1.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        Fresh(speed, 0);
        // The fall covers 8 - 0.45 = 7.55 units at 1 / speed units a second, so speed 10 takes
        // 75.5 s: a larger speed is slower. The frame already run in Fresh is not in the measured
        // time, which the tolerance absorbs.
        const double took = Until([&] { return AtBottom(); }, 7.55 * speed + 5.0);
        EXPECT_NEAR(took, 7.55 * speed, 0.04 * speed + kFrame);
        EXPECT_FLOAT_EQ(scene->Exposure(), scene->controller->changeskyexp);
    }
}

TEST_F(SkyTest, LightDimsOnlyBelowOneAndAHalfAndEndsJustBelowBlack) {
    // Set after the first frame, so finding it still near 0.9 at exposure 1.5 means that nothing
    // dimmed or rewrote it on the way down.
    scene->controller->r = 0.9f;
    Until([&] { return scene->controller->changeskyexp <= 1.5f; }, 10.0);
    EXPECT_NEAR(scene->controller->r, 0.9f, 1.0f / 60.0f);
    EXPECT_NEAR(scene->controller->g, 1.0f, 1.0f / 60.0f) << "r, g, b are not reset on the first frame";
    Until([&] { return AtBottom(); }, 10.0);
    Frames(1);
    // From 1.5 to 0.45 the light loses 1.05, one for one with the sky, so g ends near -0.05. The
    // light's colour stops at 0 all the same.
    EXPECT_NEAR(scene->controller->g, 1.0f - 1.05f, 0.04f);
    EXPECT_LT(scene->controller->g, 0.0f);
    EXPECT_EQ(scene->sun->color, (cl::Color32{0, 0, 0, 255}));
    const float held = scene->controller->changeskyexp;
    Frames(60);
    EXPECT_EQ(scene->controller->changeskyexp, held) << "the ramps stop for the night";
}

TEST_F(SkyTest, LargeStepsOvershootTheBounds) {
    Fresh(1.0f, 0);
    // Thirty steps of 0.25 take 8 - 1/60 down to 0.483, still above 0.45, and the 31st lands on
    // 0.233. The nine frames left give the rain time to start.
    Frames(40, 0.25f);  // the engine caps a frame at a third of a second
    EXPECT_NEAR(scene->controller->changeskyexp, 0.25f - kFrame, 1e-4f) << "from 0.48 one step of 0.25 lands below 0.45";
    EXPECT_TRUE(scene->Raining());
}

TEST_F(SkyTest, WholeDaySequenceWithRainInModeZero) {
    Until([&] { return AtBottom(); }, 8.0);
    Frames(1);
    const double rainFrom = scene->engine.time().time;
    EXPECT_TRUE(scene->Raining());
    EXPECT_EQ(scene->Stage(), 0);
    // One frame more than a second, so that the change due at 1 s has happened; the 120 after it
    // pass the 3 s mark in the same way.
    Frames(61);
    EXPECT_EQ(scene->Stage(), 1);
    Frames(120);
    EXPECT_EQ(scene->Stage(), 3) << "one stage a second up to the heaviest";

    Until([&] { return Signalled(); }, 60.0);
    EXPECT_NEAR(scene->engine.time().time - rainFrom, 47.5 + 3.0, 0.05)
        << "the stop signal 47.5 s in, then three one-second steps down";
    EXPECT_EQ(scene->Stage(), 0);
    EXPECT_TRUE(scene->ramp->juststop);
    // The rain ends 50 s after its stop signal, 97.5 s from its start. The three steps down have
    // used 3 s of that already, which leaves 47.
    EXPECT_NEAR(Until([&] { return scene->Dry(); }, 60.0), 50.0 - 3.0, 0.1);
    EXPECT_EQ(scene->controller->count, 1);
    EXPECT_TRUE(scene->controller->Inc);

    EXPECT_NEAR(Until([&] { return scene->controller->changeskyexp >= 8.0f; }, 10.0), 7.55, 0.05);
    EXPECT_GE(scene->controller->r, 1.0f);
    EXPECT_LT(scene->controller->r, 1.0f + 1.0f / 30.0f) << "the light rises back to full with the sky";
    EXPECT_EQ(scene->sun->color, (cl::Color32{255, 255, 255, 255}));

    // This second fall ends at 8 - 6.3 = 1.7 instead of 0.45. Steps of 1/60 are about 0.017, so
    // the sky comes to rest between 1.68 and 1.7.
    EXPECT_NEAR(Until([&] { return scene->Raining(); }, 10.0), 6.3, 0.05) << "falls to 1.7, where the day rain begins";
    const float overcast = scene->controller->changeskyexp;
    EXPECT_LE(overcast, 1.7f);
    EXPECT_GT(overcast, 1.68f);
    // Both waits run from the start of the day rain: count turns 2 at 45 s, and the rain ends at
    // 81.5 s, 36.5 s later.
    EXPECT_NEAR(Until([&] { return scene->controller->count == 2; }, 50.0), 45.0, 0.05);
    EXPECT_NEAR(Until([&] { return scene->Dry(); }, 50.0), 81.5 - 45.0, 0.05);
    EXPECT_EQ(scene->Stage(), 3) << "the day rain's stop signal does not step it down";
    Frames(600);
    EXPECT_EQ(scene->controller->count, 2);
    EXPECT_EQ(scene->controller->changeskyexp, overcast) << "phase 2 holds the overcast sky";
    EXPECT_TRUE(scene->Dry());
}

TEST_F(SkyTest, OtherModesRunTheSequenceWithoutRain) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Fresh(1.0f, mode);
        bool rained = false, signalled = false;
        // Returns false so that "watch() || condition" looks at the rain and the flag before each
        // frame without ending the wait. The results are latched because the flag can be lowered
        // again.
        const auto watch = [&] {
            rained = rained || !scene->Dry();
            signalled = signalled || SkyController::Raingoingtostop;
            return false;
        };
        Until([&] { return watch() || AtBottom(); }, 8.0);
        EXPECT_NEAR(Until([&] { return watch() || scene->controller->count == 1; }, 60.0), 50.0, 0.05)
            << "a dry night of 50 s";
        Until([&] { return watch() || scene->controller->count == 2; }, 80.0);
        // 40 s, longer than the 36.5 s for which mode 0 goes on raining after count turns 2.
        Frames(60 * 40);
        watch();
        EXPECT_FALSE(rained);
        EXPECT_FALSE(signalled);
        EXPECT_EQ(scene->controller->count, 2);
        EXPECT_FALSE(log.Contains("Rain Stop1"));
    }
}

TEST_F(SkyTest, PauseSlowsRampsAndRainTenfold) {
    for (float scale : {1.0f, 0.1f}) {
        SCOPED_TRACE(scale);
        Fresh(1.0f, 0);
        scene->engine.SetTimeScale(scale);
        const double dark = Until([&] { return AtBottom(); }, 100.0);
        EXPECT_NEAR(dark * scale, 7.55, 0.05);
        // Ends as soon as the flag is raised, so the next wait times the ramp's three steps alone.
        // At scale 0.1 the two take about 475 s and 30 s of real time, hence the wide limits.
        const double signal = Until([&] { return SkyController::Raingoingtostop || Signalled(); }, 600.0);
        EXPECT_NEAR(signal * scale, 47.5, 0.05);
        EXPECT_NEAR(Until([&] { return Signalled(); }, 100.0) * scale, 3.0, 0.05);
    }
}

TEST_F(SkyTest, LaterStopSignalsAreOnlyCleared) {
    Until([&] { return scene->Raining(); }, 8.0);
    Frames(240);
    // Raised by hand, long before the controller's own signal at 47.5 s. The four seconds before
    // it let the ramp reach stage 3, so there is something to step down from.
    SkyController::Raingoingtostop = true;
    Frames(1);
    EXPECT_FALSE(SkyController::Raingoingtostop);
    Frames(240);
    EXPECT_EQ(scene->Stage(), 0);
    SkyController::Raingoingtostop = true;
    Frames(1);
    EXPECT_FALSE(SkyController::Raingoingtostop);
    // Hidden and shown with no frame between, so the fresh ramp must come from the switching
    // itself; an update would not see the rain hidden.
    scene->rain[0]->SetActive(false);
    scene->rain[0]->SetActive(true);
    Frames(240);
    EXPECT_EQ(scene->Stage(), 3) << "shown again, the rain ramps up afresh";
    SkyController::Raingoingtostop = true;
    Frames(240);
    EXPECT_EQ(scene->Stage(), 3) << "only the first signal of its life steps it down";
}

TEST_F(SkyTest, NonPositiveSpeedHoldsTheSkyWithAMessage) {
    Fresh(0.0f, 0);
    // The step is divided by speed, so 0 gives no usable rate. The sky stays at exactly 8, without
    // even the first frame's step.
    Frames(120);
    EXPECT_EQ(scene->controller->changeskyexp, 8.0f);
    EXPECT_TRUE(log.Contains("speed must be above 0"));
}

// A lightning object with its flash and three thunder clips.
struct LightningTest : ::testing::Test {
    cl::Log log;
    cl::Engine engine;
    std::array<cl::AudioClip, 3> clips{cl::AudioClip{"thunder0"}, cl::AudioClip{"thunder1"}, cl::AudioClip{"thunder2"}};
    cl::GameObject* holder = nullptr;
    cl::GameObject* flash = nullptr;
    Lightning* lightning = nullptr;

    void SetUp() override {
        coachline::RegisterAllTypes();
        log.SetEcho(nullptr);
        engine.SetLog(&log);
        holder = engine.CreateObject("Storm");
        // Hidden until a test shows it, so that the bounds are set before the loop starts.
        holder->SetActive(false);
        flash = engine.CreateObject("Flash", holder);
        flash->SetActive(false);
        holder->AddComponent<cl::AudioSource>();
        lightning = holder->AddComponent<Lightning>();
        lightning->lightning = flash;
        for (auto& c : clips) lightning->Thunder.push_back(&c);
    }
    std::size_t Thunders() const {
        std::size_t n = 0;
        // A match at position 0 means that the clip name begins with "thunder"; the comparison
        // then adds 1 or 0.
        for (const auto& s : cl::SoundLogOf(engine)) n += s.clip.rfind("thunder", 0) == 0 && s.object == "/Storm";
        return n;
    }
    // Real seconds until `done`, at most `limit`.
    double Until(const std::function<bool()>& done, double limit) {
        const double from = engine.time().unscaledTime;
        while (!done() && engine.time().unscaledTime - from <= limit) engine.Frame(kFrame);
        // The condition is evaluated once more after the loop, so it must give the same answer
        // when asked twice.
        EXPECT_TRUE(done()) << "still waiting after " << limit << " s";
        return engine.time().unscaledTime - from;
    }
};

TEST_F(LightningTest, FlashThunderAndDarkFollowTheirBounds) {
    for (float scale : {1.0f, 0.1f}) {
        SCOPED_TRACE(scale);
        engine.SetTimeScale(scale);
        // Equal bounds pin a random wait to one value, so that it can be timed.
        lightning->offMin = lightning->offMax = 5.0f;
        lightning->onMin = lightning->onMax = 0.1f;
        holder->SetActive(true);
        const std::size_t before = Thunders();
        EXPECT_NEAR(Until([&] { return flash->activeSelf(); }, 60.0) * scale, 5.0, 0.03);
        const double thunder = Until([&] { return Thunders() > before; }, 30.0) * scale;
        EXPECT_GE(thunder, 0.25 - 0.02);
        EXPECT_LE(thunder, 2.0 + 0.02);
        EXPECT_TRUE(flash->activeSelf());
        // The on time runs from the thunder, not from the start of the flash, so this wait begins
        // where the thunder was heard.
        EXPECT_NEAR(Until([&] { return !flash->activeSelf(); }, 10.0) * scale, 0.1, 0.03);
        EXPECT_NEAR(Until([&] { return flash->activeSelf(); }, 60.0) * scale, 5.0, 0.03) << "and again";
        // Back to the state SetUp left, so the second scale begins with its dark wait too.
        holder->SetActive(false);
        flash->SetActive(false);
    }
}

TEST_F(LightningTest, ThunderPicksAmongAllClipsAndStopsWhenHidden) {
    lightning->offMin = 0.1f;
    lightning->offMax = 0.3f;
    holder->SetActive(true);
    const std::size_t first = cl::SoundLogOf(engine).size();
    // A minute of frames. The short dark waits fit many thunders into it, enough for the random
    // pick to reach all three clips.
    for (int i = 0; i < 60 * 60; ++i) engine.Frame(kFrame);
    std::set<std::string> heard;
    for (std::size_t i = first; i < cl::SoundLogOf(engine).size(); ++i) heard.insert(cl::SoundLogOf(engine)[i].clip);
    EXPECT_EQ(heard, (std::set<std::string>{"thunder0", "thunder1", "thunder2"}));
    holder->SetActive(false);
    const std::size_t quiet = Thunders();
    for (int i = 0; i < 600; ++i) engine.Frame(kFrame);
    EXPECT_EQ(Thunders(), quiet);
}

TEST_F(LightningTest, HiddenMidFlashItLeavesNoFlashBehind) {
    lightning->offMin = lightning->offMax = 1.0f;
    holder->SetActive(true);
    Until([&] { return flash->activeSelf(); }, 5.0);
    holder->SetActive(false);
    // The flash keeps its own flag while its parent is hidden; left on, it would light up the
    // moment the storm is shown again.
    EXPECT_FALSE(flash->activeSelf());
    holder->SetActive(true);
    EXPECT_FALSE(flash->activeSelf()) << "shown again, the loop starts from its dark wait";
    EXPECT_NEAR(Until([&] { return flash->activeSelf(); }, 5.0), 1.0, 0.03);
}

TEST(RotationTest, SpinsAboutItsOwnAxesInScaledTime) {
    coachline::RegisterAllTypes();
    cl::Log log;
    log.SetEcho(nullptr);
    cl::Engine engine;
    engine.SetLog(&log);
    cl::GameObject* fan = engine.CreateObject("Fan");
    fan->transform().SetLocalEulerAngles({0, 0, 90});
    auto* spin = fan->AddComponent<coachline::Rotation>();
    spin->y = true;
    spin->speed = 45.0f;
    engine.SetTimeScale(0.5f);
    engine.Frame(kFrame);  // its first frame spins too
    for (int i = 1; i < 240; ++i) engine.Frame(kFrame);
    // 240 frames are 4 s of real time and 2 s of scaled time, which at 45 degrees a second makes
    // 90. Multiplying on the right turns about the fan's own tilted Y; swapping the factors would
    // turn about its parent's.
    const cl::Quat want = cl::QuatFromEuler({0, 0, 90}) * glm::angleAxis(glm::radians(90.0f), cl::Vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(fan->transform().localRotation(), want)), 1.0f, 1e-4f)
        << "90 degrees about its own Y after 4 s at half speed";
}

}  // namespace

// The flash's light, shown by the storm: full for its hold, then falling off, in scaled time.
struct FlashScene {
    cl::Engine engine;
    cl::GameObject* flash = nullptr;
    cl::Light* light = nullptr;

    FlashScene() {
        engine.log().SetEcho(nullptr);
        flash = engine.CreateObject("Flash");
        flash->SetActive(false);
        light = flash->AddComponent<cl::Light>();
        // Not 1, so a flash that wrote its share as an absolute intensity would read as half of
        // full.
        light->intensity = 2.0f;
        flash->AddComponent<LightningFlash>();
    }
    // The light's share of full after `seconds` of scaled time shown.
    float ShareAfter(float seconds) {
        // Runs on from the present moment, so successive calls add up. The small slack in the loop
        // below keeps rounding from costing an extra frame.
        const double from = engine.time().time;
        while (engine.time().time - from < seconds - 1e-4) engine.Frame(kFrame);
        return light->intensity / 2.0f;
    }
};

TEST(LightningFlash, BurnsFullForItsHoldThenFallsOffAndGoesOut) {
    struct Case {
        float seconds, share;
    };
    // Hold 0.2 s, then down by e every 0.15 s, out below 2 %.
    const Case cases[] = {{0.1f, 1.0f}, {0.2f, 1.0f}, {0.35f, std::exp(-1.0f)}, {0.5f, std::exp(-2.0f)},
                          {0.75f, 0.0f}, {2.0f, 0.0f}};
    for (float scale : {1.0f, 0.1f}) {
        FlashScene s;
        s.engine.SetTimeScale(scale);
        s.flash->SetActive(true);
        float at = 0.0f;
        // At 0.35 s the light is 0.15 s past its hold, so e^-1 = 0.37 is left, and at 0.5 s e^-2 =
        // 0.14. At 0.75 s about 0.026 remains, just above the cut-off, which the tolerance of 0.03
        // accepts as 0.
        for (const Case& c : cases) {
            EXPECT_NEAR(s.ShareAfter(c.seconds - at), c.share, 0.03f) << c.seconds << " s at scale " << scale;
            at = c.seconds;
        }
    }
}

TEST(LightningFlash, EachShowingStartsAtFull) {
    FlashScene s;
    s.flash->SetActive(true);
    EXPECT_EQ(s.ShareAfter(1.0f), 0.0f);
    s.flash->SetActive(false);
    // The intensity is put back on hiding, so the next showing does not take the faded 0 for its
    // full value.
    EXPECT_EQ(s.light->intensity, 2.0f);
    s.flash->SetActive(true);
    EXPECT_EQ(s.ShareAfter(0.05f), 1.0f);
}
