#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Marks the mode and the level the player has chosen: of each list it shows the mark of the
// current choice and hides the others, every frame, so a choice made anywhere shows at once.
class ChoiceHighlight : public cl::Component {
public:
    static constexpr const char* TypeName = "ChoiceHighlight";

    std::vector<cl::Ref<cl::GameObject>> modeMarks;   // one per mode
    std::vector<cl::Ref<cl::GameObject>> levelMarks;  // one per level

    void OnEnable() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<ChoiceHighlight>& t);

private:
    void Show();
};

}  // namespace coachline
