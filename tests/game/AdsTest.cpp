/*
 * Exercises banner, interstitial and rewarded-video handling through ADManager and GameplayAds,
 * then the local ad network on its own, and last the loaders for ad identifiers and house ads. The
 * AdsTest fixture shares one LocalAdNetwork with one engine; a test adds components, moves time
 * on, and reads the outcome from the network's counters, a recording presenter or the static
 * reward flags. Loads and video results arrive on a later network tick, so many tests check state
 * on both sides of a tick. The reward flags belong to the process, not to an engine, so they have
 * to be reset between tests. AdsConfigTest needs no engine: it writes JSON into a folder of its
 * own and checks both the returned values and the log lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ADManager.hpp"
#include "ads/GameplayAds.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdConfig.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::ADManager;
using coachline::GameplayAds;
using coachline::MainMenu;
using coachline::ToolPlazaController;
using Slot = ADManager::BannerSlot;

constexpr float kFrame = 1.0f / 60.0f;

// Each identifier has its own text, so a failed comparison shows which field was used. The live
// corners run top left, top right, bottom left, bottom right, while the test set has one banner
// unit for all of them.
cl::AdConfig SampleConfig() {
    cl::AdConfig c;
    c.appId = "app-1";
    c.live = {"live-tl", "live-tr", "live-bl", "live-br", "live-inter", "live-game"};
    c.test = {"test-banner", "test-inter", "test-game"};
    return c;
}

// The order must match the BannerSlot values, because tests cast an index here to a Slot: index 0
// is Smart and index 8 is BottomRightLarge. The same words complete the method names, as in
// "ShowBanner" + "TopLeft", and serve as slot names for BannerShowing.
const std::vector<std::string> kSuffixes{"Smart",         "TopLeft",         "TopRight",
                                         "BottomLeft",    "BottomRight",     "TopLeftLarge",
                                         "TopRightLarge", "BottomLeftLarge", "BottomRightLarge"};

// Builds whatever the test puts in `build` as the next scene.
struct TestScenes : cl::SceneSource {
    struct Prepared : cl::PreparedScene {
        std::function<void(cl::Engine&)> build;
        void Instantiate(cl::Engine& e) override {
            // An empty builder is allowed and gives a scene with no objects, which is enough to
            // test what survives a load.
            if (build) build(e);
        }
    };
    std::function<void(cl::Engine&)> build;
    // The scene number and the error text are ignored, so any number loads the same scene. The
    // builder is copied into the result, so changing `build` afterwards does not alter a scene
    // already prepared.
    std::unique_ptr<cl::PreparedScene> Prepare(int, std::string&) override {
        auto p = std::make_unique<Prepared>();
        p->build = build;
        return p;
    }
};

// Records what the desktop would draw; holds the video's `done` for the test to answer.
struct RecordingPresenter : cl::AdPresenter {
    std::vector<std::string> events;
    // Empty until a video is shown, and replaced by each new video. A test that needs an older
    // callback has to copy it first.
    std::function<void(int)> done;
    void ShowBanner(const cl::AdShowRequest& r) override { events.push_back("show " + std::to_string(r.handle)); }
    void HideBanner(cl::AdHandle h) override { events.push_back("hide " + std::to_string(h)); }
    void ShowInterstitial(const cl::AdShowRequest& r) override { events.push_back("interstitial " + r.adUnit); }
    // Returns without calling `d`, so the video stays on screen until the test answers through
    // `done`.
    void ShowVideo(const cl::AdShowRequest& r, std::function<void(int)> d) override {
        events.push_back("video " + r.adUnit);
        done = std::move(d);
    }
};

struct AdsTest : ::testing::Test {
    // Must stay above `network`, whose initialiser calls engine.log(); members are built in the
    // order they are declared.
    cl::Engine engine;
    std::shared_ptr<cl::LocalAdNetwork> network = std::make_shared<cl::LocalAdNetwork>(engine.log());

    void SetUp() override {
        // Clears what an earlier test in the same process may have left in the statics, before
        // anything here can read them.
        coachline::ResetStatics();
        cl::Registry::Get().Register<ADManager>();
        cl::Registry::Get().Register<GameplayAds>();
        // Stops the echo only. Lines are still kept, and tests search them with Contains.
        engine.log().SetEcho(nullptr);
        // The network and the identifiers have to be in place before a manager's first frame,
        // since that is when it fills its identifiers and creates its banners.
        engine.Provide(network);
        engine.Provide(std::make_shared<cl::AdConfig>(SampleConfig()));
    }
    void TearDown() override {
        coachline::ResetStatics();
    }

    // As the app runs: the network's tick, then the engine's frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The tick comes first, so something requested during one engine frame is answered at
            // the start of the next round. Swapping the two lines would let a request be answered
            // within the same round and shift the frame counts the tests rely on.
            network->Tick(engine.time().unscaledTime);
            engine.Frame(kFrame);
        }
    }
    ADManager* MakeManager(const std::string& name = "Ads") {
        return engine.CreateObject(name)->AddComponent<ADManager>();
    }
    // A manager after its first frame, with its interstitial loaded.
    ADManager* Started() {
        ADManager* m = MakeManager();
        // Two rounds are needed. In the first, the tick finds nothing to do and the frame creates
        // the banners and requests the interstitial; the tick of the second completes that load.
        Frames(2);
        return m;
    }
    std::vector<cl::AdHandle> Visible() const { return network->VisibleBanners(); }
};

TEST_F(AdsTest, FirstFrameCreatesNineLoadedHiddenBannersAndLoadsTheInterstitial) {
    ADManager* m = MakeManager();
    // Calls the engine directly instead of Frames, so no network tick follows and the interstitial
    // can be seen while it is still loading.
    engine.Frame(kFrame);

    using K = cl::AdSize::Kind;
    using P = cl::AdPosition;
    struct Expect {
        Slot slot;
        const char* unit;
        K kind;
        int w, h;
        P pos;
    };
    // Smart, TopLeft and TopLeftLarge all use the top-left unit; the other corners each share one
    // unit between their normal and large banner. Normal corners are 320 by 50, large ones 280 by
    // 250, and the smart banner carries no size of its own.
    const Expect cases[] = {
        {Slot::Smart, "live-tl", K::Smart, 0, 0, P::Top},
        {Slot::TopLeft, "live-tl", K::Standard, 320, 50, P::TopLeft},
        {Slot::TopRight, "live-tr", K::Standard, 320, 50, P::TopRight},
        {Slot::BottomLeft, "live-bl", K::Standard, 320, 50, P::BottomLeft},
        {Slot::BottomRight, "live-br", K::Standard, 320, 50, P::BottomRight},
        {Slot::TopLeftLarge, "live-tl", K::Custom, 280, 250, P::TopLeft},
        {Slot::TopRightLarge, "live-tr", K::Custom, 280, 250, P::TopRight},
        {Slot::BottomLeftLarge, "live-bl", K::Custom, 280, 250, P::BottomLeft},
        {Slot::BottomRightLarge, "live-br", K::Custom, 280, 250, P::BottomRight},
    };
    // Real handles start above 0. Requiring each to exceed the one before proves both the creation
    // order and that no two slots share a banner.
    cl::AdHandle previous = 0;
    for (const auto& e : cases) {
        SCOPED_TRACE(static_cast<int>(e.slot));
        const cl::AdHandle h = m->SlotHandle(e.slot);
        EXPECT_GT(h, previous) << "slots are created in order";
        previous = h;
        const auto* b = network->Banner(h);
        // Stops the test here, as the lines below read through the pointer.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->adUnit, e.unit);
        EXPECT_EQ(b->size.kind, e.kind);
        EXPECT_EQ(b->size.width, e.w);
        EXPECT_EQ(b->size.height, e.h);
        EXPECT_EQ(b->position, e.pos);
        EXPECT_TRUE(b->loaded);
        EXPECT_FALSE(b->visible);
    }
    EXPECT_EQ(network->bannerCount(), 9u);
    EXPECT_EQ(m->bannerViewTopLeft, m->SlotHandle(Slot::TopLeft));
    EXPECT_EQ(m->bannerViewBottomRightLarge, m->SlotHandle(Slot::BottomRightLarge));

    const auto* inter = network->Interstitial(m->interstitial);
    ASSERT_NE(inter, nullptr);
    EXPECT_EQ(inter->adUnit, "live-inter");
    EXPECT_TRUE(inter->loading);
    EXPECT_FALSE(inter->loaded);
    // One tick is enough to finish the load, with no engine frame in between.
    network->Tick(1.0);
    EXPECT_TRUE(network->IsInterstitialLoaded(m->interstitial));

    EXPECT_EQ(network->appId(), "app-1");
    EXPECT_TRUE(network->rewardedInitialized());
    EXPECT_EQ(network->rewardedGameId(), "live-game");
    EXPECT_FALSE(network->rewardedTestMode());
}

TEST_F(AdsTest, TestModeGivesAllFourCornersTheTestUnit) {
    ADManager* m = MakeManager();
    // Set after AddComponent but before the first frame, because the manager turns these fields
    // into identifiers and banner sizes during that frame.
    m->isTest = true;
    // Differs from the 280 seen without this line, so the check further down proves that the field
    // is really used.
    m->largeBannerWidth = 300;
    engine.Frame(kFrame);

    for (const std::string* id : {&m->bannerTL, &m->bannerTR, &m->bannerBL, &m->bannerBR})
        EXPECT_EQ(*id, "test-banner");
    EXPECT_EQ(m->interstitialID, "test-inter");
    EXPECT_EQ(m->rewardedGameID, "test-game");
    for (std::size_t i = 0; i < ADManager::kBannerSlots; ++i)
        EXPECT_EQ(network->Banner(m->SlotHandle(static_cast<Slot>(i)))->adUnit, "test-banner") << kSuffixes[i];
    EXPECT_EQ(network->Banner(m->bannerViewBottomRightLarge)->size.width, 300);
    EXPECT_EQ(network->Interstitial(m->interstitial)->adUnit, "test-inter");
    EXPECT_EQ(network->rewardedGameId(), "test-game");
    EXPECT_FALSE(network->rewardedTestMode()) << "the rewarded network never runs in its test mode";
}

TEST_F(AdsTest, EachShowAndHideOperationMovesOnlyItsOwnSlot) {
    ADManager* m = Started();
    RecordingPresenter presenter;
    network->SetPresenter(&presenter);

    for (std::size_t i = 0; i < kSuffixes.size(); ++i) {
        const std::string& s = kSuffixes[i];
        SCOPED_TRACE(s);
        const cl::AdHandle h = m->SlotHandle(static_cast<Slot>(i));
        // Drops the events of the previous slot, so the comparison at the end of the round sees
        // just this slot's pair.
        presenter.events.clear();

        // Each call is made twice to prove that repeating it has no effect: for handle 3 the
        // events must be "show 3", "hide 3" and nothing more.
        ASSERT_TRUE(cl::CallMethod(*m, "ShowBanner" + s));
        ASSERT_TRUE(cl::CallMethod(*m, "ShowBanner" + s));
        EXPECT_EQ(Visible(), std::vector<cl::AdHandle>{h});
        EXPECT_TRUE(m->BannerShowing(s));

        ASSERT_TRUE(cl::CallMethod(*m, "HideBanner" + s));
        ASSERT_TRUE(cl::CallMethod(*m, "HideBanner" + s));
        EXPECT_TRUE(Visible().empty());
        EXPECT_FALSE(m->BannerShowing(s));
        // A second show or hide changes nothing on screen.
        EXPECT_EQ(presenter.events,
                  (std::vector<std::string>{"show " + std::to_string(h), "hide " + std::to_string(h)}));
    }
    // The presenter is a local object while the network lives on in the fixture, so it is detached
    // before it goes out of scope.
    network->SetPresenter(nullptr);

    // Emptied so that the search below can only match a line written by the unknown slot name.
    engine.log().Clear();
    EXPECT_FALSE(m->BannerShowing("Middle"));
    EXPECT_TRUE(engine.log().Contains("no banner slot 'Middle'"));
}

TEST_F(AdsTest, SecondManagerRemovesItselfAndTheFirstKeepsItsBanners) {
    ADManager* first = Started();
    first->ShowBannerTopLeft();
    first->ShowBannerBottomRightLarge();
    const auto visible = Visible();
    ASSERT_EQ(visible.size(), 2u);
    // The scene load further down depends on this flag; without it the first manager would be
    // unloaded along with the old scene.
    EXPECT_TRUE(first->gameObject().dontDestroyOnLoad);

    // Held as a Ref because it reads as false once its object is destroyed. A plain pointer would
    // be left dangling and could not be tested.
    cl::Ref<ADManager> second = MakeManager("Ads (copy)");
    Frames(2);
    EXPECT_FALSE(second) << "the copy is destroyed";
    EXPECT_EQ(ADManager::Instance(), first);
    EXPECT_EQ(network->bannerCount(), 9u) << "the copy created no banners";
    EXPECT_EQ(Visible(), visible);

    // The same through a scene load: the copy is gone before its first frame.
    auto scenes = std::make_shared<TestScenes>();
    cl::Ref<ADManager> inScene;
    // Runs inside LoadSceneNow, so `inScene` has been assigned by the time that call returns, and
    // the check after it sees a copy that was created and then removed.
    scenes->build = [&](cl::Engine& e) { inScene = e.CreateObject("Ads")->AddComponent<ADManager>(); };
    engine.SetSceneSource(scenes);
    ASSERT_TRUE(engine.LoadSceneNow(1));
    EXPECT_FALSE(inScene);
    Frames(1);
    EXPECT_EQ(ADManager::Instance(), first);
    EXPECT_EQ(network->bannerCount(), 9u);
    EXPECT_EQ(Visible(), visible);
}

TEST_F(AdsTest, RewardedResultsSetTheRewardFlagsOnALaterTick) {
    using S = cl::RewardedScript;
    struct Case {
        const char* name;
        S script;
        bool justfuel;
        bool shown;
        bool toolAd, fuelAd, showAd;
    };
    // justfuel decides where a finished video pays: false sets ToolAd, true sets FuelAd, and
    // ShowAd is set either way. A skipped or failed video is shown but sets no flag, and an
    // unavailable one is not even shown.
    const Case cases[] = {
        {"finished at the toll", S::Finished, false, true, true, false, true},
        {"finished at the fuel panel", S::Finished, true, true, false, true, true},
        {"skipped", S::Skipped, false, true, false, false, false},
        {"failed", S::Failed, true, true, false, false, false},
        {"not ready", S::Unavailable, false, false, false, false, false},
    };
    ADManager* m = Started();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags outlive a row: the first leaves ToolAd and ShowAd set, which would spoil the
        // next. justfuel is written after the reset so that it holds this row's value.
        coachline::ResetStatics();
        ToolPlazaController::justfuel = c.justfuel;
        network->ScriptNext(c.script);
        // The counter keeps growing over the rows, so the test compares the difference, 1 for a
        // shown video and 0 otherwise.
        const int videosBefore = network->videosShown();

        ASSERT_TRUE(cl::CallMethod(*m, "ShowRewarded"));
        // The scripted entry is used up even when no video is shown; one left behind would decide
        // the outcome of the next row.
        EXPECT_EQ(network->scriptedLeft(), 0u);
        EXPECT_EQ(network->videoShowing(), c.shown);
        EXPECT_EQ(network->videosShown() - videosBefore, c.shown ? 1 : 0);
        EXPECT_FALSE(ToolPlazaController::ToolAd || ToolPlazaController::FuelAd || MainMenu::ShowAd)
            << "no result inside the call";

        // No video length is set here, so the tick that opens this round already ends the video
        // and delivers its result.
        Frames(1);
        EXPECT_FALSE(network->videoShowing());
        EXPECT_EQ(ToolPlazaController::ToolAd, c.toolAd);
        EXPECT_EQ(ToolPlazaController::FuelAd, c.fuelAd);
        EXPECT_EQ(MainMenu::ShowAd, c.showAd);
        EXPECT_EQ(ToolPlazaController::justfuel, c.justfuel) << "the manager never clears justfuel";
    }
}

TEST_F(AdsTest, RewardedVideoEventPaysOnlyForAFinishedVideo) {
    ADManager* m = Started();
    // Tries values on both sides of 2, the number a finished video reports, including some outside
    // the range of real results.
    for (int result : {-1, 0, 1, 3}) {
        ASSERT_TRUE(cl::CallMethod(*m, "RewardedVideoEvent", result));
        EXPECT_FALSE(ToolPlazaController::ToolAd || MainMenu::ShowAd) << result;
    }
    ASSERT_TRUE(cl::CallMethod(*m, "RewardedVideoEvent", 2));
    EXPECT_TRUE(ToolPlazaController::ToolAd && MainMenu::ShowAd);
}

TEST_F(AdsTest, ARewardArrivingAfterTheManagerIsGoneStillPaysOut) {
    ADManager* m = Started();
    m->ShowRewarded();
    engine.Destroy(&m->gameObject());
    // Lets the destruction take effect without a network tick, so the video's result is still
    // waiting when the manager is gone.
    engine.Frame(kFrame);
    ASSERT_EQ(engine.FindObjectOfType<ADManager>(true), nullptr);

    // Delivers the waiting result. It can still pay because the reward flags are statics and not
    // fields of the manager.
    network->Tick(engine.time().unscaledTime);
    EXPECT_TRUE(ToolPlazaController::ToolAd);
    EXPECT_TRUE(MainMenu::ShowAd);
}

TEST_F(AdsTest, ShowInterstitialShowsOnlyALoadedAdAndAlwaysReloads) {
    ADManager* m = Started();
    ASSERT_TRUE(network->IsInterstitialLoaded(m->interstitial));
    EXPECT_EQ(network->interstitialLoads(), 1);

    ASSERT_TRUE(cl::CallMethod(*m, "ShowInterstitial"));
    ASSERT_TRUE(cl::CallMethod(*m, "ShowInterstitial"));
    EXPECT_EQ(network->interstitialsShown(), 1) << "the second call found the ad still loading";
    // One load from the manager's first frame, one after the first show, and one more after the
    // second call, which reloads although it had nothing to show.
    EXPECT_EQ(network->interstitialLoads(), 3);
    EXPECT_TRUE(network->Interstitial(m->interstitial)->loading);

    Frames(1);
    EXPECT_TRUE(network->IsInterstitialLoaded(m->interstitial));
    Frames(5);
    EXPECT_EQ(network->interstitialLoads(), 3) << "nothing reloads by itself";

    // Counted as a new load even though a loaded ad is already waiting, and it shows nothing.
    ASSERT_TRUE(cl::CallMethod(*m, "RequestInterstitial"));
    EXPECT_EQ(network->interstitialLoads(), 4);
    EXPECT_EQ(network->interstitialsShown(), 1);
}

TEST_F(AdsTest, GameplayAdsShowsTheInterstitialAndBothTopBanners) {
    ADManager* m = Started();
    RecordingPresenter presenter;
    network->SetPresenter(&presenter);

    cl::GameObject* level = engine.CreateObject("Level");
    // The component acts as soon as it is added to an active object, so the events can be checked
    // without running a frame.
    level->AddComponent<GameplayAds>();
    EXPECT_EQ(presenter.events,
              (std::vector<std::string>{"interstitial live-inter", "show " + std::to_string(m->bannerViewTopLeft),
                                        "show " + std::to_string(m->bannerViewTopRight)}));
    // The first load by the manager plus the reload that follows showing the interstitial.
    EXPECT_EQ(network->interstitialLoads(), 2);

    level->SetActive(false);
    EXPECT_EQ(Visible(), (std::vector<cl::AdHandle>{m->bannerViewTopLeft, m->bannerViewTopRight}))
        << "disabling hides nothing";
    network->SetPresenter(nullptr);
}

TEST_F(AdsTest, BannersAskedForBeforeTheManagersFirstFrameShowOnceCreated) {
    // One scene holding both: every OnEnable runs before any Start.
    auto scenes = std::make_shared<TestScenes>();
    scenes->build = [](cl::Engine& e) {
        e.CreateObject("Ads")->AddComponent<ADManager>();
        e.CreateObject("Level")->AddComponent<GameplayAds>();
    };
    engine.SetSceneSource(scenes);
    ASSERT_TRUE(engine.LoadSceneNow(1));
    // GameplayAds has already asked for its two banners here, yet none exist. The manager has to
    // remember the requests until it creates the banners in its first frame.
    EXPECT_EQ(network->bannerCount(), 0u);

    Frames(1);
    ADManager* m = ADManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Visible(), (std::vector<cl::AdHandle>{m->bannerViewTopLeft, m->bannerViewTopRight}));
    EXPECT_TRUE(m->BannerShowing(Slot::TopLeft));
    // Nobody asked for this slot, so it shows that only the requested banners appear.
    EXPECT_FALSE(m->BannerShowing(Slot::Smart));
}

TEST_F(AdsTest, WithoutANetworkServiceEveryCallIsHarmless) {
    // A second engine that has the identifiers but no network, so filling the fields can be told
    // apart from creating ads.
    cl::Engine bare;
    bare.log().SetEcho(nullptr);
    bare.Provide(std::make_shared<cl::AdConfig>(SampleConfig()));
    ADManager* m = bare.CreateObject("Ads")->AddComponent<ADManager>();
    bare.Frame(kFrame);
    EXPECT_EQ(m->bannerTL, "live-tl") << "identifiers are still filled";
    // Handle 0 means that no ad exists; created ads get handles above it.
    EXPECT_EQ(m->bannerViewSmart, 0);
    EXPECT_EQ(m->interstitial, 0);

    for (const auto& s : kSuffixes) {
        EXPECT_TRUE(cl::CallMethod(*m, "ShowBanner" + s));
        // With no banner behind the slot, a request to show it must not be reported as showing.
        EXPECT_FALSE(m->BannerShowing(s));
        EXPECT_TRUE(cl::CallMethod(*m, "HideBanner" + s));
    }
    for (const char* op : {"RequestInterstitial", "ShowInterstitial", "ShowRewarded"})
        EXPECT_TRUE(cl::CallMethod(*m, op));
    bare.CreateObject("Level")->AddComponent<GameplayAds>();
    bare.Frame(kFrame);
    EXPECT_FALSE(ToolPlazaController::ToolAd || MainMenu::ShowAd);
    EXPECT_EQ(network->bannerCount(), 0u) << "another engine's network is not touched";
}

TEST_F(AdsTest, WithoutAManagerGameplayAdsDoesNothing) {
    // Instance also searches the scene for a manager nobody registered, so null means that there
    // is neither a registered nor an unregistered one.
    EXPECT_EQ(ADManager::Instance(), nullptr);
    engine.CreateObject("Level")->AddComponent<GameplayAds>();
    Frames(1);
    EXPECT_EQ(network->bannerCount(), 0u);
    EXPECT_EQ(network->interstitialLoads(), 0);
}

TEST_F(AdsTest, InstanceFindsAnUnregisteredManagerAndKeepsIt) {
    // An inactive object: its manager never woke, so nothing registered it.
    cl::GameObject* holder = engine.CreateObject("Ads");
    // Has to come before AddComponent. On an active object the manager would wake at once and
    // register itself, and the search would not be tested.
    holder->SetActive(false);
    ADManager* m = holder->AddComponent<ADManager>();
    // Reads the field directly, because calling Instance() would itself find and register the
    // manager.
    ASSERT_FALSE(ADManager::_instance);
    ASSERT_FALSE(holder->dontDestroyOnLoad);

    EXPECT_EQ(ADManager::Instance(), m);
    EXPECT_EQ(ADManager::_instance.get(), m);
    EXPECT_TRUE(holder->dontDestroyOnLoad);

    // With no builder the new scene is empty, so a manager found after the load can only be one
    // kept from before.
    auto scenes = std::make_shared<TestScenes>();
    engine.SetSceneSource(scenes);
    ASSERT_TRUE(engine.LoadSceneNow(1));
    EXPECT_EQ(ADManager::Instance(), m) << "it survives the scene load";
}

TEST_F(AdsTest, AManagerUnloadedWithItsSceneReadsAsNone) {
    ADManager* m = Started();
    ASSERT_EQ(ADManager::Instance(), m);
    m->gameObject().dontDestroyOnLoad = false;  // as a manager left in its scene

    auto scenes = std::make_shared<TestScenes>();
    // This component is enabled during the load, when the old manager is already gone, so it has
    // to cope with finding none.
    scenes->build = [](cl::Engine& e) { e.CreateObject("Level")->AddComponent<GameplayAds>(); };
    engine.SetSceneSource(scenes);
    ASSERT_TRUE(engine.LoadSceneNow(1));
    EXPECT_FALSE(ADManager::_instance);
    EXPECT_EQ(ADManager::Instance(), nullptr);
    // The old manager had an interstitial loaded and ready, so a count of 0 proves that the new
    // scene's component did not reach it.
    EXPECT_EQ(network->interstitialsShown(), 0);
    EXPECT_TRUE(Visible().empty());
}

// ---------------------------------------------------------------- the local network

TEST_F(AdsTest, NetworkScriptEntriesAreUsedOnePerRequest) {
    cl::LocalAdNetwork n(engine.log());
    std::vector<cl::ShowResult> results;
    auto record = [&](cl::ShowResult r) { results.push_back(r); };

    // The first readiness question uses up Unavailable and answers no. The next ones see Skipped,
    // answer yes and leave it queued for the first ShowRewarded. With the queue empty, the second
    // video finishes normally.
    n.ScriptNext(cl::RewardedScript::Unavailable);
    n.ScriptNext(cl::RewardedScript::Skipped);
    EXPECT_FALSE(n.IsRewardedReady("rewardedVideo"));
    EXPECT_TRUE(n.IsRewardedReady("rewardedVideo"));
    EXPECT_TRUE(n.IsRewardedReady("rewardedVideo")) << "a ready answer uses nothing up";
    n.ShowRewarded("rewardedVideo", record);
    n.Tick(0.1);
    n.ShowRewarded("rewardedVideo", record);
    n.Tick(0.2);
    n.ScriptNext(cl::RewardedScript::Unavailable);
    n.ShowRewarded("rewardedVideo", record);  // shown without asking: it fails
    n.Tick(0.3);
    EXPECT_EQ(results,
              (std::vector<cl::ShowResult>{cl::ShowResult::Skipped, cl::ShowResult::Finished, cl::ShowResult::Failed}));
    // The last request was answered as failed without putting a video on screen, so two of the
    // three requests count.
    EXPECT_EQ(n.videosShown(), 2);
}

TEST_F(AdsTest, NetworkRefusesASecondVideoWhileOneShowsAndHonoursTheVideoLength) {
    cl::LocalAdNetwork n(engine.log());
    std::vector<std::string> results;
    n.SetVideoSeconds(5.0);
    // Sets the network's clock to 10, so a five-second video started now ends at 15. Counted from
    // 0 instead, it would already be over at the tick for 11.
    n.Tick(10.0);
    n.ShowRewarded("rewardedVideo", [&](cl::ShowResult r) { results.push_back("a" + std::to_string(int(r))); });
    n.ShowRewarded("rewardedVideo", [&](cl::ShowResult r) { results.push_back("b" + std::to_string(int(r))); });
    n.Tick(11.0);
    // The refused request gets its own failure result on the next tick and does not disturb the
    // video still playing.
    EXPECT_EQ(results, std::vector<std::string>{"b0"});
    EXPECT_TRUE(n.videoShowing());
    n.Tick(15.0);
    EXPECT_EQ(results, (std::vector<std::string>{"b0", "a2"}));
    n.Tick(20.0);
    EXPECT_EQ(results.size(), 2u) << "each result once";
}

TEST_F(AdsTest, APresenterDecidesTheVideoResultOnce) {
    ADManager* m = Started();
    RecordingPresenter presenter;
    network->SetPresenter(&presenter);
    // With a presenter attached this entry must not decide the result: the reward below is paid
    // because the presenter answers 2.
    network->ScriptNext(cl::RewardedScript::Failed);

    m->ShowRewarded();
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(presenter.done);
    EXPECT_EQ(presenter.events.back(), "video rewardedVideo");
    Frames(3);
    EXPECT_TRUE(network->videoShowing()) << "the player has not pressed a button yet";

    // The first answer counts and waits for the next tick. The second must neither replace it nor
    // produce another result.
    presenter.done(2);
    presenter.done(1);
    EXPECT_FALSE(ToolPlazaController::ToolAd) << "not inside the button press";
    Frames(1);
    EXPECT_TRUE(ToolPlazaController::ToolAd);
    EXPECT_FALSE(network->videoShowing());

    // ToolAd is still set from the paid video and would hide whether the next answer paid as well.
    coachline::ResetStatics();
    engine.log().Clear();
    m->ShowRewarded();
    // Not a valid result number: it is logged and pays nothing.
    presenter.done(7);
    Frames(1);
    EXPECT_FALSE(ToolPlazaController::ToolAd);
    EXPECT_TRUE(engine.log().Contains("video result 7"));

    m->ShowRewarded();
    // Copied so that the callback can be called after the network it belongs to has been
    // destroyed.
    auto late = presenter.done;
    engine.Provide(std::shared_ptr<cl::LocalAdNetwork>());
    // The engine and the fixture each held a share, and both must be dropped before the network is
    // destroyed. From here on `network` is null and must not be used.
    network.reset();
    late(2);  // the network is gone: nothing happens
    EXPECT_FALSE(ToolPlazaController::ToolAd);
}

TEST_F(AdsTest, NetworkWarnsOnBadHandlesAndSizes) {
    cl::LocalAdNetwork n(engine.log());
    engine.log().Clear();
    const cl::AdHandle inter = n.CreateInterstitial("unit");
    // The handle is real but belongs to an interstitial, so the network has to check the kind of
    // ad and not just that the handle exists.
    n.ShowBanner(inter);
    n.LoadInterstitial(99, {});
    // Created but never loaded, as the one load request above named handle 99.
    n.ShowInterstitial(inter);
    // A width of 0 is refused: the caller gets handle 0 and no banner is counted, even though the
    // height is valid.
    EXPECT_EQ(n.CreateBanner("unit", cl::AdSize::Custom(0, 50), cl::AdPosition::Top), 0);
    for (const char* text : {"ShowBanner: no banner with handle", "LoadInterstitial: no interstitial with handle 99",
                             "is not loaded", "is not positive"})
        EXPECT_TRUE(engine.log().Contains(text)) << text;
    EXPECT_EQ(n.interstitialsShown(), 0);
    EXPECT_EQ(n.bannerCount(), 0u);
}

TEST(AdsScript, WordsParse) {
    using S = cl::RewardedScript;
    // Words must match exactly, including case, so "Finished" gives no value, just like empty
    // text.
    const std::pair<const char*, std::optional<S>> cases[] = {
        {"finished", S::Finished},       {"skipped", S::Skipped},    {"failed", S::Failed},
        {"unavailable", S::Unavailable}, {"Finished", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [word, expected] : cases) EXPECT_EQ(cl::ParseRewardedScript(word), expected) << word;
}

// ---------------------------------------------------------------- the identifier file

struct AdsConfigTest : ::testing::Test {
    cl::Log log;
    // One folder per test and process: ctest runs these tests side by side.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("coachline-ads-config-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        log.SetEcho(nullptr);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& text) {
        auto p = dir / "ads.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a loader opens the file. Each call overwrites the same ads.json, which lets a test run
        // through many contents.
        std::ofstream(p) << text;
        return p;
    }
};

TEST_F(AdsConfigTest, ReadsEveryIdentifier) {
    // Includes an unknown key, "extra", which must be skipped without a log line.
    const auto file = Write(R"({"appId": "a", "extra": 1,
        "live": {"bannerTL": "1", "bannerTR": "2", "bannerBL": "3", "bannerBR": "4",
                 "interstitial": "5", "rewardedGameId": "6"},
        "test": {"banner": "7", "interstitial": "8", "rewardedGameId": "9"}})");
    const auto c = cl::LoadAdConfig(file, log);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(c.appId, "a");
    // Each value is a different digit, so one joined string checks all six fields: a missing or
    // swapped one changes the text.
    EXPECT_EQ(c.live.bannerTL + c.live.bannerTR + c.live.bannerBL + c.live.bannerBR + c.live.interstitial +
                  c.live.rewardedGameId,
              "123456");
    EXPECT_EQ(c.test.banner + c.test.interstitial + c.test.rewardedGameId, "789");
}

TEST_F(AdsConfigTest, ABadFileGivesOneLineAndNoIdentifiers) {
    // A complete live section, so that the cases using it fail at the fault they are meant to show
    // and not earlier.
    const std::string live = R"("live": {"bannerTL": "1", "bannerTR": "2", "bannerBL": "3", "bannerBR": "4",
                                          "interstitial": "5", "rewardedGameId": "6"})";
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"appId\": "},
        {"top is not an object", "[1, 2]"},
        {"live missing", R"({"appId": "a", "test": {"banner": "7", "interstitial": "8", "rewardedGameId": "9"}})"},
        {"/live/bannerTL", R"({"appId": "a", "live": {"bannerTL": 5}, "test": {}})"},
        {"/test/banner",
         "{\"appId\": \"a\", " + live + ", \"test\": {\"interstitial\": \"8\", \"rewardedGameId\": \"9\"}}"},
        {"/appId is not a string", "{\"appId\": null, " + live + "}"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        log.Clear();
        const auto c = cl::LoadAdConfig(Write(text), log);
        // Exactly one line, even where several things are wrong: the case with a number for
        // bannerTL also lacks the other live fields and has an empty test section.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("ads.json"), std::string::npos) << log.Lines()[0];
        // Three of the cases hold a valid appId of "a", which must still come back empty because a
        // later part of the file is bad.
        EXPECT_TRUE(c.appId.empty() && c.live.bannerTL.empty() && c.test.banner.empty()) << "nothing half-read";
    }

    log.Clear();
    // A file that does not exist is treated like a bad one: a single line and empty identifiers.
    const auto missing = cl::LoadAdConfig(dir / "absent.json", log);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(missing.live.interstitial.empty());
}

TEST_F(AdsConfigTest, TheShippedFileHasDistinctLiveCornersAndOneTestBanner) {
    // Reads the real file from the source tree, so editing that file can make this test fail.
    const auto c = cl::LoadAdConfig(std::filesystem::path(COACHLINE_SOURCE_DIR) / "content/config/ads.json", log);
    EXPECT_TRUE(log.Lines().empty());
    const std::vector<std::string> corners{c.live.bannerTL, c.live.bannerTR, c.live.bannerBL, c.live.bannerBR};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_FALSE(corners[i].empty());
        // Starts after i, so each pair is compared once, six comparisons for four corners.
        for (std::size_t j = i + 1; j < corners.size(); ++j) EXPECT_NE(corners[i], corners[j]);
    }
    EXPECT_FALSE(c.appId.empty() || c.live.interstitial.empty() || c.live.rewardedGameId.empty());
    EXPECT_FALSE(c.test.banner.empty() || c.test.interstitial.empty() || c.test.rewardedGameId.empty());
}

// ---------------------------------------------------------------- the house ads

TEST_F(AdsConfigTest, HouseAdsTakeTurnsAndABadCatalogueShowsNoGame) {
    const auto good = Write(R"({"ads": [{"game": "Ferry", "headline": "Sail", "picture": "a.png"},
                                        {"game": "Tram", "headline": "Ride", "picture": "b.png"}]})");
    cl::LocalAdNetwork n(log);
    EXPECT_EQ(n.InterstitialAd(), nullptr) << "nothing shown yet";
    n.SetHouseAds(cl::LoadHouseAds(good, log));
    EXPECT_TRUE(log.Lines().empty());
    const cl::AdHandle card = n.CreateInterstitial("house");
    std::vector<std::string> offered;
    // Each round loads, ticks and shows, since showing uses up the loaded ad. With two entries the
    // third round wraps round to the first.
    for (int k = 0; k < 3; ++k) {
        n.LoadInterstitial(card, {});
        n.Tick(k);
        n.ShowInterstitial(card);
        ASSERT_NE(n.InterstitialAd(), nullptr);
        offered.push_back(n.InterstitialAd()->game);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"Ferry", "Tram", "Ferry"}));
    n.ShowRewarded("rewardedVideo", [](cl::ShowResult) {});
    ASSERT_NE(n.VideoAd(), nullptr);
    // Videos take their own turn through the list. Had this one followed on from the interstitials
    // it would have been Tram, with b.png.
    EXPECT_EQ(n.VideoAd()->picture, "a.png");

    // Here the first text must appear in the log line, unlike in the identifier test. Entries are
    // numbered from 0, so /ads/1/picture is the second one, and its fault also discards the valid
    // first entry. An empty game name is refused too.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"ads\": "},
        {"/ads", R"({"ads": {"game": "Ferry"}})"},
        {"/ads/1/picture", R"({"ads": [{"game": "A", "headline": "B", "picture": "c.png"}, {"game": "D", "headline": "E"}]})"},
        {"/ads/0/game", R"({"ads": [{"game": "", "headline": "B", "picture": "c.png"}]})"},
    };
    for (const auto& [what, text] : cases) {
        log.Clear();
        EXPECT_TRUE(cl::LoadHouseAds(Write(text), log).empty()) << what << ": nothing half-read";
        ASSERT_EQ(log.Lines().size(), 1u) << what;
        EXPECT_NE(log.Lines()[0].find(what), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(AdsConfigTest, TheShippedHouseAdsEachHaveAPicture) {
    const std::filesystem::path content = std::filesystem::path(COACHLINE_SOURCE_DIR) / "content";
    const auto ads = cl::LoadHouseAds(content / "ads/house_ads.json", log);
    EXPECT_TRUE(log.Lines().empty());
    // At least two are needed for the ads to alternate.
    EXPECT_GE(ads.size(), 2u);
    // Picture paths are relative to the content folder, not to the ads folder that holds the
    // catalogue.
    for (const cl::HouseAd& ad : ads) EXPECT_TRUE(std::filesystem::is_regular_file(content / ad.picture)) << ad.game;
}

}  // namespace
