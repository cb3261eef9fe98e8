#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

class MainMenu;

// Marks the mode, the level and the driving controls the player has chosen: of each list it
// shows the mark of the current choice and hides the others, every frame, so a choice made
// anywhere (a button, a key, a saved game) shows at once. It keeps the chosen level's
// description up too, from the first frame and across a change of mode.
class ChoiceHighlight : public cl::Component {
public:
    static constexpr const char* TypeName = "ChoiceHighlight";

    std::vector<cl::Ref<cl::GameObject>> modeMarks;           // one per mode
    std::vector<cl::Ref<cl::GameObject>> levelMarks;          // one per level
    std::vector<cl::Ref<cl::GameObject>> controlMarks;        // the buttons layout, the steering wheel
    std::vector<cl::Ref<cl::GameObject>> descriptionShelves;  // each mode's level descriptions
    std::vector<cl::Ref<cl::GameObject>> modeLocks;           // each mode's lock overlay; none for a free mode
    cl::Ref<MainMenu> menu;                                   // the menu whose mode and level steps the arrows take

    void OnEnable() override;
    void Update() override;

    // The "<" and ">" beside the mode and level titles, for the keys and the pad: the nearest
    // unlocked mode that way (a locked one in between explains itself), the neighbouring level.
    void StepMode(int step);
    void StepLevel(int step);

    static void Describe(cl::TypeBuilder<ChoiceHighlight>& t);

private:
    void Show();
    void ShowDescription();

    int describedMode_ = -1;
    int describedLevel_ = -1;
};

}  // namespace coachline
