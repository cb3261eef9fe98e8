/*
 * Fills three text columns from the bindings table at start, and flips the panel's visibility on
 * each ToggleHelp call.
 */
#include "level/ControlsHelp.hpp"

#include "platform/input/DrivingKeys.hpp"

namespace coachline {

void ControlsHelp::Start() {
    // Each binding adds one newline-ended row to all three strings, so a given row describes the
    // same binding in every column.
    std::string a, k, p;
    for (const cl::DrivingKeys::Binding& b : cl::DrivingKeys::Bindings(menu)) {
        a += b.action + "\n";
        k += b.keys + "\n";
        p += b.pad + "\n";
    }
    if (actions) actions->text = a;
    if (keys) keys->text = k;
    if (pad) pad->text = p;
}

void ControlsHelp::ToggleHelp() {
    if (cl::GameObject* o = panel.get()) o->SetActive(!o->activeSelf());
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
