#include "level/LevelFinish.hpp"

#include "level/Gameplay.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void LevelFinish::OnEnable() {
    if (engine().hasStore()) engine().store().SetInt(keys::FinishedLevel(MainMenu::mode, MainMenu::LevelNumber), 1);
    SetShown(nextButton, HasNextLevel());
}

bool LevelFinish::HasNextLevel() const {
    // Every mode offers as many levels as the level scene holds.
    const Gameplay* level = Gameplay::Instance.get();
    return level && MainMenu::LevelNumber >= 0 &&
           static_cast<std::size_t>(MainMenu::LevelNumber) + 1 < level->Level.size();
}

void LevelFinish::NextLevel() {
    Gameplay* level = Gameplay::Instance.get();
    if (!level || !HasNextLevel()) return;
    ++MainMenu::LevelNumber;
    // As Restart: the click, then the level scene again, now for the next level.
    level->Restart();
}

void LevelFinish::Describe(cl::TypeBuilder<LevelFinish>& t) {
    t.Field("nextButton", &LevelFinish::nextButton).Method("NextLevel", &LevelFinish::NextLevel);
}

}  // namespace coachline
