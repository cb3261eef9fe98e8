#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Keeps the chosen mode and level across starts of the game: the first menu of a run puts
// back the last choice (a mode only while it is still bought), and every later change of
// `mode` or `LevelNumber` of `MainMenu`, in the menu or by the level's "Next level", is saved.
class ChoiceMemory : public cl::Component {
public:
    static constexpr const char* TypeName = "ChoiceMemory";
    static constexpr const char* kModeKey = "ChosenMode";
    static constexpr const char* kLevelKey = "ChosenLevel";

    static inline bool restored = false;  // once a run: a later menu keeps the choice the run made

    int modes = 3;
    int levels = 10;

    void Start() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<ChoiceMemory>& t);

private:
    void Restore();
    bool Unlocked(int mode) const;

    int savedMode_ = -1;
    int savedLevel_ = -1;
};

}  // namespace coachline
