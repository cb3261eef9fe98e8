/*
 * Turns the mode number left in MainMenu::mode into the look of the level. Start picks one row of
 * a constant table and hands its values to Show, Tint and ApplyTextures. These log a warning and
 * carry on when the scene lacks an object, material or texture, so an incomplete scene is still
 * dressed as far as possible.
 */
#include "menu/ModeScenes.hpp"

#include <string>

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"

namespace coachline {

namespace {

// kUntouched must differ from kHidden: it means no call at all, not switching the object off.
constexpr int kShown = 1, kHidden = 0, kUntouched = -1;

// One row per mode: what its first frame does. kUntouched leaves an object as the scene shows it.
struct ModeLook {
    cl::Color32 fog;
    int scene0, scene1;           // Scene[0], Scene[1]
    int sceneEffect1, sceneEffect2;  // SceneEffect[1], SceneEffect[2]
    int effect;                   // the effect shown, or kUntouched
    cl::Color32 tint7, tint8;     // "_Color" of mat[7] and mat[8]
    int textureSet;               // index into SceneTex
};
constexpr cl::Color32 kGreyFog{236, 236, 236, 255};
constexpr cl::Color32 kWhite{255, 255, 255, 255};
// The row number is the mode. The last column is not in step with it: mode 1 takes texture set 2
// and mode 2 takes set 1.
constexpr ModeLook kLooks[] = {
    {kGreyFog, kShown, kHidden, kHidden, kHidden, kUntouched, kWhite, {183, 183, 183, 255}, 0},
    {{255, 180, 100, 255}, kHidden, kShown, kHidden, kShown, 0, {168, 168, 168, 255}, {118, 118, 118, 255}, 2},
    {kGreyFog, kHidden, kShown, kShown, kHidden, 1, kWhite, kWhite, 1},
};
constexpr int kTintedA = 7, kTintedB = 8;

}  // namespace

void ModeScenes::Show(const std::vector<cl::Ref<cl::GameObject>>& list, int index, bool shown) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size() && list[static_cast<std::size_t>(index)]) {
        list[static_cast<std::size_t>(index)]->SetActive(shown);
        return;
    }
    engine().log().Warn("ModeScenes: the scene gives no object at index " + std::to_string(index) + "; skipped");
}

// Checks only the upper bound, so callers must pass an index of 0 or more; Start passes 7 and 8.
void ModeScenes::Tint(int index, cl::Color32 colour) {
    if (index < static_cast<int>(mat.size()) && mat[static_cast<std::size_t>(index)]) {
        mat[static_cast<std::size_t>(index)]->SetColor("_Color", colour);
        return;
    }
    engine().log().Warn("ModeScenes: no material " + std::to_string(index) + " to tint; skipped");
}

// Pairs textures with materials by position, so the order of ModeTex must follow mat. Empty
// material slots are skipped without shifting the rest.
void ModeScenes::ApplyTextures(int set) {
    if (set < 0 || static_cast<std::size_t>(set) >= SceneTex.size()) {
        engine().log().Warn("ModeScenes: no texture set " + std::to_string(set) + "; the materials keep theirs");
        return;
    }
    const std::vector<cl::Texture*>& textures = SceneTex[static_cast<std::size_t>(set)].ModeTex;
    for (std::size_t i = 0; i < mat.size(); ++i) {
        if (!mat[i]) continue;
        if (i >= textures.size()) {
            engine().log().Warn("ModeScenes: texture set " + std::to_string(set) + " has no texture for material " +
                                std::to_string(i) + "; it keeps its own");
            continue;
        }
        mat[i]->mainTexture = textures[i];
    }
}

void ModeScenes::Start() {
    cl::RenderSettings& render = engine().renderSettings();
    render.fog = true;
    const int mode = MainMenu::mode;
    // For a mode outside 0 to 2, fog is on but its colour and the scene stay as they were.
    if (mode < 0 || mode >= static_cast<int>(std::size(kLooks))) return;
    const ModeLook& look = kLooks[mode];
    render.fogColor = look.fog;
    const struct {
        const std::vector<cl::Ref<cl::GameObject>>& list;
        int index, state;
    } objects[] = {{Scene, 0, look.scene0}, {Scene, 1, look.scene1}, {SceneEffect, 1, look.sceneEffect1},
                   {SceneEffect, 2, look.sceneEffect2}};
    for (const auto& o : objects)
        if (o.state != kUntouched) Show(o.list, o.index, o.state == kShown);
    // Only switches the chosen effect on; the other effects keep the state the scene gave them.
    if (look.effect != kUntouched) Show(effect, look.effect, true);
    Tint(kTintedA, look.tint7);
    Tint(kTintedB, look.tint8);
    ApplyTextures(look.textureSet);
}

void ModeScenes::Describe(cl::TypeBuilder<ModeScenes>& t) {
    t.Field("Scene", &ModeScenes::Scene)
        .Field("effect", &ModeScenes::effect)
        .Field("SceneEffect", &ModeScenes::SceneEffect)
        .Field("mat", &ModeScenes::mat)
        .Field("SceneTex", &ModeScenes::SceneTex);
}

}  // namespace coachline
