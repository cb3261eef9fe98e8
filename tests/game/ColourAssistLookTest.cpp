/*
 * Checks that a scene's colour-assist look follows the setting in the progress store. Each test
 * builds a scene, runs a frame so that the component can act, then compares objects, a sprite and
 * a material with the expected look. The stored setting is the only input changed between frames,
 * and shared statics are reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "level/ColourAssistLook.hpp"
#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/Assists.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::ColourAssistLook;

constexpr cl::Color32 kPlain{230, 40, 40, 255};
constexpr cl::Color32 kSafe{240, 228, 66, 255};

// One of each thing the assist switches, with shared assets left as an earlier level may have
// left them: in the assisted look while the player has since switched the assist off.
struct Look {
    // The log and store come before the engine, which gets raw pointers to both, so they are
    // destroyed after it.
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> store;
    cl::Engine engine;
    cl::Texture disc{"disc"}, square{"square"};
    cl::Sprite lamp{"lamp"};
    cl::Material marker{"marker"};
    cl::GameObject *stripes = nullptr, *roundLens = nullptr;
    ColourAssistLook* look = nullptr;

    Look() {
        log.SetEcho(nullptr);
        store = cl::ProgressStore::OpenInMemory(log);
        engine.SetLog(&log);
        engine.SetStore(store.get());
        lamp.texture = &square;
        marker.color = kSafe;
        stripes = engine.CreateObject("Stripes");
        roundLens = engine.CreateObject("Round");
        roundLens->SetActive(false);
        look = engine.CreateObject("ColourAssist")->AddComponent<ColourAssistLook>();
        look->onlyOn = {stripes};
        look->onlyOff = {roundLens};
        // The picture and colour lists pair up by position: lamp shows disc when off and square
        // when on.
        look->sprites = {&lamp};
        look->offTextures = {&disc};
        look->onTextures = {&square};
        look->materials = {&marker};
        look->offColors = {kPlain};
        look->onColors = {kSafe};
    }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    void Expect(bool on) {
        EXPECT_EQ(stripes->activeSelf(), on);
        EXPECT_EQ(roundLens->activeSelf(), !on);
        EXPECT_EQ(lamp.texture, on ? &square : &disc);
        // Red and green both differ between the looks (230 against 240, 40 against 228), so either
        // channel tells them apart.
        EXPECT_EQ(marker.color.r, on ? kSafe.r : kPlain.r);
        EXPECT_EQ(marker.color.g, on ? kSafe.g : kPlain.g);
    }
};

struct ColourAssistLookTest : ::testing::Test {
    void SetUp() override {
        coachline::RegisterAllTypes();
        coachline::ResetStatics();
    }
    void TearDown() override { coachline::ResetStatics(); }
};

TEST_F(ColourAssistLookTest, FollowsThePlayersChoiceBothWaysFromTheFirstFrame) {
    Look scene;
    scene.Frame();
    // Nothing has been stored yet, so unset counts as off, and the leftover assisted look must be
    // undone.
    scene.Expect(false);
    for (int on : {1, 0, 1}) {
        SCOPED_TRACE(on);
        scene.store->SetInt(coachline::assists::kColourAssist, on);
        scene.Frame();
        scene.Expect(on == 1);
    }
}

TEST_F(ColourAssistLookTest, ListsOfUnequalLengthAreReportedAndTheirExtrasLeftAlone) {
    Look scene;
    scene.look->onTextures.clear();
    // Now one material faces two plain colours and one assisted, so its first pair is still
    // complete, while the sprite has no assisted picture.
    scene.look->offColors.push_back(kPlain);
    scene.store->SetInt(coachline::assists::kColourAssist, 1);
    scene.Frame();
    EXPECT_TRUE(scene.log.Contains("1 sprites but 1 plain and 0 assisted pictures"));
    EXPECT_TRUE(scene.log.Contains("1 materials but 2 plain and 1 assisted colours"));
    EXPECT_EQ(scene.lamp.texture, &scene.square) << "no assisted picture to give it";
    EXPECT_EQ(scene.marker.color.r, kSafe.r);
    EXPECT_TRUE(scene.stripes->activeSelf());
}

}  // namespace
