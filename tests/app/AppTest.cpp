/*
 * Checks what one run of the game hands on to the next in the same process. The first test dirties
 * the statics, the engine's settings and the logs, then expects a second boot to show none of it.
 * The second boots three games on one data folder and expects the saved mode and level to return,
 * unless the mode is locked again. Block scopes destroy each game before the next one boots.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/App.hpp"
#include "BootedGame.hpp"
#include "level/Gameplay.hpp"
#include "level/PlayerScript.hpp"
#include "menu/MainMenu.hpp"
#include "platform/ads/AdConfig.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "state/Scenes.hpp"
#include "state/Statics.hpp"

namespace coachline {
namespace {

using testing::BootedGame;

// What a run leaves behind (statics, handles, the control layout, the ad config, the logs)
// is not what the next run in the same process starts with.
TEST(App, ASecondGameInTheSameProcessStartsAsCleanAsTheFirst) {
    std::string appId;
    {
        auto first = BootedGame();
        ASSERT_TRUE(first->Start());
        appId = cl::AdConfigOf(first->engine()).appId;
        ASSERT_FALSE(appId.empty()) << "the content's ad config is read at boot";
        ASSERT_TRUE(first->engine().LoadSceneNow(kLevelScene));
        first->Frames(2);
        ASSERT_TRUE(Gameplay::Instance);
        ASSERT_TRUE(PlayerScript::Instance);

        // Gives each static a value other than its initial one: 0 becomes 1, anything else 0. One
        // that is not reset must then fail the comparison below.
        for (const StaticValue& s : Statics()) s.Set(s.initial == 0.0 ? 1.0 : 0.0);
        cl::ControlLayoutOf(first->engine()) = cl::ControlLayout::SteeringWheel;
        first->engine().Service<cl::AdConfig>()->appId = "changed by the first run";
        first->engine().log().Info("a line of the first run");
        cl::SoundLogOf(first->engine()).push_back({0.0, "/FirstRun", "click", true});
    }

    auto second = BootedGame();
    // Compared before Start, while no frame of the second game has run that could change a value.
    for (const StaticValue& s : Statics()) EXPECT_EQ(s.Get(), s.initial) << s.name;
    EXPECT_FALSE(Gameplay::Instance);
    EXPECT_FALSE(PlayerScript::Instance);
    EXPECT_EQ(cl::ControlLayoutOf(second->engine()), cl::kDefaultControlLayout);
    EXPECT_EQ(cl::AdConfigOf(second->engine()).appId, appId);
    EXPECT_FALSE(second->engine().log().Contains("a line of the first run"));
    EXPECT_TRUE(cl::SoundLogOf(second->engine()).empty());

    ASSERT_TRUE(second->Start());
    EXPECT_EQ(second->engine().sceneIndex(), 0) << "the second game opens on its menu";
}

// The chosen mode and level outlive the run; a mode no longer bought is not put back.
TEST(App, TheChosenModeAndLevelAreThereAtTheNextStart) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("coachline-choice-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    const auto game = [&dir] {
        auto app = BootedGame(dir);
        EXPECT_TRUE(app->Start());
        app->Frames(2);
        return app;
    };
    {
        auto first = game();
        EXPECT_EQ(MainMenu::mode, 0);
        EXPECT_EQ(MainMenu::LevelNumber, 0);
        first->engine().store().SetInt("m1", 1);
        MainMenu::mode = 1;
        MainMenu::LevelNumber = 6;
        // The choice was made by writing the statics alone; this frame and the game's end are its
        // chances to be saved.
        first->Frames(1);
    }
    {
        auto second = game();
        EXPECT_EQ(MainMenu::mode, 1);
        EXPECT_EQ(MainMenu::LevelNumber, 6);
        second->engine().store().SetInt("m1", 0);
    }
    auto third = game();
    EXPECT_EQ(MainMenu::mode, 0) << "mode 1 is locked again";
    EXPECT_EQ(MainMenu::LevelNumber, 6);
    // Ends the last game before its data folder is deleted.
    third.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace coachline
