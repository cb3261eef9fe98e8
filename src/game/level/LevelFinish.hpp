#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// On the completion panel: when the panel comes up it saves the level as finished (the menu
// ticks it) and offers the next level of the mode while there is one; its button plays it.
class LevelFinish : public cl::Component {
public:
    static constexpr const char* TypeName = "LevelFinish";

    cl::Ref<cl::GameObject> nextButton;  // hidden after the mode's last level

    void OnEnable() override;

    // Moves the choice on to the next level and loads the level scene for it.
    void NextLevel();

    static void Describe(cl::TypeBuilder<LevelFinish>& t);

private:
    bool HasNextLevel() const;
};

}  // namespace coachline
