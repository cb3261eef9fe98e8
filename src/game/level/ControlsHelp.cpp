/*
 * Fills three parallel text columns from the key table and switches the help panel, slowing the
 * level meanwhile when the help is the level's. Start fills the columns once, and ToggleHelp fills
 * them again before showing the panel, then passes the panel's new state to PauseWhileOpen.
 * pausedLevel_ carries over from opening to closing, so that closing undoes just the slowing that
 * opening did.
 */
#include "level/ControlsHelp.hpp"

#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "platform/input/DrivingKeys.hpp"
#include "state/GameKeys.hpp"

namespace coachline {

void ControlsHelp::Start() { Write(); }

void ControlsHelp::Write() {
    const auto* table = engine().Service<cl::KeyTable>();
    if (!table) return;
    // Every binding adds one line to all three strings, even an empty one, so the columns stay
    // level row by row.
    std::string a, k, p;
    for (const cl::DrivingKeys::Binding& b : cl::DrivingKeys::Help(*table, menu ? kMenuKeysPage : kLevelKeysPage)) {
        a += b.action + "\n";
        k += b.keys + "\n";
        p += b.pad + "\n";
    }
    if (actions) actions->text = a;
    if (keys) keys->text = k;
    if (pad) pad->text = p;
}

void ControlsHelp::ToggleHelp() {
    cl::GameObject* o = panel.get();
    if (!o) return;
    // Shown with the bindings in force, should one have changed since the scene started.
    if (!o->activeSelf()) Write();
    o->SetActive(!o->activeSelf());
    if (!menu) PauseWhileOpen(o->activeSelf());
}

void ControlsHelp::PauseWhileOpen(bool open) {
    // Slowed as the pause button slows the level; a pause already on (its panel) is the player's own.
    const float running = Gameplay::Instance ? Gameplay::Instance->LevelSpeed() : 1.0f;
    if (open) {
        pausedLevel_ = engine().time().timeScale == running;
        if (pausedLevel_) engine().SetTimeScale(Gameplay::kPausedTimeScale);
        return;
    }
    const Gameplay* level = Gameplay::Instance.get();
    const bool pausePanelUp = level && level->PausePanel && level->PausePanel->activeSelf();
    // A pause panel raised while the help was open keeps the level slowed after the help closes.
    if (pausedLevel_ && !pausePanelUp) engine().SetTimeScale(running);
    pausedLevel_ = false;
}

void ControlsHelp::Describe(cl::TypeBuilder<ControlsHelp>& t) {
    t.Field("panel", &ControlsHelp::panel)
        .Field("actions", &ControlsHelp::actions)
        .Field("keys", &ControlsHelp::keys)
        .Field("pad", &ControlsHelp::pad)
        .Field("menu", &ControlsHelp::menu)
        .Method("ToggleHelp", &ControlsHelp::ToggleHelp);
}

}  // namespace coachline
