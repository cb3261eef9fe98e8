#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/App.hpp"
#include "BootedGame.hpp"
#include "level/Gameplay.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

namespace fs = std::filesystem;

struct PauseCounter : cl::AudioBackend {
    int pauses = 0, resumes = 0;
    void Play(cl::AudioSource&, cl::AudioClip&, bool, float) override {}
    void Stop(cl::AudioSource&) override {}
    void PauseAll() override { ++pauses; }
    void ResumeAll() override { ++resumes; }
};

// A game with its save in a folder of its own and a sound backend that counts its pauses.
class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("coachline-lifecycle-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        app_ = testing::BootedGame(dir_ / "save");
        ASSERT_TRUE(app_);
        app_->engine().Provide<cl::AudioBackend>(audio_);
        ASSERT_TRUE(app_->Start());
    }
    void TearDown() override {
        app_.reset();
        fs::remove_all(dir_);
    }
    void StartLevel() {
        ASSERT_TRUE(app_->engine().LoadSceneNow(kLevelScene));
        app_->Frames(3);
        ASSERT_TRUE(Gameplay::Instance);
    }
    bool PausePanelShown() const {
        const auto& panel = Gameplay::Instance->PausePanel;
        return panel && panel->activeSelf();
    }

    fs::path dir_;
    std::shared_ptr<PauseCounter> audio_ = std::make_shared<PauseCounter>();
    std::unique_ptr<App> app_;
};

// Home button mid-level, then back: the pause panel waits over a slowed level, the sound
// holds and goes on, and a second notice of either changes nothing.
TEST_F(LifeCycle, LeavingMidLevelPausesItAndComingBackKeepsThePausePanel) {
    StartLevel();
    ASSERT_FALSE(PausePanelShown());
    for (int twice = 0; twice < 2; ++twice) {
        app_->EnterBackground();
        EXPECT_TRUE(PausePanelShown());
        EXPECT_FLOAT_EQ(app_->engine().timeScale(), Gameplay::kPausedTimeScale);
        EXPECT_EQ(audio_->pauses, 1);
    }
    app_->Frames(5);
    for (int twice = 0; twice < 2; ++twice) {
        app_->EnterForeground();
        app_->Frames(2);
        EXPECT_TRUE(PausePanelShown()) << "the player resumes with the panel's own button";
        EXPECT_FLOAT_EQ(app_->engine().timeScale(), Gameplay::kPausedTimeScale);
        EXPECT_EQ(audio_->resumes, 1);
    }
    Gameplay::Instance->Resume();
    EXPECT_FLOAT_EQ(app_->engine().timeScale(), 1.0f);
}

TEST_F(LifeCycle, TheMenuHasNothingToPause) {
    app_->EnterBackground();
    app_->Frames(2);
    EXPECT_FALSE(Gameplay::Instance);
    EXPECT_FLOAT_EQ(app_->engine().timeScale(), 1.0f);
    EXPECT_EQ(audio_->pauses, 1) << "the menu's music holds all the same";
    app_->EnterForeground();
    EXPECT_EQ(audio_->resumes, 1);
}

// A phone may end a backgrounded app at once: the database file alone, without its
// write-ahead log, already holds what the pause saved.
TEST_F(LifeCycle, GoingToTheBackgroundOrEndingLeavesTheSaveWholeInItsFile) {
    StartLevel();
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "terminating" : "background");
        const int coins = ending ? 250 : 750;
        app_->store().SetInt(keys::kCoins, coins);
        if (ending)
            app_->Terminating();
        else
            app_->EnterBackground();
        const fs::path copy = dir_ / (ending ? "copy-end" : "copy-bg");
        fs::create_directories(copy);
        fs::copy_file(app_->store().File(), copy / "progress.db");
        auto reopened = cl::ProgressStore::Open(copy, app_->engine().log());
        EXPECT_EQ(reopened->GetInt(keys::kCoins), coins);
    }
}

}  // namespace
}  // namespace coachline
