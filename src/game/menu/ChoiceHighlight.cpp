/*
 * Keeps the menu's marks and level description in step with MainMenu's static mode and level and
 * with the saved control layout. Show reads these sources afresh each time rather than being told
 * of changes. StepMode and StepLevel don't touch the marks themselves: they pass the new choice to
 * MainMenu, and the next Show picks up the result.
 */
#include "menu/ChoiceHighlight.hpp"

#include "menu/LockedModeNote.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ControlCodes.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

namespace {

// A choice outside the list marks nothing.
void MarkOnly(const std::vector<cl::Ref<cl::GameObject>>& marks, int chosen) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // The sign is tested before the cast, since -1 as a size_t would be a huge index.
        const bool shown = chosen >= 0 && static_cast<std::size_t>(chosen) == i;
        // Show runs every frame, so SetActive is called only on a mark whose own state differs.
        if (marks[i] && marks[i]->activeSelf() != shown) marks[i]->SetActive(shown);
    }
}

// The saved layout, as the level will start it: before the first choice, the buttons.
int ChosenControl(cl::Engine& engine) {
    const int saved = engine.hasStore() ? engine.store().GetInt(keys::kControl) : 0;
    return saved == kSteeringControl ? 1 : 0;
}

}  // namespace

void ChoiceHighlight::OnEnable() { Show(); }

void ChoiceHighlight::Update() { Show(); }

void ChoiceHighlight::Show() {
    MarkOnly(modeMarks, MainMenu::mode);
    MarkOnly(levelMarks, MainMenu::LevelNumber);
    MarkOnly(controlMarks, ChosenControl(engine()));
    ShowDescription();
}

void ChoiceHighlight::ShowDescription() {
    // Another mode's shelf would show its own description under this one's.
    MarkOnly(descriptionShelves, MainMenu::mode);
    // Both remembered values start at -1, so the first valid choice gets its description without a
    // press.
    if (MainMenu::mode == describedMode_ && MainMenu::LevelNumber == describedLevel_) return;
    MainMenu* m = menu.get();
    // Nothing is remembered while the menu is missing, so the next frame tries again.
    if (!m) return;
    describedMode_ = MainMenu::mode;
    describedLevel_ = MainMenu::LevelNumber;
    m->Levels(MainMenu::LevelNumber);
}

void ChoiceHighlight::StepMode(int step) {
    MainMenu* m = menu.get();
    // A step of 0 would keep the search below on a locked mode for ever.
    if (!m || step == 0) return;
    const int modes = static_cast<int>(modeMarks.size());
    const auto locked = [this](int i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // A mode with no entry, an empty entry or a hidden overlay counts as unlocked.
        return at < modeLocks.size() && modeLocks[at] && modeLocks[at]->activeInHierarchy();
    };
    int firstLocked = -1;
    // From mode 0 of 3 with step 1, a locked mode 1 is skipped and a free mode 2 chosen; if 2 is
    // locked as well, mode 1 is the one explained.
    for (int i = MainMenu::mode + step; i >= 0 && i < modes; i += step) {
        if (!locked(i)) {
            m->Modes(i);
            return;
        }
        if (firstLocked < 0) firstLocked = i;
    }
    // Nothing to choose that way: say what the next mode costs, as a press on its lock would.
    if (firstLocked >= 0)
        if (auto* note = gameObject().GetComponent<LockedModeNote>()) note->Explain(firstLocked);
}

void ChoiceHighlight::StepLevel(int step) {
    MainMenu* m = menu.get();
    const int to = MainMenu::LevelNumber + step;
    // The ends don't wrap: a step before the first level or past the last mark does nothing.
    if (!m || to < 0 || to >= static_cast<int>(levelMarks.size())) return;
    m->Levels(to);
}

void ChoiceHighlight::Describe(cl::TypeBuilder<ChoiceHighlight>& t) {
    t.Field("modeMarks", &ChoiceHighlight::modeMarks)
        .PerLevel("levelMarks", &ChoiceHighlight::levelMarks)
        .Field("controlMarks", &ChoiceHighlight::controlMarks)
        .Field("descriptionShelves", &ChoiceHighlight::descriptionShelves)
        .Field("modeLocks", &ChoiceHighlight::modeLocks)
        .Field("menu", &ChoiceHighlight::menu)
        .Method("StepMode", &ChoiceHighlight::StepMode)
        .Method("StepLevel", &ChoiceHighlight::StepLevel);
}

}  // namespace coachline
