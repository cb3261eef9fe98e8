/*
 * Writes the ledger's amounts and the saved coin balance into the labels when the panel is enabled
 * and again on each update, so a late change still appears.
 */
#include "level/LevelSummary.hpp"

#include "level/LevelLedger.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

namespace {

// Assigns only when the words differ, because Show runs every frame; an unset label is skipped.
void Put(const cl::Ref<cl::Text>& label, const std::string& words) {
    if (label && label->text != words) label->text = words;
}

}  // namespace

// Only a positive amount needs its sign added, as to_string already writes the minus.
std::string LevelSummary::Signed(long long amount) {
    if (amount > 0) return "+" + std::to_string(amount);
    return std::to_string(amount);
}

// Filled the moment the panel shows, before its first frame is drawn.
void LevelSummary::OnEnable() { Show(); }

void LevelSummary::Update() { Show(); }

void LevelSummary::Show() {
    Put(earnedText, Signed(LevelLedger::earned));
    // Charges are stored as positive numbers, so they are negated for display.
    Put(finesText, Signed(-static_cast<long long>(LevelLedger::fines)));
    Put(tollsText, Signed(-static_cast<long long>(LevelLedger::tolls)));
    Put(fuelText, Signed(-static_cast<long long>(LevelLedger::fuel)));
    Put(totalText, Signed(LevelLedger::Net()));
    // Without a store the balance label keeps its text.
    if (engine().hasStore()) Put(balanceText, std::to_string(engine().store().GetInt(keys::kCoins)));
}

void LevelSummary::Describe(cl::TypeBuilder<LevelSummary>& t) {
    t.Field("earnedText", &LevelSummary::earnedText)
        .Field("finesText", &LevelSummary::finesText)
        .Field("tollsText", &LevelSummary::tollsText)
        .Field("fuelText", &LevelSummary::fuelText)
        .Field("totalText", &LevelSummary::totalText)
        .Field("balanceText", &LevelSummary::balanceText);
}

}  // namespace coachline
