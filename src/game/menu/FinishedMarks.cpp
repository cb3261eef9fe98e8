/*
 * Shows a tick for each finished level of the chosen mode, reading the store on enabling and when
 * the mode changes.
 */
#include "menu/FinishedMarks.hpp"

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

void FinishedMarks::OnEnable() { Show(); }

void FinishedMarks::Update() {
    if (MainMenu::mode != shownMode_) Show();
}

void FinishedMarks::Show() {
    // Recorded before the store check, so without a store Update does not call Show again every
    // frame.
    shownMode_ = MainMenu::mode;
    if (!engine().hasStore()) return;
    cl::ProgressStore& progress = engine().store();
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const bool done = progress.GetInt(keys::FinishedLevel(shownMode_, static_cast<int>(i))) == 1;
        if (ticks[i] && ticks[i]->activeSelf() != done) ticks[i]->SetActive(done);
    }
}

void FinishedMarks::Describe(cl::TypeBuilder<FinishedMarks>& t) { t.Field("ticks", &FinishedMarks::ticks); }

}  // namespace coachline
