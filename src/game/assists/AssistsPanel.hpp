#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {
class Engine;
}

namespace coachline {

// The Assists panel of the menu's Settings and of the pause panel: one row per assist, whose
// value a press changes, saves as its progress key and applies at once; its last row opens the
// Controls list. A row is chosen by its name (a press, the steps, the digits) and the chosen one
// is marked by `frame`, through which Return or the pad's A changes it.
class AssistsPanel : public cl::Component {
public:
    static constexpr const char* TypeName = "AssistsPanel";

    // The rows, in this order (the scene's value buttons and captions follow it).
    enum Row { Toggles, StopAssist, AudioCues, ColourAssist, TextScale, GameSpeed, LargeControls, Controls, kRows };

    std::vector<cl::Ref<cl::GameObject>> values;  // each row's value button, in row order
    std::vector<cl::Ref<cl::Text>> labels;         // what each says is set
    cl::Ref<cl::GameObject> frame;                 // marks the chosen row, on its value button
    cl::Ref<cl::GameObject> controls;              // the Controls list the last row opens

    // At boot, before any frame: the saved text size and bindings in force.
    static void Restore(cl::Engine& engine);
    // What the saved assists ask of the engine, at once: the text size.
    static void Apply(cl::Engine& engine);

    void OnEnable() override;
    void FocusRow(int row);
    void PressRow() { Choose(focused_); }
    // A switch turns over; a choice steps to the next (after the last, the first).
    void Choose(int row);
    int focused() const { return focused_; }
    static void Describe(cl::TypeBuilder<AssistsPanel>& t);

private:
    void ShowValues();
    int focused_ = 0;
};

// Where the keys' steps stand in the rows list: set to `row`, so Up and Down go on from a row
// chosen by a finger as from one chosen by a key.
void PlaceKeysAt(cl::Engine& engine, int row);

}  // namespace coachline
