/*
 * Checks how the ModeScenes component sets up a scene from the static MainMenu::mode during its
 * first frame: fog colour, which objects are shown, the tint of two materials and the texture set.
 * Build makes a fresh engine and fills the component's lists, FirstFrame writes the mode and runs
 * one frame, and the tests then read objects, materials and render settings back. The mode is
 * static and outlives a scene, so the statics are reset before and after a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/MainMenu.hpp"
#include "menu/ModeScenes.hpp"
#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::MainMenu;
using coachline::ModeScenes;

// The texture sets are filled to this same size, so material i takes texture i of the chosen set.
// The tests look for tints on materials 7 and 8 and use 6 as the untouched neighbour.
constexpr int kMaterials = 9;
// Differs from the tints expected in the mode table, so a material still holding it has clearly
// not been tinted.
constexpr cl::Color32 kSceneColour{10, 20, 30, 255};

bool Same(cl::Color32 a, cl::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Two scene sets, two effects, three scene effects, nine materials and three texture sets.
struct ModeScenesTest : ::testing::Test {
    cl::Log log;
    std::unique_ptr<cl::Engine> world;
    ModeScenes* dress = nullptr;
    std::vector<cl::GameObject*> scene, effect, sceneEffect;
    std::vector<std::unique_ptr<cl::Material>> materials;
    std::vector<std::unique_ptr<cl::Texture>> textures;
    // Points at the first entry of textures. A material still holding it was given nothing from a
    // set.
    const cl::Texture* original = nullptr;

    void SetUp() override {
        coachline::RegisterAllTypes();
        coachline::ResetStatics();
        log.SetEcho(nullptr);
        Build();
    }
    // A fresh scene: new objects, materials and texture sets.
    void Build() {
        // These raw pointers refer to objects of the engine about to be replaced, so they are
        // dropped first. The engine in turn goes before the materials and textures, because its
        // component refers to them.
        dress = nullptr;
        scene.clear();
        effect.clear();
        sceneEffect.clear();
        world = std::make_unique<cl::Engine>();
        materials.clear();
        textures.clear();
        cl::Engine& engine = *world;
        engine.SetLog(&log);
        auto objects = [&](const char* prefix, int n, std::vector<cl::GameObject*>& out, bool shown) {
            for (int i = 0; i < n; ++i) {
                out.push_back(engine.CreateObject(prefix + std::to_string(i)));
                out.back()->SetActive(shown);
            }
        };
        objects("Scene", 2, scene, true);
        // Effects start hidden while the other two groups start shown, so a skipped switch is
        // noticed, such as Scene1 still showing in mode 0.
        objects("Effect", 2, effect, false);
        objects("SceneEffect", 3, sceneEffect, true);
        textures.push_back(std::make_unique<cl::Texture>("original"));
        original = textures.back().get();
        for (int i = 0; i < kMaterials; ++i) {
            materials.push_back(std::make_unique<cl::Material>("m" + std::to_string(i)));
            materials.back()->color = kSceneColour;
            materials.back()->mainTexture = textures.front().get();
        }
        dress = engine.CreateObject("ModeScenes")->AddComponent<ModeScenes>();
        dress->Scene = {scene.begin(), scene.end()};
        dress->effect = {effect.begin(), effect.end()};
        dress->SceneEffect = {sceneEffect.begin(), sceneEffect.end()};
        for (auto& m : materials) dress->mat.push_back(m.get());
        for (const char* set : {"city", "coast", "hills"}) {
            coachline::SceneSettingother s;
            for (int i = 0; i < kMaterials; ++i) {
                textures.push_back(std::make_unique<cl::Texture>(std::string(set) + std::to_string(i)));
                s.ModeTex.push_back(textures.back().get());
            }
            dress->SceneTex.push_back(s);
        }
    }
    void TearDown() override { coachline::ResetStatics(); }

    void FirstFrame(int mode) {
        // The mode has to be in place before the first frame, since a value written later is not
        // picked up by the same scene.
        MainMenu::mode = mode;
        world->Frame(1.0f / 60.0f);
    }
    cl::RenderSettings& render() { return world->renderSettings(); }
    std::string TextureOf(int i) const { return materials[static_cast<std::size_t>(i)]->mainTexture->name; }
};

TEST_F(ModeScenesTest, EachModeDressesTheSceneByItsRow) {
    // The last field is the name prefix of the expected set. The set does not follow the mode
    // number: mode 1 takes hills, which is set 2, and mode 2 takes coast, which is set 1.
    struct Row {
        int mode;
        cl::Color32 fog;
        bool scene0, scene1, effect0, effect1, sceneEffect1, sceneEffect2;
        cl::Color32 tint7, tint8;
        const char* textures;
    };
    const Row rows[] = {
        {0, {236, 236, 236, 255}, true, false, false, false, false, false, {255, 255, 255, 255}, {183, 183, 183, 255},
         "city"},
        {1, {255, 180, 100, 255}, false, true, true, false, false, true, {168, 168, 168, 255}, {118, 118, 118, 255},
         "hills"},
        {2, {236, 236, 236, 255}, false, true, false, true, true, false, {255, 255, 255, 255}, {255, 255, 255, 255},
         "coast"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        // The previous row leaves objects switched and materials changed, so a row gets a scene of
        // its own.
        Build();
        FirstFrame(r.mode);
        EXPECT_TRUE(render().fog);
        EXPECT_TRUE(Same(render().fogColor, r.fog));
        EXPECT_EQ(scene[0]->activeSelf(), r.scene0);
        EXPECT_EQ(scene[1]->activeSelf(), r.scene1);
        EXPECT_EQ(effect[0]->activeSelf(), r.effect0);
        EXPECT_EQ(effect[1]->activeSelf(), r.effect1);
        EXPECT_TRUE(sceneEffect[0]->activeSelf());  // no mode touches it
        EXPECT_EQ(sceneEffect[1]->activeSelf(), r.sceneEffect1);
        EXPECT_EQ(sceneEffect[2]->activeSelf(), r.sceneEffect2);
        EXPECT_TRUE(Same(materials[7]->GetColor("_Color"), r.tint7));
        EXPECT_TRUE(Same(materials[8]->GetColor("_Color"), r.tint8));
        EXPECT_TRUE(Same(materials[6]->GetColor("_Color"), kSceneColour));
        for (int i = 0; i < kMaterials; ++i) EXPECT_EQ(TextureOf(i), r.textures + std::to_string(i)) << i;
    }
}

TEST_F(ModeScenesTest, AnUnknownModeOnlySwitchesTheFogOn) {
    // Read before the frame, so the test needs no knowledge of the engine's default fog colour.
    const cl::Color32 before = render().fogColor;
    FirstFrame(3);
    EXPECT_TRUE(render().fog);
    EXPECT_TRUE(Same(render().fogColor, before));
    EXPECT_TRUE(scene[0]->activeSelf());
    EXPECT_TRUE(scene[1]->activeSelf());
    EXPECT_FALSE(effect[0]->activeSelf());
    EXPECT_FALSE(effect[1]->activeSelf());
    EXPECT_TRUE(sceneEffect[2]->activeSelf());
    EXPECT_TRUE(Same(materials[7]->GetColor("_Color"), kSceneColour));
    EXPECT_EQ(materials[0]->mainTexture, original);
}

TEST_F(ModeScenesTest, ModeChosenLaterChangesNothingUntilTheSceneLoadsAgain) {
    FirstFrame(0);
    MainMenu::mode = 1;
    // Ten more frames would expose a repeated check of the mode: with mode 1 the fog would turn to
    // 255, 180, 100 and Scene0 would be hidden.
    for (int i = 0; i < 10; ++i) world->Frame(1.0f / 60.0f);
    EXPECT_TRUE(Same(render().fogColor, {236, 236, 236, 255}));
    EXPECT_TRUE(scene[0]->activeSelf());
}

TEST_F(ModeScenesTest, ShortTextureSetAndMissingObjectsAreLoggedAndTheRestApplies) {
    // Mode 1 uses set 2, which now has textures for materials 0 to 3, so material 4 is the first
    // one without.
    dress->SceneTex[2].ModeTex.resize(4);
    // Mode 1 also switches scene effect 2, and with one entry left that index lies past the end.
    dress->SceneEffect.resize(1);
    FirstFrame(1);
    EXPECT_EQ(TextureOf(3), "hills3");
    EXPECT_EQ(materials[4]->mainTexture, original);
    EXPECT_TRUE(log.Contains("texture set 2 has no texture for material 4"));
    EXPECT_TRUE(log.Contains("no object at index 2"));
    // The effects and tints are still applied, so neither gap ends the setup early.
    EXPECT_TRUE(effect[0]->activeSelf());
    EXPECT_TRUE(Same(materials[7]->GetColor("_Color"), {168, 168, 168, 255}));
}

}  // namespace
