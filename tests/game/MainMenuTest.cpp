/*
 * Exercises the main menu against a hand-built copy of its scene: the starting gift, requests left
 * by the last scene, menu commands, driver and mode purchases, free money, web links, level choice
 * and the menu camera. The fixture owns the store, log and link recorder, so a test can replace
 * the scene and see what the earlier one saved. The menu settles its state on its first frame,
 * which is why tests set keys and statics before Frames(1) when that frame should read them, and
 * after it when they should override its result. Delays are checked by frame count, one frame
 * before and exactly on the due frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "TestDoubles.hpp"
#include "ads/ADManager.hpp"
#include "level/Gameplay.hpp"
#include "menu/HideAfter.hpp"
#include "menu/MainMenu.hpp"
#include "menu/MenuCamera.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/render/Render.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "state/Modes.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::testing::MarkerScenes;
using coachline::testing::RecordingBanners;

using coachline::ADManager;
using coachline::Gameplay;
using coachline::MainMenu;
using coachline::ToolPlazaController;

// 60 frames make one second, so the frame counts in the tests read directly as delays: 66 frames
// are 1.1 s, 150 are 2.5 s.
constexpr float kFrame = 1.0f / 60.0f;
// Descriptions built for each mode, so the valid level indexes are 0 to 9 and the tests use 10 as
// the first one outside.
constexpr int kLevels = 10;
constexpr int kModes = 3;

// Each key has an address of its own, so a test can tell from the opened address which key was
// used.
constexpr const char* kGoodLinks = R"({"policy": "https://example.com/privacy", "more": "https://example.com/games",
                                       "rateus": "https://example.com/rate", "video": "https://example.com/channel",
                                       "social": "https://example.com/social"})";

// The menu scene in miniature: every object MainMenu drives. Store, log and opener belong
// to the test, so a second menu start sees what the first one saved.
struct MenuScene {
    // Owns every object and component the raw pointers below refer to; they all end with the
    // scene.
    cl::Engine engine;
    cl::GameObject *startCamera, *storeCamera, *busDoor, *main, *store, *storepanel, *startpanel;
    cl::GameObject *money, *notEnough, *buttonSound, *modeLock1, *modeLock2;
    cl::Animator *cam, *door;
    cl::Text *totalCoins, *totalmoney;
    // Indexed by mode first, then by level.
    std::array<std::vector<cl::GameObject*>, kModes> descriptions;
    std::vector<cl::GameObject*> hire, employed, offers, glows;
    MainMenu* menu;
    // Stays null, like banners, unless the scene is built with ads.
    ADManager* ads = nullptr;
    std::shared_ptr<RecordingBanners> banners;

    // The engine keeps pointers to the log, store and click passed in, so they must outlive the
    // scene. The opener is shared, and the test keeps its own hold on it to read what was opened.
    MenuScene(cl::Log& log, cl::ProgressStore& progress, std::shared_ptr<cl::UrlOpener> urls,
              const std::filesystem::path& content, cl::AudioClip& click, bool withAds) {
        engine.SetLog(&log);
        engine.SetStore(&progress);
        engine.Provide<cl::UrlOpener>(std::move(urls));
        engine.SetSceneSource(std::make_shared<MarkerScenes>());
        // Points the engine at the test's temporary folder, so the menu reads the links.json that
        // the test wrote there.
        engine.assets().contentRoot = content;
        if (withAds) {
            banners = std::make_shared<RecordingBanners>();
            // The network is provided before the ADManager is added, so it is there when the
            // manager looks for it.
            engine.Provide<cl::BannerAdNetwork>(banners);
            ads = engine.CreateObject("ADManager")->AddComponent<ADManager>();
        }

        startCamera = engine.CreateObject("StartCamera");
        // Marks this as the main camera, the one the MenuCamera tests expect to have its view
        // changed.
        startCamera->tag = "MainCamera";
        startCamera->AddComponent<cl::Camera>();
        cam = startCamera->AddComponent<cl::Animator>();
        // Begins hidden; the timed StoreCam call swaps it with the start camera.
        storeCamera = Hidden("StoreCamera");
        storeCamera->AddComponent<cl::Camera>();
        busDoor = engine.CreateObject("BusDoor");
        door = busDoor->AddComponent<cl::Animator>();
        // Has its own source with the same clip as the menu object's source further down. Tests
        // tell the two apart by the object path in the sound log, not by the clip name.
        buttonSound = engine.CreateObject("ButtonSound");
        buttonSound->AddComponent<cl::AudioSource>()->clip = &click;

        cl::GameObject* canvas = engine.CreateObject("Canvas");
        main = engine.CreateObject("Main", canvas);
        totalCoins = engine.CreateObject("totalCoins", main)->AddComponent<cl::Text>();
        totalmoney = engine.CreateObject("totalmoney", main)->AddComponent<cl::Text>();
        modeLock1 = engine.CreateObject("ModeLock1", main);
        modeLock2 = engine.CreateObject("ModeLock2", main);
        for (int m = 0; m < kModes; ++m)
            for (int i = 0; i < kLevels; ++i)
                descriptions[m].push_back(Hidden("Description" + std::to_string(m) + "_" + std::to_string(i), main));
        // Each driver has a pair of objects of which one is shown: Hire to begin with, Employed
        // once the driver is hired. Index i here belongs to the store key D(i+1).
        for (int i = 0; i < MainMenu::kDrivers; ++i) {
            hire.push_back(engine.CreateObject("Hire" + std::to_string(i), main));
            employed.push_back(Hidden("Employed" + std::to_string(i), main));
        }
        for (int i = 0; i < 4; ++i) {
            offers.push_back(engine.CreateObject("Offer" + std::to_string(i), main));
            glows.push_back(Hidden("Glow" + std::to_string(i), main));
        }
        store = Hidden("Store", canvas);
        storepanel = Hidden("storepanel", canvas);
        startpanel = Hidden("startpanel", canvas);
        money = Hidden("Money", canvas);
        notEnough = Hidden("notEnoughMsg", canvas);

        cl::GameObject* controller = engine.CreateObject("MainMenu");
        controller->AddComponent<cl::AudioSource>()->clip = &click;
        menu = controller->AddComponent<MainMenu>();
        menu->StartCamera = startCamera;
        menu->StoreCamera = storeCamera;
        menu->Main = main;
        menu->Store = store;
        menu->storepanel = storepanel;
        menu->startpanel = startpanel;
        menu->BusDoor = busDoor;
        menu->DriverHire = Refs(hire);
        menu->DriverEmploye = Refs(employed);
        menu->FreeMoneyButtons = Refs(offers);
        menu->TopButtonGlow = Refs(glows);
        menu->totalCoins = totalCoins;
        menu->totalmoney = totalmoney;
        menu->notEnoughMsg = notEnough;
        menu->ButtonSound = buttonSound;
        menu->Money = money;
        menu->LevelDescription = Refs(descriptions[0]);
        menu->LevelDescription1 = Refs(descriptions[1]);
        menu->LevelDescription2 = Refs(descriptions[2]);
        menu->ModeLock1 = modeLock1;
        menu->ModeLock2 = modeLock2;
    }

    // Builds the menu's reference lists from raw pointers, each element converted by the range
    // constructor.
    static std::vector<cl::Ref<cl::GameObject>> Refs(const std::vector<cl::GameObject*>& objs) {
        return {objs.begin(), objs.end()};
    }
    cl::GameObject* Hidden(const std::string& name, cl::GameObject* parent = nullptr) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
};

// The scene is declared last and so destroyed first, before the log, click and store it points to.
struct MainMenuTest : ::testing::Test {
    cl::Log log;
    cl::AudioClip click{"click"};
    std::unique_ptr<cl::ProgressStore> progress;
    std::shared_ptr<cl::RecordingUrlOpener> urls;
    std::filesystem::path content;
    std::unique_ptr<MenuScene> scene;

    void SetUp() override {
        coachline::RegisterAllTypes();
        log.SetEcho(nullptr);
        // A random folder name keeps test processes running at the same time from overwriting each
        // other's link file.
        const std::string folder = "coachline-menu-test-" + std::to_string(std::random_device{}());
        content = std::filesystem::temp_directory_path() / folder;
        // Opening an ofstream creates no folders, so config must exist before WriteLinks.
        std::filesystem::create_directories(content / "config");
        WriteLinks(kGoodLinks);
        NewInstallation();
    }
    void TearDown() override {
        // The scene goes before the statics are cleared and before the content folder it reads
        // from is removed.
        scene.reset();
        coachline::ResetStatics();
        std::filesystem::remove_all(content);
    }

    // A fresh store and fresh statics: the game as first installed.
    void NewInstallation(bool withAds = false) {
        // The old scene points into the store replaced two lines below, so it has to go first.
        scene.reset();
        coachline::ResetStatics();
        progress = cl::ProgressStore::OpenInMemory(log);
        urls = std::make_shared<cl::RecordingUrlOpener>();
        // Drops the lines of earlier scenes, so that Contains and LinesContaining speak of this
        // installation alone.
        log.Clear();
        LoadMenu(withAds);
    }
    // A new menu scene over the same store and statics, as a scene load would make it.
    void LoadMenu(bool withAds = false) {
        // Without this the new scene would be built while the old one still existed, and two menus
        // would share the same statics.
        scene.reset();
        scene = std::make_unique<MenuScene>(log, *progress, urls, content, click, withAds);
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before a menu reads it.
    void WriteLinks(const std::string& text) { std::ofstream(content / "config" / "links.json") << text; }

    cl::Engine& engine() { return scene->engine; }
    MainMenu& menu() { return *scene->menu; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->engine.Frame(kFrame);
    }
    void Command(const std::string& command) { menu().MenuSelection(command); }
    int Coins() const { return progress->GetInt("coins"); }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int LinesContaining(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(MainMenuTest, StartingGiftIsPaidOncePerInstallation) {
    Frames(1);
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(progress->GetInt("onceOnce"), 1);
    EXPECT_EQ(scene->totalCoins->text, "5000");
    EXPECT_EQ(scene->totalmoney->text, "5000");

    // A balance other than 5000, so a second gift would show as 6200. The new scene uses the same
    // store, where onceOnce is already 1.
    progress->SetInt("coins", 1200);
    LoadMenu();
    Frames(1);
    EXPECT_EQ(Coins(), 1200);
}

TEST_F(MainMenuTest, StartingGiftAddsToWhateverBalanceIsThere) {
    const std::pair<int, int> cases[] = {{0, 5000}, {-300, 4700}, {250, 5250}};
    for (auto [before, after] : cases) {
        SCOPED_TRACE(before);
        NewInstallation();
        // Set before the first frame, which is when the gift is paid. It is added to the balance,
        // so a debt of 300 ends at 4700.
        progress->SetInt("coins", before);
        Frames(1);
        EXPECT_EQ(Coins(), after);
    }
}

TEST_F(MainMenuTest, FirstFrameConsumesTheRequestsLeftByTheLastScene) {
    // The statics and the slow time scale stand for what a level leaves behind when it loads the
    // menu. They are set before the first frame because that is the frame that consumes them.
    engine().SetTimeScale(0.1f);
    MainMenu::carNumber = 4;
    MainMenu::ShowAd = true;
    ToolPlazaController::ToolAd = true;
    Gameplay::Storecheck = true;
    MainMenu::backStore = true;
    Frames(1);

    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_EQ(MainMenu::carNumber, 0);
    // The leftover video pays nothing here.
    EXPECT_FALSE(MainMenu::ShowAd);
    // The 5000 is the starting gift. A paid video would have made it 8000 and shown the money
    // popup.
    EXPECT_EQ(Coins(), 5000);
    EXPECT_FALSE(scene->money->activeSelf());
    EXPECT_TRUE(ToolPlazaController::ToolAd);
    EXPECT_FALSE(Gameplay::Storecheck);
    EXPECT_FALSE(scene->main->activeSelf());
    EXPECT_TRUE(scene->store->activeSelf());
    EXPECT_FALSE(MainMenu::backStore);
    EXPECT_TRUE(scene->startpanel->activeSelf());
    EXPECT_EQ(menu().Cam.get(), scene->cam);
    EXPECT_EQ(menu().Door.get(), scene->door);

    // The panel is due one second after the first frame: still up at 59 frames, gone at 60. The
    // count holds because the time scale is back at 1.
    Frames(59);
    EXPECT_TRUE(scene->startpanel->activeSelf());
    Frames(1);
    EXPECT_FALSE(scene->startpanel->activeSelf());
}

TEST_F(MainMenuTest, FirstFrameWithoutRequestsShowsTheMainMenu) {
    Frames(1);
    EXPECT_TRUE(scene->main->activeSelf());
    EXPECT_FALSE(scene->store->activeSelf());
    EXPECT_FALSE(scene->startpanel->activeSelf());
    // No hiding of the start panel is left pending when the panel was not shown.
    EXPECT_FALSE(menu().IsInvoking("StartMenu"));
}

TEST_F(MainMenuTest, HiredDriversAndBoughtModesShowOnTheFirstFrame) {
    struct Case {
        std::vector<std::pair<std::string, int>> keys;
        std::vector<int> hired;  // driver indexes, from 0
        bool lock1, lock2;
    };
    // Store keys count drivers from 1 and the lists from 0, so D1, D5 and D10 are indexes 0, 4 and
    // 9. A lock is shown while its mode is not bought.
    const Case cases[] = {
        {{}, {}, true, true},
        {{{"D1", 1}, {"D5", 1}, {"D10", 1}, {"m1", 1}}, {0, 4, 9}, false, true},
        // Flags count only when they equal 1.
        {{{"D3", 2}, {"D4", -1}, {"m1", 2}, {"m2", 1}}, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        NewInstallation();
        // Written after the scene is built but before its first frame, which is when the menu
        // reads them.
        for (const auto& [key, value] : c.keys) progress->SetInt(key, value);
        Frames(1);
        for (int i = 0; i < MainMenu::kDrivers; ++i) {
            SCOPED_TRACE(i);
            const bool hired = std::find(c.hired.begin(), c.hired.end(), i) != c.hired.end();
            EXPECT_EQ(scene->hire[i]->activeSelf(), !hired);
            EXPECT_EQ(scene->employed[i]->activeSelf(), hired);
        }
        EXPECT_EQ(scene->modeLock1->activeSelf(), c.lock1);
        EXPECT_EQ(scene->modeLock2->activeSelf(), c.lock2);
    }
}

TEST_F(MainMenuTest, HiredDriverWithoutSceneObjectsIsLoggedAndTheRestStillShow) {
    progress->SetInt("D2", 1);
    progress->SetInt("D8", 1);
    progress->SetInt("m2", 1);
    // Leaves Employed objects for indexes 0 to 4. Driver 2 still has one, but driver 8, at index
    // 7, does not: it is logged and its Hire button stays, and the work goes on to the mode locks.
    menu().DriverEmploye.resize(5);
    Frames(1);
    EXPECT_TRUE(log.Contains("driver 8 is hired"));
    EXPECT_TRUE(scene->employed[1]->activeSelf());
    EXPECT_FALSE(scene->hire[1]->activeSelf());
    EXPECT_TRUE(scene->hire[7]->activeSelf());
    EXPECT_FALSE(scene->modeLock2->activeSelf());
}

TEST_F(MainMenuTest, VideoFinishedInTheMenuPaysThreeThousandOnce) {
    Frames(1);
    // Raised after the first frame, unlike the leftover flag of the earlier test, so this video is
    // paid: 5000 and 3000 make 8000.
    MainMenu::ShowAd = true;
    ToolPlazaController::ToolAd = true;
    Frames(1);
    EXPECT_EQ(Coins(), 8000);
    EXPECT_TRUE(scene->money->activeSelf());
    EXPECT_FALSE(MainMenu::ShowAd);
    EXPECT_FALSE(ToolPlazaController::ToolAd);
    // Thirty more frames show that the flag was cleared on payment and the 3000 are not added
    // again.
    Frames(30);
    EXPECT_EQ(Coins(), 8000);
    EXPECT_EQ(scene->totalCoins->text, "8000");
    EXPECT_EQ(scene->totalmoney->text, "8000");
}

// Each row names the whole visible effect of one command, so a command that also does something
// extra fails on the columns that should be false.
TEST_F(MainMenuTest, CommandTable) {
    struct Case {
        const char* command;
        bool camMenu, doorClose, doorOpen, backStore, storepanel, quit;
        std::size_t routines;
        const char* pendingCall;  // timed call the command leaves
        const char* opened;       // address sent to the opener
    };
    // Commands are matched exactly. The last four rows, an empty one, two in the wrong case and
    // one with a trailing space, do nothing beyond the click.
    const Case cases[] = {
        {"selectCar", true, true, false, false, false, false, 0, "StoreCam", nullptr},
        {"BackCar", false, false, true, true, true, false, 0, "BackStore", nullptr},
        {"yes", false, false, false, false, false, true, 0, nullptr, nullptr},
        {"play", false, false, false, false, false, false, 1, nullptr, nullptr},
        {"policy", false, false, false, false, false, false, 0, nullptr, "https://example.com/privacy"},
        {"more", false, false, false, false, false, false, 0, nullptr, "https://example.com/games"},
        {"rateus", false, false, false, false, false, false, 0, nullptr, "https://example.com/rate"},
        {"", false, false, false, false, false, false, 0, nullptr, nullptr},
        {"Play", false, false, false, false, false, false, 0, nullptr, nullptr},
        {"selectcar", false, false, false, false, false, false, 0, nullptr, nullptr},
        {"policy ", false, false, false, false, false, false, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Commands leave timers, animator flags and statics behind, so each row needs a new menu.
        NewInstallation();
        Frames(1);
        const std::size_t sounds = cl::SoundLogOf(engine()).size();
        Command(c.command);

        // The click comes with unknown commands too, exactly once, and from the ButtonSound
        // object.
        ASSERT_EQ(cl::SoundLogOf(engine()).size(), sounds + 1);
        EXPECT_EQ(cl::SoundLogOf(engine()).back().object, "/ButtonSound");
        EXPECT_EQ(scene->cam->GetBool("Menu"), c.camMenu);
        EXPECT_EQ(scene->door->GetBool("doorclose"), c.doorClose);
        EXPECT_EQ(scene->door->GetBool("dooropen"), c.doorOpen);
        EXPECT_EQ(MainMenu::backStore, c.backStore);
        EXPECT_EQ(scene->storepanel->activeSelf(), c.storepanel);
        EXPECT_EQ(engine().quitRequested(), c.quit);
        // Only play runs as a routine; selectCar and BackCar leave a named timed call instead,
        // checked just below.
        EXPECT_EQ(engine().RunningRoutines(), c.routines);
        // Both names are checked for every row, so a call that should not be pending is noticed as
        // well.
        for (const char* call : {"StoreCam", "BackStore"})
            EXPECT_EQ(menu().IsInvoking(call), c.pendingCall && std::string(c.pendingCall) == call) << call;
        if (c.opened) {
            ASSERT_EQ(urls->opened().size(), 1u);
            EXPECT_EQ(urls->opened()[0], c.opened);
        } else {
            EXPECT_TRUE(urls->opened().empty());
        }
        EXPECT_FALSE(engine().sceneLoadPending());
    }
}

TEST_F(MainMenuTest, GarageCameraTakesOverOnePointOneSecondsAfterSelectCar) {
    Frames(1);
    Command("selectCar");
    // 1.1 s are 66 frames: nothing has changed after 65, and the next one swaps the cameras.
    Frames(65);
    EXPECT_TRUE(scene->startCamera->activeSelf());
    EXPECT_FALSE(scene->storeCamera->activeSelf());
    Frames(1);
    EXPECT_FALSE(scene->startCamera->activeSelf());
    EXPECT_TRUE(scene->storeCamera->activeSelf());
}

TEST_F(MainMenuTest, BackCarReloadsTheMenuAfterOneSecond) {
    Frames(1);
    Command("BackCar");
    Frames(59);
    EXPECT_EQ(engine().sceneLoads(), 0u);
    // The 60th frame loads scene 0 in place of this one. From here the test reads the engine and
    // the statics and leaves the old menu's objects alone.
    Frames(1);
    EXPECT_EQ(engine().sceneIndex(), 0);
    EXPECT_NE(engine().Find("Scene0"), nullptr);
    EXPECT_TRUE(MainMenu::backStore);  // for the reloaded menu to act on
}

TEST_F(MainMenuTest, LevelsShowsOnlyTheChosenDescriptionOfTheCurrentMode) {
    for (int mode = 0; mode < kModes; ++mode) {
        SCOPED_TRACE(mode);
        NewInstallation();
        Frames(1);
        // Another mode's shown description is not this mode's business.
        const int other = (mode + 1) % kModes;
        scene->descriptions[other][2]->SetActive(true);
        // A description already on show in the current mode, so that Levels(4) has one to hide as
        // well as one to show.
        scene->descriptions[mode][7]->SetActive(true);
        menu().Modes(mode);
        menu().Levels(4);
        EXPECT_EQ(MainMenu::LevelNumber, 4);
        for (int i = 0; i < kLevels; ++i) EXPECT_EQ(scene->descriptions[mode][i]->activeSelf(), i == 4) << i;
        EXPECT_TRUE(scene->descriptions[other][2]->activeSelf());
    }
}

// With no description list for the mode, the level is stored without a range check and the
// description already on show stays as it was.
TEST_F(MainMenuTest, LevelsInAnUnknownModeOnlySetsTheLevel) {
    for (int mode : {3, -1, 100}) {
        SCOPED_TRACE(mode);
        NewInstallation();
        Frames(1);
        scene->descriptions[0][1]->SetActive(true);
        menu().Modes(mode);
        EXPECT_EQ(MainMenu::mode, mode);
        menu().Levels(6);
        EXPECT_EQ(MainMenu::LevelNumber, 6);
        for (int m = 0; m < kModes; ++m)
            for (int i = 0; i < kLevels; ++i)
                EXPECT_EQ(scene->descriptions[m][i]->activeSelf(), m == 0 && i == 1) << m << "/" << i;
    }
}

// 10 is the first index past the ten descriptions. A refused level changes nothing: level 3 stays
// chosen and its description stays up. An unknown mode differs, since there the level is still
// stored.
TEST_F(MainMenuTest, LevelOutsideTheDescriptionsIsRefusedWithALogLine) {
    for (int level : {10, -1}) {
        SCOPED_TRACE(level);
        NewInstallation();
        Frames(1);
        menu().Levels(3);
        menu().Levels(level);
        EXPECT_TRUE(log.Contains("level " + std::to_string(level) + " has no description in mode 0"));
        EXPECT_EQ(MainMenu::LevelNumber, 3);
        for (int i = 0; i < kLevels; ++i) EXPECT_EQ(scene->descriptions[0][i]->activeSelf(), i == 3) << i;
    }
}

TEST_F(MainMenuTest, ModeAndLevelButtonsPlayNoClick) {
    Frames(1);
    // Counted after the first frame, so sounds played at start-up do not matter.
    const std::size_t sounds = cl::SoundLogOf(engine()).size();
    menu().Modes(2);
    menu().Levels(5);
    EXPECT_EQ(cl::SoundLogOf(engine()).size(), sounds);
    EXPECT_EQ(MainMenu::mode, 2);
}

// The wait ignores the time scale, so a frozen game loads after the same 150 frames. With ads
// those frames are split: the banners appear at once, the interstitial at frame 30, and the load
// comes 120 frames later.
TEST_F(MainMenuTest, PlayLoadsTheLevelAfterTwoAndAHalfSecondsOfRealTime) {
    struct Case {
        float timeScale;
        bool withAds;
    };
    const Case cases[] = {{1.0f, false}, {0.0f, false}, {0.1f, false}, {1.0f, true}, {0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeScale << (c.withAds ? " with ads" : " without ads"));
        NewInstallation(c.withAds);
        Frames(1);
        // Has to follow the first frame, which sets the scale back to 1.
        engine().SetTimeScale(c.timeScale);
        Command("play");
        if (c.withAds) {
            EXPECT_TRUE(scene->ads->BannerShowing(ADManager::BannerSlot::TopLeft));
            EXPECT_TRUE(scene->ads->BannerShowing(ADManager::BannerSlot::TopRightLarge));
            // 29 and 1 frames lead to the interstitial and 119 more stop one short of the load,
            // 149 in all, the same point the branch without ads reaches.
            Frames(29);
            EXPECT_EQ(scene->banners->interstitialsShown, 0);
            Frames(1);
            EXPECT_EQ(scene->banners->interstitialsShown, 1);
            Frames(119);
        } else {
            EXPECT_EQ(ADManager::Instance(), nullptr);
            Frames(149);
        }
        // At frame 149 the load has neither happened nor been asked for; the next frame does both.
        EXPECT_FALSE(engine().sceneLoadPending());
        EXPECT_EQ(engine().sceneLoads(), 0u);
        Frames(1);
        EXPECT_EQ(engine().sceneIndex(), 1);
        EXPECT_NE(engine().Find("Scene1"), nullptr);
    }
}

TEST_F(MainMenuTest, PlayPressedTwiceRunsTwoRoutinesThatEndWithTheMenu) {
    Frames(1);
    Command("play");
    Command("play");
    EXPECT_EQ(engine().RunningRoutines(), 2u);
    // Both routines come due on the same frame, yet a single load is counted.
    Frames(150);
    EXPECT_EQ(engine().sceneIndex(), 1);
    EXPECT_EQ(engine().sceneLoads(), 1u);

    // A second press a second later dies with the menu the first one replaced.
    LoadMenu();
    // The new scene has a new engine, so its load count starts again from zero.
    Frames(1);
    Command("play");
    Frames(60);
    Command("play");
    // The first press is now 150 frames old and loads the level. The second would come due 60
    // frames later, but its routine ended with the menu.
    Frames(90);
    EXPECT_EQ(engine().sceneLoads(), 1u);
    EXPECT_EQ(engine().RunningRoutines(), 0u);
    // Goes well past the frame on which the second press would have loaded, to show that no late
    // load follows.
    Frames(120);
    EXPECT_EQ(engine().sceneLoads(), 1u);
}

TEST_F(MainMenuTest, LayoutButtonsTellTheKitAndStoreTheChoice) {
    struct Case {
        void (MainMenu::*operation)();
        cl::ControlLayout layout;
        int control;
    };
    // The last row goes back to the wheel, which shows that a stored 2 is replaced by 1 and not
    // just written once.
    const Case cases[] = {
        {&MainMenu::ChangeControlSteering, cl::ControlLayout::SteeringWheel, 1},
        {&MainMenu::ChangeControlbtnz, cl::ControlLayout::Buttons, 2},
        {&MainMenu::ChangeControlSteering, cl::ControlLayout::SteeringWheel, 1},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const std::size_t sounds = cl::SoundLogOf(engine()).size();
        (menu().*c.operation)();
        EXPECT_EQ(cl::ControlLayoutOf(engine()), c.layout);
        EXPECT_EQ(progress->GetInt("Control"), c.control);
        ASSERT_EQ(cl::SoundLogOf(engine()).size(), sounds + 1);
        EXPECT_EQ(cl::SoundLogOf(engine()).back().object, "/ButtonSound");
        // Changing the layout does not leave the main page.
        EXPECT_TRUE(scene->main->activeSelf());
    }
}

TEST_F(MainMenuTest, BadLinkFileIsLoggedOnceAndOpensNothing) {
    // Each text fails in a different way: no file, broken JSON, an array, a missing key, a value
    // that is not a string. The second member is the part of the log line that must name the
    // cause.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "no such file"},
        {"{\"policy\": ", "line 1"},
        {"[\"https://example.com\"]", "expected an object of web addresses"},
        {R"({"policy": "https://example.com/privacy", "rateus": "https://example.com/rate"})", "missing \"more\""},
        {R"({"policy": "https://example.com/privacy", "more": "https://example.com/games", "rateus": 5})",
         "/rateus: expected a web address"},
    };
    for (auto [text, reason] : cases) {
        SCOPED_TRACE(reason);
        // Takes away the file of the previous case, so that a null text really means there is
        // none.
        std::filesystem::remove(content / "config" / "links.json");
        if (text) WriteLinks(text);
        NewInstallation();
        Frames(1);
        // Four presses for one expected log line: the file's failure is reported once per menu,
        // not per command. One bad or missing entry rejects the whole file, so policy opens
        // nothing even where its own address is good.
        for (const char* command : {"policy", "more", "rateus", "policy"}) Command(command);
        EXPECT_EQ(LinesContaining("the web links open nothing"), 1);
        // The log names the file by its place under content, not by the temporary folder it was
        // read from.
        EXPECT_TRUE(log.Contains("content/config/links.json"));
        EXPECT_TRUE(log.Contains(reason));
        EXPECT_TRUE(urls->opened().empty());
    }
}

TEST_F(MainMenuTest, ConfiguredAddressThatIsNotAWebPageIsRefused) {
    // The "json" delimiter is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string. The menu from SetUp has not run a frame yet, so
    // it still picks up this file.
    WriteLinks(R"json({"policy": "javascript:alert(1)", "more": "file:///etc/passwd",
                       "rateus": "https://example.com/rate"})json");
    Frames(1);
    // These entries are strings, so the file itself is accepted. Each address is judged when it is
    // opened, which is why rateus still works beside two refused ones.
    for (const char* command : {"policy", "more", "rateus"}) Command(command);
    EXPECT_TRUE(log.Contains("refused to open 'javascript:alert(1)'"));
    EXPECT_TRUE(log.Contains("refused to open 'file:///etc/passwd'"));
    EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://example.com/rate"});
}

TEST_F(MainMenuTest, OpenUrlOpensTheGivenLinkOnlyWhenItIsAWebAddress) {
    Frames(1);
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/news", true}, {"http://example.com", true}, {"ftp://example.com", false},
        {"https://example.com/a b", false}};
    for (auto [link, opened] : cases) {
        SCOPED_TRACE(link);
        // A new recorder for each link, so the count is 0 or 1 for this link alone.
        urls = std::make_shared<cl::RecordingUrlOpener>();
        engine().Provide<cl::UrlOpener>(urls);
        menu().Open_URL(link);
        EXPECT_EQ(urls->opened().size(), opened ? 1u : 0u);
    }
}

// The view is 60 degrees from an aspect of 1.9 up and 72 below it. An override of 0 means the
// screen's own aspect counts: 1280x720 is 1.78 and gets 72, while 1520x800 is exactly 1.9 and gets
// 60. An override of 1.9 on that same 1280x720 screen gets 60, so a set override wins.
TEST_F(MainMenuTest, MenuCameraWidensTheViewOnNarrowScreens) {
    struct Case {
        float aspectOverride;
        int screenWidth, screenHeight;
        float fieldOfView;
    };
    const Case cases[] = {
        {1.9f, 1280, 720, 60.0f},  {1.89f, 1280, 720, 72.0f}, {2.4f, 1280, 720, 60.0f},
        {0.0f, 1280, 720, 72.0f},  {0.0f, 2340, 1080, 60.0f}, {0.0f, 1520, 800, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aspectOverride << " " << c.screenWidth << "x" << c.screenHeight);
        NewInstallation();
        // Set before the first frame, when the camera component measures it.
        engine().screen = {c.screenWidth, c.screenHeight, {}, false};
        cl::GameObject* probe = engine().CreateObject("MenuView");
        auto* own = probe->AddComponent<cl::Camera>();
        own->aspectOverride = c.aspectOverride;
        probe->AddComponent<coachline::MenuCamera>();
        auto* main = scene->startCamera->GetComponent<cl::Camera>();
        // Neither 60 nor 72, so the value checked afterwards must have been written by the
        // component.
        main->fieldOfView = 45.0f;
        Frames(1);
        EXPECT_FLOAT_EQ(main->fieldOfView, c.fieldOfView);
        EXPECT_FLOAT_EQ(own->fieldOfView, 60.0f);  // the camera it measures is not the one it fits
    }
}

TEST_F(MainMenuTest, MenuCameraWithoutACameraOfItsOwnChangesNothing) {
    engine().CreateObject("MenuView")->AddComponent<coachline::MenuCamera>();
    auto* main = scene->startCamera->GetComponent<cl::Camera>();
    // Stays at 45 if the component, finding no camera beside it, stops after logging.
    main->fieldOfView = 45.0f;
    Frames(1);
    EXPECT_TRUE(log.Contains("has no Camera to measure"));
    EXPECT_FLOAT_EQ(main->fieldOfView, 45.0f);
}

TEST_F(MainMenuTest, PopupHidesItselfAfterEachShowingInRealTime) {
    Frames(1);
    // Game time stands still, so the popup can go away only if its wait is counted in real time.
    engine().SetTimeScale(0.0f);
    auto* hide = scene->money->AddComponent<coachline::HideAfter>();
    // Set while the popup is still hidden, since the wait begins when it is shown.
    hide->seconds = 0.5f;
    scene->money->SetActive(true);
    // Half a second is 30 frames, so this stops one short of the hiding.
    Frames(29);
    EXPECT_TRUE(scene->money->activeSelf());
    // Shown again after being closed early: a full new wait.
    scene->money->SetActive(false);
    // The first wait had one frame left. If it had survived the closing, the popup would vanish on
    // the next frame instead of lasting another 29.
    scene->money->SetActive(true);
    Frames(29);
    EXPECT_TRUE(scene->money->activeSelf());
    Frames(1);
    EXPECT_FALSE(scene->money->activeSelf());
}

// ---------------------------------------------------------------- drivers, modes, free money

TEST_F(MainMenuTest, DriverIsHiredOnlyWhenTheBalanceReachesItsPrice) {
    struct Case {
        int hire, coins;
        bool hired;
        int coinsAfter;
    };
    // A balance equal to the price is enough: 10100 hires driver 0 and leaves nothing, one coin
    // less is refused. Driver 4 costs 14200, leaving 5800 of 20000. Indexes 10 and -1 are outside
    // the ten drivers and are refused with the same message as a short balance, whatever the
    // coins.
    const Case cases[] = {
        {0, 10100, true, 0},  {0, 10099, false, 10099}, {9, 19900, true, 0},   {9, 19899, false, 19899},
        {4, 20000, true, 5800}, {10, 99999, false, 99999}, {-1, 99999, false, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hire);
        SCOPED_TRACE(c.coins);
        NewInstallation();
        Frames(1);
        // Written after the first frame, so it replaces the starting gift instead of having it
        // added.
        progress->SetInt("coins", c.coins);
        menu().DiverHiring(c.hire);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(scene->notEnough->activeSelf(), !c.hired);
        EXPECT_TRUE(scene->buttonSound->GetComponent<cl::AudioSource>()->isPlaying());
        // Checks all the drivers, so a purchase that also marked a neighbour, or was off by one
        // between index and key, would show.
        for (int i = 0; i < MainMenu::kDrivers; ++i) {
            const bool now = c.hired && i == c.hire;
            EXPECT_EQ(progress->GetInt("D" + std::to_string(i + 1)), now ? 1 : 0) << i;
            EXPECT_EQ(scene->hire[i]->activeSelf(), !now) << i;
            EXPECT_EQ(scene->employed[i]->activeSelf(), now) << i;
        }
    }
}

TEST_F(MainMenuTest, DriverShowsTheHiredDriversAndLeavesTheOthers) {
    Frames(1);
    progress->SetInt("D3", 1);
    // Only the value 1 counts as hired, so driver 7 keeps its Hire button.
    progress->SetInt("D7", 2);
    // Driver 1 has no key in the store, yet its Employed object stays up: Driver() turns hired
    // drivers on and does not turn the others off.
    scene->employed[0]->SetActive(true);  // as the scene shows it: untouched
    menu().Driver();
    EXPECT_FALSE(scene->hire[2]->activeSelf());
    EXPECT_TRUE(scene->employed[2]->activeSelf());
    EXPECT_TRUE(scene->hire[6]->activeSelf());
    EXPECT_TRUE(scene->employed[0]->activeSelf());
    EXPECT_FALSE(scene->buttonSound->GetComponent<cl::AudioSource>()->isPlaying());
}

TEST_F(MainMenuTest, ModeIsBoughtForSeventyThousandAndOnlyModesOneAndTwo) {
    struct Case {
        int mode, coins;
        bool bought;
    };
    // Exactly 70000 is enough and 69999 is not. Modes 0, 3 and -1 are not for sale: no balance
    // buys them, and they answer with the same message as too few coins.
    const Case cases[] = {{1, 70000, true}, {1, 69999, false}, {2, 70000, true}, {2, 80000, true},
                          {0, 99999, false}, {3, 99999, false}, {-1, 99999, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.coins);
        NewInstallation();
        Frames(1);
        progress->SetInt("coins", c.coins);
        menu().BuyMode(c.mode);
        EXPECT_EQ(Coins(), c.bought ? c.coins - 70000 : c.coins);
        EXPECT_EQ(scene->notEnough->activeSelf(), !c.bought);
        EXPECT_EQ(progress->GetInt("m1"), c.bought && c.mode == 1 ? 1 : 0);
        EXPECT_EQ(progress->GetInt("m2"), c.bought && c.mode == 2 ? 1 : 0);
        EXPECT_EQ(scene->modeLock1->activeSelf(), !(c.bought && c.mode == 1));
        EXPECT_EQ(scene->modeLock2->activeSelf(), !(c.bought && c.mode == 2));
        // A refused mode must not leave a key of its own in the store either.
        EXPECT_FALSE(progress->HasKey("m0"));
        EXPECT_FALSE(progress->HasKey("m3"));
    }
}

TEST_F(MainMenuTest, EachFreeMoneyOfferPaysHidesOnlyItsButtonAndOpensItsPage) {
    struct Case {
        int offer;
        const char* key;
        const char* page;  // null: opens nothing
    };
    // The third offer opens the page listed under "more" in the links file, and the fourth opens
    // none. All four pay 3000, which on top of the starting 5000 gives 8000.
    const Case cases[] = {{0, "yt", "https://example.com/channel"},
                          {1, "fb", "https://example.com/social"},
                          {2, "inst", "https://example.com/games"},
                          {3, "share", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        NewInstallation();
        Frames(1);
        menu().FreeMoney(c.offer);
        EXPECT_EQ(Coins(), 8000);
        EXPECT_EQ(progress->GetInt(c.key), 1);
        EXPECT_TRUE(scene->money->activeSelf());
        // The other three offers must stay on show.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(scene->offers[i]->activeSelf(), i != c.offer) << i;
        if (c.page)
            EXPECT_EQ(urls->opened(), std::vector<std::string>{c.page});
        else
            EXPECT_TRUE(urls->opened().empty());
    }
}

TEST_F(MainMenuTest, FreeMoneyOutsideTheOffersOnlyClicks) {
    Frames(1);
    // The indexes just outside 0 to 3. They still play the click but pay nothing and hide nothing.
    for (int offer : {-1, 4}) menu().FreeMoney(offer);
    EXPECT_EQ(Coins(), 5000);
    EXPECT_FALSE(scene->money->activeSelf());
    EXPECT_TRUE(scene->buttonSound->GetComponent<cl::AudioSource>()->isPlaying());
    for (auto* offer : scene->offers) EXPECT_TRUE(offer->activeSelf());
}

TEST_F(MainMenuTest, FreeMoneyPaysEachTimeItsButtonIsPressedAndWithoutAConfiguredPage) {
    // Leaves out "video" and "social". The file is still valid without them, so the lack shows up
    // only when an offer asks for its address.
    WriteLinks(R"({"policy": "https://example.com/privacy", "more": "https://example.com/games",
                  "rateus": "https://example.com/rate"})");
    Frames(1);
    // Paying does not depend on the flag set by an earlier press: 5000 and twice 3000 make 11000.
    // The missing address is logged on each press, unlike an unreadable file, which is reported
    // once.
    menu().FreeMoney(0);
    menu().FreeMoney(0);
    EXPECT_EQ(Coins(), 11000);
    EXPECT_TRUE(urls->opened().empty());
    EXPECT_EQ(LinesContaining("no address is configured for \"video\""), 2);
}

TEST_F(MainMenuTest, FreeMoneyButtonHidesTheOffersTakenAndNeverShowsOne) {
    Frames(1);
    progress->SetInt("yt", 1);
    progress->SetInt("share", 1);
    // Not equal to 1, so this offer does not count as taken and stays on show.
    progress->SetInt("fb", 2);
    // Hidden without a flag in the store. The refresh can hide offers but does not bring one back,
    // so it stays hidden.
    scene->offers[2]->SetActive(false);
    menu().FreeMoneyButton();
    EXPECT_FALSE(scene->offers[0]->activeSelf());
    EXPECT_TRUE(scene->offers[1]->activeSelf());
    EXPECT_FALSE(scene->offers[2]->activeSelf());
    EXPECT_FALSE(scene->offers[3]->activeSelf());
    EXPECT_EQ(Coins(), 5000);
}

TEST_F(MainMenuTest, ShowRewardedAsksTheAdManagerAndPaysNothingItself) {
    // No ADManager exists in this scene, so the request leads to no video. The money depends on
    // the ShowAd flag, which the button itself does not raise.
    NewInstallation(/*withAds=*/false);
    Frames(1);
    menu().ShowRewarded();
    Frames(2);
    EXPECT_EQ(Coins(), 5000);
    EXPECT_FALSE(MainMenu::ShowAd);
}

TEST_F(MainMenuTest, TopbtnHighlightsOnlyTheChosenTab) {
    Frames(1);
    // Lights another tab first, so that choosing tab 2 has one to put out.
    scene->glows[0]->SetActive(true);
    menu().Topbtn(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene->glows[i]->activeSelf(), i == 2) << i;
    // No tab has index 7, so none matches and all four go dark.
    menu().Topbtn(7);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(scene->glows[i]->activeSelf()) << i;
}

// The command line and the menu offer the levels the content holds, no more and no fewer.
TEST(Modes, TheLevelsOfferedAreTheContentsLevels) {
    // Reads the real content in the source tree, not a test folder, so adding a level there
    // without changing kLevels fails here. A missing "levels" entry fails too, since at() throws.
    std::ifstream in(std::filesystem::path(COACHLINE_SOURCE_DIR) / "content/scenes/scenes.json");
    ASSERT_TRUE(in);
    EXPECT_EQ(nlohmann::json::parse(in).at("levels").get<int>(), coachline::modes::kLevels);
}

}  // namespace
