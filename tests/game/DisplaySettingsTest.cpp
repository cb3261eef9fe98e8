/*
 * Checks how the render scale and eco mode travel between the saved progress, the engine's display
 * options and the settings panel's captions. Restoring goes from the store to the options; a press
 * on the panel must change the options, the store and the caption together. The tests use a bare
 * engine with an in-memory store and call the panel's methods directly, without running a frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "menu/DisplaySettings.hpp"
#include "platform/Engine.hpp"
#include "platform/render/DisplayOptions.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "state/ProgressKeys.hpp"
#include "state/RegisterGame.hpp"

namespace {

using coachline::DisplaySettings;
namespace keys = coachline::keys;

struct DisplaySettingsTest : ::testing::Test {
    // The order matters: the engine is destroyed first, while the log and the store it points to
    // still exist.
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> progress;
    cl::Engine engine;

    void SetUp() override {
        coachline::RegisterAllTypes();
        log.SetEcho(nullptr);
        progress = cl::ProgressStore::OpenInMemory(log);
        engine.SetLog(&log);
        engine.SetStore(progress.get());
    }
    // The settings panel with its two captions, shown as the player opens it.
    DisplaySettings* OpenPanel(cl::Text*& scale, cl::Text*& eco) {
        cl::GameObject* panel = engine.CreateObject("SettingsPanel");
        // The panel is kept inactive until its caption fields are set, so nothing that runs on
        // opening finds them empty.
        panel->SetActive(false);
        scale = engine.CreateObject("RenderScale", panel)->AddComponent<cl::Text>();
        eco = engine.CreateObject("EcoMode", panel)->AddComponent<cl::Text>();
        auto* settings = panel->AddComponent<DisplaySettings>();
        settings->ScaleText = scale;
        settings->EcoText = eco;
        // No frame runs between this and the caption checks, so opening the panel has to write
        // both captions itself.
        panel->SetActive(true);
        return settings;
    }
};

TEST_F(DisplaySettingsTest, RestoreReadsTheSavedChoiceAndKeepsTheScaleDrawable) {
    struct Case {
        const char* name;
        bool saved;
        int percent, eco;
        float wantScale;
        bool wantEco;
    };
    // Percentages become fractions, 70 giving 0.7. Too small a positive value is raised to 0.5 and
    // too large a one cut to 1, but zero and negatives count as no choice and give full size, not
    // the smallest. Eco mode is on for exactly 1.
    const Case cases[] = {
        {"never chosen", false, 0, 0, 1.0f, false},
        {"a step of the panel", true, 70, 1, 0.7f, true},
        {"below the smallest drawable", true, 10, 0, 0.5f, false},
        {"above full size", true, 250, 0, 1.0f, false},
        {"negative", true, -40, 0, 1.0f, false},
        {"eco flag other than one", true, 85, 2, 0.85f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress = cl::ProgressStore::OpenInMemory(log);
        // Assigning the new store destroyed the old one, so the engine must be pointed at the new
        // one before anything uses it.
        engine.SetStore(progress.get());
        if (c.saved) {
            progress->SetInt(keys::kRenderScale, c.percent);
            progress->SetInt(keys::kEcoMode, c.eco);
        }
        // The eco flag starts as the opposite of the wanted one and the scale at a value no case
        // expects, so a Restore that left either alone would fail.
        cl::DisplayOf(engine) = {0.6f, !c.wantEco};  // whatever the last run left
        DisplaySettings::Restore(engine);
        EXPECT_FLOAT_EQ(cl::DisplayOf(engine).renderScale, c.wantScale);
        EXPECT_EQ(cl::DisplayOf(engine).eco, c.wantEco);
    }
}

TEST_F(DisplaySettingsTest, PressesStepTheScaleRoundAndToggleEcoModeSavingEachAndShowingIt) {
    cl::Text *scale = nullptr, *eco = nullptr;
    DisplaySettings* settings = OpenPanel(scale, eco);
    EXPECT_EQ(scale->text, "Render scale 100%");
    EXPECT_EQ(eco->text, "Eco mode: off");

    // Starting from 100, the steps go down and wrap from 50 back to 100; the fifth press shows
    // that the round begins again.
    for (int want : {85, 70, 50, 100, 85}) {
        settings->NextRenderScale();
        EXPECT_EQ(progress->GetInt(keys::kRenderScale), want);
        EXPECT_FLOAT_EQ(cl::DisplayOf(engine).renderScale, want / 100.0f);
        EXPECT_EQ(scale->text, "Render scale " + std::to_string(want) + "%");
    }
    settings->EcoMode();
    EXPECT_TRUE(cl::DisplayOf(engine).eco);
    EXPECT_EQ(progress->GetInt(keys::kEcoMode), 1);
    EXPECT_EQ(eco->text, "Eco mode: on");
    settings->EcoMode();
    EXPECT_FALSE(cl::DisplayOf(engine).eco);
    EXPECT_EQ(progress->GetInt(keys::kEcoMode), 0);
    EXPECT_EQ(eco->text, "Eco mode: off");
}

TEST_F(DisplaySettingsTest, AScaleBetweenStepsMovesToTheNextSmallerStep) {
    // Set in the options alone with nothing saved, so the panel must read the live value. From 77
    // the next step down is 70, not the 85 that follows 100.
    cl::DisplayOf(engine).renderScale = 0.77f;  // restored from a hand-edited save
    cl::Text *scale = nullptr, *eco = nullptr;
    DisplaySettings* settings = OpenPanel(scale, eco);
    EXPECT_EQ(scale->text, "Render scale 77%");
    settings->NextRenderScale();
    EXPECT_EQ(progress->GetInt(keys::kRenderScale), 70);
}

}  // namespace
