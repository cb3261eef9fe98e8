#include "menu/ChoiceMemory.hpp"

#include <string>

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"

namespace coachline {

void ChoiceMemory::Start() {
    if (!engine().hasStore()) return;
    if (!restored) Restore();
    restored = true;
    cl::ProgressStore& progress = engine().store();
    // A missing key reads 0, the choice a new game starts with: nothing is written until it changes.
    savedMode_ = progress.GetInt(kModeKey);
    savedLevel_ = progress.GetInt(kLevelKey);
}

bool ChoiceMemory::Unlocked(int mode) const {
    // Mode n (from 1) is bought when "m<n>" is 1; mode 0 is free.
    return mode == 0 || engine().store().GetInt("m" + std::to_string(mode)) == 1;
}

void ChoiceMemory::Restore() {
    cl::ProgressStore& progress = engine().store();
    // Nothing saved yet: the choice stays as the run has it. One the game no longer offers (a
    // shorter list, a mode not bought) is not put back.
    if (progress.HasKey(kModeKey)) {
        const int mode = progress.GetInt(kModeKey);
        if (mode >= 0 && mode < modes && Unlocked(mode)) MainMenu::mode = mode;
    }
    if (progress.HasKey(kLevelKey)) {
        const int level = progress.GetInt(kLevelKey);
        if (level >= 0 && level < levels) MainMenu::LevelNumber = level;
    }
}

void ChoiceMemory::Update() {
    if (!engine().hasStore() || (MainMenu::mode == savedMode_ && MainMenu::LevelNumber == savedLevel_)) return;
    cl::ProgressStore& progress = engine().store();
    if (MainMenu::mode != savedMode_) progress.SetInt(kModeKey, MainMenu::mode);
    if (MainMenu::LevelNumber != savedLevel_) progress.SetInt(kLevelKey, MainMenu::LevelNumber);
    savedMode_ = MainMenu::mode;
    savedLevel_ = MainMenu::LevelNumber;
}

void ChoiceMemory::Describe(cl::TypeBuilder<ChoiceMemory>& t) {
    t.Field("modes", &ChoiceMemory::modes).Field("levels", &ChoiceMemory::levels);
}

}  // namespace coachline
