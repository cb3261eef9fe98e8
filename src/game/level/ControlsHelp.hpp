#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The help panel of the level's HUD and of the menu: what every key and pad button does there,
// written from the engine's key table when the scene starts and whenever it is shown, so the help never differs from what
// the keys do. The "?" button and F1 (pad Back) show and hide it; the level's is a pause too.
class ControlsHelp : public cl::Component {
public:
    static constexpr const char* TypeName = "ControlsHelp";

    cl::Ref<cl::GameObject> panel;  // the help panel that ToggleHelp shows and hides
    cl::Ref<cl::Text> actions;      // one line per binding, in three columns: what it does,
    cl::Ref<cl::Text> keys;         // its keys,
    cl::Ref<cl::Text> pad;          // its pad buttons
    bool menu = false;  // the menu's keys (and the garage's) rather than the level's

    void Start() override;
    void ToggleHelp();
    // Fills the three columns from the engine's key table.
    void Write();

    static void Describe(cl::TypeBuilder<ControlsHelp>& t);

private:
    // The level's help holds the level as the pause button does while it is open.
    void PauseWhileOpen(bool open);

    bool pausedLevel_ = false;  // the help's opening slowed the level
};

}  // namespace coachline
