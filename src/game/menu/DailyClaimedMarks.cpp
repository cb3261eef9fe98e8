/*
 * Shows or hides each day's claimed mark from the saved reward values, on enabling and again every
 * frame.
 */
#include "menu/DailyClaimedMarks.hpp"

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void DailyClaimedMarks::OnEnable() { Show(); }

void DailyClaimedMarks::Update() { Show(); }

void DailyClaimedMarks::Show() {
    if (!engine().hasStore()) return;
    const auto& store = engine().store();
    const float last = store.GetFloat(keys::kRewardscore);
    const bool waiting = store.GetFloat(keys::kRewards) == 1.0f;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const float day = static_cast<float>(k + 1);
        // With last at 3, days 1 and 2 are marked while the reward is waiting, and day 3 joins
        // them once it is not.
        SetShown(marks[k], day < last || (day == last && !waiting));
    }
}

void DailyClaimedMarks::Describe(cl::TypeBuilder<DailyClaimedMarks>& t) {
    t.Field("marks", &DailyClaimedMarks::marks);
}

}  // namespace coachline
