/*
 * Answers a press on a locked mode by filling the note's two labels and showing its box. Explain
 * stays silent when the mode is not for sale or is already bought, and Needed turns price and
 * balance into the second label's text.
 */
#include "menu/LockedModeNote.hpp"

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/Modes.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

// A balance equal to the price already suffices: 70000 against 70000 gives an empty text.
std::string LockedModeNote::Needed(long long price, long long balance) {
    if (balance >= price) return "";
    return std::to_string(price - balance) + " more needed";
}

// Without a store nothing changes, not even a note that is still open.
void LockedModeNote::Explain(int mode) {
    if (!engine().hasStore()) return;
    cl::ProgressStore& store = engine().store();
    const modes::BuyableMode* buyable = modes::FindBuyableMode(mode);
    if (!buyable || store.GetInt(buyable->key) == 1) {
        if (note) note->SetActive(false);
        return;
    }
    // A mode past the end of modeNames is called by its number counted from 1, so mode 2 becomes
    // "Mode 3".
    const std::string name = static_cast<std::size_t>(mode) < modeNames.size()
                                 ? modeNames[static_cast<std::size_t>(mode)]
                                 : "Mode " + std::to_string(mode + 1);
    if (priceText) priceText->text = name + ": " + std::to_string(MainMenu::kModePrice) + " coins";
    if (neededText) neededText->text = Needed(MainMenu::kModePrice, store.GetInt(keys::kCoins));
    if (!note) return;
    // Shown afresh, so a second press gives the note its full time again.
    note->SetActive(false);
    note->SetActive(true);
}

void LockedModeNote::Describe(cl::TypeBuilder<LockedModeNote>& t) {
    t.Field("note", &LockedModeNote::note)
        .Field("priceText", &LockedModeNote::priceText)
        .Field("neededText", &LockedModeNote::neededText)
        .Field("modeNames", &LockedModeNote::modeNames);
    t.Method("Explain", &LockedModeNote::Explain);
}

}  // namespace coachline
