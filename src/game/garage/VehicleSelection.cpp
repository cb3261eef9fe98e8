/*
 * Runs the garage, where the coach's parts are previewed, bought, applied and restored. Start
 * rebuilds the looks, labels and buttons from the progress store, and the button handlers then
 * change them one choice at a time. For most parts a Lock method shows an item on trial, its plain
 * twin applies and saves it, a Buy method charges through Pay before unlocking, and a back method
 * returns to the last selection held in a select field. Buy methods check their index with InRange
 * before Pay, so a bad index costs no coins.
 */
#include "garage/VehicleSelection.hpp"

#include <algorithm>
#include <iterator>

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/GarageCatalogue.hpp"
#include "state/Prices.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"
#include "state/CoinBalance.hpp"

namespace coachline {

using namespace garage;
using namespace keys;

namespace {

// Key stems of the upgrade rows, in row order.
constexpr const char* kUpgradeStems[] = {"Engine", "Nitro", "Handle", "Speed"};

// Child positions inside one upgrade row, as Label walks them.
constexpr int kLevelLabel = 0;
constexpr int kPriceLabel = 1;

void HideAll(const VehicleSelection::Objects& objects) {
    for (const auto& o : objects) SetShown(o, false);
}

// An index outside the list gives null instead of reading past the end, so an empty list yields a
// null texture or sprite.
template <class T>
T* At(const std::vector<T*>& items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
    return items[static_cast<std::size_t>(index)];
}

// Returns a reference, so the empty answer has to be a static that outlives the call.
const cl::Ref<cl::GameObject>& At(const VehicleSelection::Objects& objects, int index) {
    static const cl::Ref<cl::GameObject> none;
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return none;
    return objects[static_cast<std::size_t>(index)];
}

void SetTexture(cl::Material* material, cl::Texture* texture) {
    if (material) material->mainTexture = texture;
}

void SetTint(cl::Material* material, cl::Color32 color) {
    if (material) material->SetColor("_Color", color);
}

void SetSprites(const VehicleSelection::Renderers& renderers, cl::Sprite* sprite) {
    for (const auto& r : renderers)
        if (r) r->sprite = sprite;
}

// Walks from the panel to its first child, then the row, then the label, and gives null as soon as
// a step is missing. Row 2 with label 1 is Child(0), Child(2), Child(1).
cl::Text* Label(const cl::Ref<cl::GameObject>& panel, int row, int label) {
    cl::GameObject* rows = panel ? panel->Child(0) : nullptr;
    cl::GameObject* r = rows ? rows->Child(static_cast<std::size_t>(row)) : nullptr;
    cl::GameObject* l = r ? r->Child(static_cast<std::size_t>(label)) : nullptr;
    return l ? l->GetComponent<cl::Text>() : nullptr;
}

void SetText(cl::Text* label, const std::string& text) {
    if (label) label->text = text;
}

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n); }

}  // namespace

void VehicleSelection::Start() {
    RestoreUpgradeLabels();
    RestoreBody();
    // Both seat materials start from the same texture, so the preview copy agrees with the chosen
    // seat until something is tried on.
    cl::Texture* seat = At(seatTexture, SavedIndex(kSeatZ, seatTexture.size()));
    SetTexture(SeatMat, seat);
    SetTexture(SeatLockMat, seat);
    // These calls only open buttons. Which item is worn is saved apart from which items are owned,
    // so the pictures are set by the separate SavedIndex lookups.
    RestoreUnlocks("skin", kRestoredSkins, SkinUnlockButton, BuySkinButton);
    RestoreUnlocks("color", kRestoredColors, ColorUnlockButton, BuyColorButton);
    RestoreUnlocks("seat", kRestoredSeats, SeatUnlockButton, BuySeatButton);
    SetSprites(tyreRenderer, At(tyres, SavedIndex(kTyreSprite, tyres.size())));
    RestoreUnlocks("tyre", kRestoredTyres, TyreUnlockButton, BuyTyreButton);
    SetSprites(rimRenderer, At(rims, SavedIndex(kRimSprite, rims.size())));
    RestoreUnlocks("rim", kRestoredRims, RimUnlockButton, BuyRimButton);
    RestoreDesigns();
    RestoreLogo();
}

// Reads the keys of the car held in MainMenu::carNumber when Start runs: for car 2, row 1 uses
// "priceNitro2" and "LvlNitro2".
void VehicleSelection::RestoreUpgradeLabels() {
    const int n = MainMenu::carNumber;
    for (int row = 0; row < static_cast<int>(std::size(kUpgradeStems)); ++row) {
        const std::string stem = kUpgradeStems[row];
        SetText(Label(upgradePanal, row, kPriceLabel), "$" + std::to_string(ReadInt("price" + stem + std::to_string(n))));
        SetText(Label(upgradePanal, row, kLevelLabel), "Lvl " + std::to_string(ReadInt("Lvl" + stem + std::to_string(n))));
    }
}

// SkinTex and SkinColor save the two mode flags as opposites, so normally one branch runs. Should
// both be 1, the skin wins because it is applied last; with neither set, the materials are left as
// they were.
void VehicleSelection::RestoreBody() {
    if (ReadInt(kSetColor) == 1) {
        // Paint is a tint over skin texture 0, so that texture goes on both materials in place of
        // any patterned skin.
        SetTexture(SkinLockMat, At(skinTexture, 0));
        SetTexture(SkinMat, At(skinTexture, 0));
        if (const PaintColor* c = FindPaintColor(ReadInt(kColorZ))) {
            SetTint(SkinMat, c->body);
            SetTint(SkinLockMat, c->display);
        }
    }
    if (ReadInt(kSetSkin) == 1) {
        cl::Texture* skin = At(skinTexture, SavedIndex(kSkinZ, skinTexture.size()));
        SetTexture(SkinMat, skin);
        SetTexture(SkinLockMat, skin);
        // The neutral tint replaces any paint colour, which would otherwise still colour the skin.
        SetTint(SkinLockMat, kNeutralTint);
        SetTint(SkinMat, kNeutralTint);
    }
}

// Flags and buttons share the same number here: flag "skin3" opens choose[3] and buy[3]. Counting
// starts at 1, so item 0 has no flag and its buttons are not touched. An owned item that either
// list lacks is logged and skipped, and the rest are still restored.
void VehicleSelection::RestoreUnlocks(const char* flag, int last, const Objects& choose, const Objects& buy) {
    for (int k = 1; k <= last; ++k) {
        if (ReadInt(Numbered(flag, k)) != 1) continue;
        if (!InRange(std::string("restoring \"") + flag + std::to_string(k) + "\"", k,
                     {choose.size(), buy.size()}))
            continue;
        Unlock(choose, buy, k);
    }
}

// Flag k belongs to element k - 1. An owned pack needs neither of its buttons, so both go and the
// pack itself is shown; several packs can be on together.
void VehicleSelection::RestoreDesigns() {
    for (int k = 1; k <= kDesignPacks; ++k) {
        if (ReadInt(Numbered(kDesignFlag, k)) != 1) continue;
        SetShown(At(DesignUnlockButton, k - 1), false);
        SetShown(At(BuyDesignButton, k - 1), false);
        SetShown(At(Personalize, k - 1), true);
    }
}

void VehicleSelection::RestoreLogo() {
    // The sprite is set even when no logo is owned; LogoObject is only shown once the loop below
    // finds an owned flag.
    if (logoRenderer) logoRenderer->sprite = At(logos, SavedIndex(kLogoSprite, logos.size()));
    // Runs through every logo without stopping at the first owned one, because each owned logo
    // needs its own buttons opened.
    for (int k = 1; k <= kLogos; ++k) {
        if (ReadInt(Numbered(kLogoFlag, k)) != 1) continue;
        SetShown(At(LogoUnlockButton, k - 1), true);
        if (const auto& b = At(BuyLogoButton, k - 1)) SetShown(b->parent(), false);
        SetShown(LogoObject, true);
    }
}

void VehicleSelection::Cameratargets(int Camtarget) { target = Camtarget; }

// The hiding comes last, so storepanel must not itself be listed in storeOtherPanels.
void VehicleSelection::ShowStorePanel() {
    SetShown(storepanel, true);
    HideAll(storeOtherPanels);
}

// ---- upgrades ----

void VehicleSelection::EngineUpgrade() { Upgrade(kUpgradeStems[0], 0); }
// The stem picks the store keys and the row picks the labels, so the two have to name the same
// entry of kUpgradeStems.
void VehicleSelection::NitroUpgrade() { Upgrade(kUpgradeStems[1], 1); }
void VehicleSelection::HandlingUpgrade() { Upgrade(kUpgradeStems[2], 2); }
void VehicleSelection::SpeedUpgrade() { Upgrade(kUpgradeStems[3], 3); }

// Buys one level for the current car. Level, coins and price are all read before anything is
// saved, so the new saves and labels are worked out from the same figures. A refusal plays the
// error clip and changes nothing; coins equal to the price are enough.
void VehicleSelection::Upgrade(const char* stem, int row) {
    const std::string n = std::to_string(MainMenu::carNumber);
    const std::string levelKey = std::string("Lvl") + stem + n;
    const std::string priceKey = std::string("price") + stem + n;
    const int level = ReadInt(levelKey);
    const int coins = ReadInt(kCoins);
    const int price = ReadInt(priceKey);
    // A damaged save may hold a level past the top: still the top.
    if (level >= kMaxUpgradeLevel || coins < price) {
        PlayOnce(error);
        return;
    }
    // The price is widened to 64 bits before its sign is changed, since negating the lowest int
    // would overflow.
    SaveInt(kCoins, CoinBalance(coins, -static_cast<std::int64_t>(price)));
    SaveInt(priceKey, price + kUpgradeStep);
    SaveInt(levelKey, level + 1);
    SetText(Label(upgradePanal, row, kLevelLabel), "Lvl " + std::to_string(level + 1));
    // Tests the level just reached, not the old one, so the purchase that arrives at the top swaps
    // the price for "Max" straight away.
    SetText(Label(upgradePanal, row, kPriceLabel),
            level + 1 == kMaxUpgradeLevel ? std::string("Max") : "$" + std::to_string(price + kUpgradeStep));
    if (youHave) youHave->text = "$" + std::to_string(CoinBalance(coins, -static_cast<std::int64_t>(price)));
    PlayOnce(upgrade);
}

// ---- skins and paint colours ----

void VehicleSelection::SkinLockTex(int skinLock) {
    // Trying a skin on changes only the lock material and saves nothing, so SkinMat keeps the
    // chosen look.
    if (!InRange("SkinLockTex", skinLock, {skinTexture.size()})) return;
    // Tells backSkin that there is something to put back.
    IfClicked = true;
    PlayClick();
    HideAll(BuySkinButton);
    SetTexture(SkinLockMat, At(skinTexture, skinLock));
}

void VehicleSelection::SkinTex(int skin) {
    if (!InRange("SkinTex", skin, {skinTexture.size()})) return;
    IfClicked = true;
    PlayClick();
    // Remembered as the skin that backSkin returns to after a later preview.
    selectskin = skin;
    SetTexture(SkinMat, At(skinTexture, skin));
    SetTexture(SkinLockMat, At(skinTexture, skin));
    SetTint(SkinLockMat, kNeutralTint);
    SetTint(SkinMat, kNeutralTint);
    SaveInt(kSkinZ, skin);
    // The flags are switched as a pair so RestoreBody brings back the skin. The number under
    // kColorZ stays saved but is ignored while kSetColor is 0.
    SaveInt(kSetSkin, 1);
    SaveInt(kSetColor, 0);
}

// Unlocks the skin without putting it on: selectskin and kSkinZ change only when SkinTex is
// called.
void VehicleSelection::BuySkinMethod(int buy) {
    if (!InRange("BuySkinMethod", buy, {SkinUnlockButton.size(), BuySkinButton.size()})) return;
    PlayClick();
    if (!Pay(kSkinPrice)) return;
    Unlock(SkinUnlockButton, BuySkinButton, buy);
    // Flags start at 1, matching the loop in RestoreUnlocks, so buying item 0 writes none.
    if (buy >= 1 && buy <= kFlaggedSkins) SaveInt(Numbered("skin", buy), 1);
}

// Ends a preview. After SkinTex(1) and SkinLockTex(2), this puts texture 1 back on the lock
// material. IfClicked is then cleared, so pressing back again only hides the buy buttons.
void VehicleSelection::backSkin() {
    PlayClick();
    if (IfClicked) {
        SetTexture(SkinLockMat, At(skinTexture, selectskin));
        IfClicked = false;
    }
    HideAll(BuySkinButton);
}

// The colour is looked up by number and not used as a list index, so there is no InRange check; a
// number without an entry leaves the tint alone.
void VehicleSelection::SkinLockColor(int color) {
    IfClicked = true;
    PlayClick();
    SetTexture(SkinLockMat, At(skinTexture, 0));
    SetTexture(SkinMat, At(skinTexture, 0));
    if (const PaintColor* c = FindPaintColor(color)) SetTint(SkinLockMat, c->preview);
    HideAll(BuyColorButton);
}

void VehicleSelection::SkinColor(int color) {
    IfClicked = true;
    PlayClick();
    selectcolor = color;
    SetTexture(SkinLockMat, At(skinTexture, 0));
    SetTexture(SkinMat, At(skinTexture, 0));
    if (const PaintColor* c = FindPaintColor(color)) {
        // One paint entry carries separate tints for the two materials, so body and display must
        // go to their own material.
        SetTint(SkinMat, c->body);
        SetTint(SkinLockMat, c->display);
    }
    // Mirrors SkinTex: the colour is saved and the mode flags swapped, so RestoreBody takes the
    // paint branch next time.
    SaveInt(kColorZ, color);
    SaveInt(kSetColor, 1);
    SaveInt(kSetSkin, 0);
}

void VehicleSelection::BuyColorMethod(int buy) {
    if (!InRange("BuyColorMethod", buy, {ColorUnlockButton.size(), BuyColorButton.size()})) return;
    PlayClick();
    // Pay has already shown the message when it refuses, so leaving here keeps the buttons and the
    // flag as they were.
    if (!Pay(kColorPrice)) return;
    Unlock(ColorUnlockButton, BuyColorButton, buy);
    if (buy >= 1 && buy <= kFlaggedColors) SaveInt(Numbered("color", buy), 1);
}

void VehicleSelection::backColor() {
    PlayClick();
    if (IfClicked) {
        if (const PaintColor* c = FindPaintColor(selectcolor)) SetTint(SkinLockMat, c->preview);
        IfClicked = false;
    }
    HideAll(BuyColorButton);
}

// ---- seat covers ----

void VehicleSelection::SeatLockTex(int seatLock) {
    // The seat preview touches SeatLockMat alone; SeatMat goes on showing the selected cover.
    if (!InRange("SeatLockTex", seatLock, {seatTexture.size()})) return;
    IfClicked = true;
    PlayClick();
    HideAll(BuySeatButton);
    SetTexture(SeatLockMat, At(seatTexture, seatLock));
}

void VehicleSelection::SeatTex(int seat) {
    if (!InRange("SeatTex", seat, {seatTexture.size()})) return;
    IfClicked = true;
    PlayClick();
    selectseat = seat;
    SetTexture(SeatMat, At(seatTexture, seat));
    SetTexture(SeatLockMat, At(seatTexture, seat));
    // Seats need only this index and no mode flag, since there is no second kind of seat finish to
    // choose between.
    SaveInt(kSeatZ, seat);
}

void VehicleSelection::BuySeatMethod(int buy) {
    if (!InRange("BuySeatMethod", buy, {SeatUnlockButton.size(), BuySeatButton.size()})) return;
    PlayClick();
    if (!Pay(kSeatPrice)) return;
    Unlock(SeatUnlockButton, BuySeatButton, buy);
    if (buy >= 1 && buy <= kFlaggedSeats) SaveInt(Numbered("seat", buy), 1);
}

// Works as backSkin does, and shares the same IfClicked flag with the skin and colour handlers.
void VehicleSelection::backSeat() {
    PlayClick();
    if (IfClicked) {
        SetTexture(SeatLockMat, At(seatTexture, selectseat));
        IfClicked = false;
    }
    HideAll(BuySeatButton);
}

// ---- tyres ----

void VehicleSelection::TyreLockTex(int tyreLock) {
    // Tyres have no separate lock copy: the trial sprite goes straight onto the coach's renderers,
    // and backTyre has to take it off again.
    if (!InRange("TyreLockTex", tyreLock, {tyres.size()})) return;
    PlayClick();
    HideAll(BuyTyreButton);
    SetSprites(tyreRenderer, At(tyres, tyreLock));
}

void VehicleSelection::TyreTex(int tyre) {
    if (!InRange("TyreTex", tyre, {tyres.size()})) return;
    PlayClick();
    selecttyre = tyre;
    SetSprites(tyreRenderer, At(tyres, tyre));
    SaveInt(kTyreSprite, tyre);
}

void VehicleSelection::BuyTyreMethod(int buy) {
    // The sprite list is part of the check because the bought number is also saved as a sprite
    // index below.
    if (!InRange("BuyTyreMethod", buy, {TyreUnlockButton.size(), BuyTyreButton.size(), tyres.size()})) return;
    PlayClick();
    if (!Pay(kTyrePrice)) return;
    Unlock(TyreUnlockButton, BuyTyreButton, buy);
    // A bought tyre is saved as the fitted one as well, so GameplayBusDesign puts it on the bus
    // when a level starts.
    SaveInt(kTyreSprite, buy);
    if (buy >= 1 && buy <= kFlaggedTyres) SaveInt(Numbered("tyre", buy), 1);
}

// Needs no IfClicked test: setting the selected sprite again when nothing was tried on changes
// nothing.
void VehicleSelection::backTyre() {
    PlayClick();
    SetSprites(tyreRenderer, At(tyres, selecttyre));
    HideAll(BuyTyreButton);
}

// ---- rims ----

void VehicleSelection::RimLockTex(int rimLock) {
    // Like tyres, rims are previewed directly on the coach, with selectrim as the way back.
    if (!InRange("RimLockTex", rimLock, {rims.size()})) return;
    PlayClick();
    HideAll(BuyRimButton);
    SetSprites(rimRenderer, At(rims, rimLock));
}

void VehicleSelection::RimTex(int rim) {
    if (!InRange("RimTex", rim, {rims.size()})) return;
    PlayClick();
    selectrim = rim;
    SetSprites(rimRenderer, At(rims, rim));
    SaveInt(kRimSprite, rim);
}

void VehicleSelection::BuyRimMethod(int buy) {
    // The shortest list decides: with 5 choose buttons, 5 buy buttons and 4 rims, index 4 is
    // refused before any coins are taken.
    if (!InRange("BuyRimMethod", buy, {RimUnlockButton.size(), BuyRimButton.size(), rims.size()})) return;
    PlayClick();
    if (!Pay(kRimPrice)) return;
    Unlock(RimUnlockButton, BuyRimButton, buy);
    SaveInt(kRimSprite, buy);
    if (buy >= 1 && buy <= kFlaggedRims) SaveInt(Numbered("rim", buy), 1);
}

void VehicleSelection::backRim() {
    PlayClick();
    SetSprites(rimRenderer, At(rims, selectrim));
    HideAll(BuyRimButton);
}

// ---- logos: logo k is sprite and button k - 1 ----

void VehicleSelection::LogoLockTex(int logoLock) {
    if (!InRange("LogoLockTex", logoLock, {logos.size()})) return;
    PlayClick();
    HideAll(BuyLogoButton);
    // The logo object may still be hidden when no logo has been chosen, so a preview has to show
    // it first.
    SetShown(LogoObject, true);
    if (logoRenderer) logoRenderer->sprite = At(logos, logoLock);
}

void VehicleSelection::LogoTex(int logo) {
    if (!InRange("LogoTex", logo, {logos.size()})) return;
    PlayClick();
    // Held one above the sprite index so that 0 can mean no logo chosen: sprite 2 gives selectlogo
    // 3, while kLogoSprite is saved as 2.
    selectlogo = logo + 1;
    SetShown(LogoObject, true);
    if (logoRenderer) logoRenderer->sprite = At(logos, logo);
    SaveInt(kLogoSprite, logo);
}

void VehicleSelection::BuyLogoMethod(int buy) {
    // Logos are numbered from 1: logo `buy` is element buy - 1.
    if (!InRange("BuyLogoMethod(" + std::to_string(buy) + ")", buy - 1,
                 {LogoUnlockButton.size(), BuyLogoButton.size(), logos.size()}))
        return;
    PlayClick();
    if (!Pay(kLogoPrice)) return;
    // Buying logo 1 opens element 0 and saves sprite 0, but sets selectlogo to 1 and the flag
    // numbered 1.
    Unlock(LogoUnlockButton, BuyLogoButton, buy - 1);
    SaveInt(kLogoSprite, buy - 1);
    selectlogo = buy;
    SaveInt(Numbered(kLogoFlag, buy), 1);
}

// Returns to the selected logo, or hides the object again when selectlogo is 0, which undoes the
// showing done by LogoLockTex.
void VehicleSelection::backLogo() {
    PlayClick();
    if (selectlogo != 0) {
        if (logoRenderer) logoRenderer->sprite = At(logos, selectlogo - 1);
    } else {
        SetShown(LogoObject, false);
    }
    HideAll(BuyLogoButton);
}

// ---- design packs ----

void VehicleSelection::PersonalizeFun(int obj) {
    if (!InRange("PersonalizeFun", obj, {Personalize.size(), DesignUnlockButton.size(), BuyDesignButton.size()}))
        return;
    PlayClick();
    // Other packs are left as they are, so designs can be combined and tried over one another.
    SetShown(At(Personalize, obj), true);
    // Clears the buttons of all packs first, so that at most this pack's pair is left showing.
    HideAll(BuyDesignButton);
    HideAll(DesignUnlockButton);
    // List positions count from 0 and flags from 1: pack 2 is owned when flag 3 is 1.
    const bool owned = ReadInt(Numbered(kDesignFlag, obj + 1)) == 1;
    SetShown(At(DesignUnlockButton, obj), !owned);
    SetShown(At(BuyDesignButton, obj), !owned);
}

void VehicleSelection::BuyDesignMethod(int buy) {
    if (!InRange("BuyDesignMethod", buy, {DesignUnlockButton.size(), BuyDesignButton.size()})) return;
    PlayClick();
    if (!Pay(kDesignPrice)) return;
    // Does not go through Unlock, which would show the first button; an owned pack has both
    // hidden, as in RestoreDesigns.
    SetShown(At(DesignUnlockButton, buy), false);
    SetShown(At(BuyDesignButton, buy), false);
    if (buy >= 0 && buy < kDesignPacks) SaveInt(Numbered(kDesignFlag, buy + 1), 1);
}

// Ownership decides what stays on: a pack that was only tried disappears, and bought ones remain
// or come back.
void VehicleSelection::PersonalizeBack() {
    PlayClick();
    for (int k = 1; k <= kDesignPacks; ++k) SetShown(At(Personalize, k - 1), ReadInt(Numbered(kDesignFlag, k)) == 1);
}

// ---- shared ----

bool VehicleSelection::InRange(std::string_view operation, int index, std::initializer_list<std::size_t> sizes) {
    // An index has to fit every list it will be used with, so the smallest size is the limit:
    // sizes 6, 5 and 8 allow 0 to 4. With no sizes given the limit is 0 and every index is
    // refused.
    std::size_t fewest = sizes.size() ? *sizes.begin() : 0;
    for (std::size_t s : sizes) fewest = std::min(fewest, s);
    if (index >= 0 && static_cast<std::size_t>(index) < fewest) return true;
    // The count is made signed before 1 is taken off; for an empty list the message reads "0 to
    // -1" where an unsigned value would wrap round.
    engine().log().Error("VehicleSelection: " + std::string(operation) + ": item " + std::to_string(index) +
                         " is not in the garage (items 0 to " + std::to_string(static_cast<long>(fewest) - 1) +
                         "); ignored");
    return false;
}

int VehicleSelection::SavedIndex(const char* key, std::size_t size) {
    const int saved = ReadInt(key);
    if (saved >= 0 && static_cast<std::size_t>(saved) < size) return saved;
    // An empty list is not reported. The 0 returned for it is still outside the list, and At turns
    // that into null.
    if (size > 0)
        engine().log().Error("VehicleSelection: saved \"" + std::string(key) + "\" " + std::to_string(saved) +
                             " is not one of the " + std::to_string(size) + " items; item 0 is shown");
    return 0;
}

// Takes the price from the saved coins and returns true, or shows the message and returns false
// with nothing saved. Callers must unlock only after true. Coins equal to the price are enough.
bool VehicleSelection::Pay(int price) {
    const int coins = ReadInt(kCoins);
    if (coins < price) {
        SetShown(notEnoughMsg, true);
        return false;
    }
    SaveInt(kCoins, CoinBalance(coins, -static_cast<std::int64_t>(price)));
    if (youHave) youHave->text = std::to_string(CoinBalance(coins, -static_cast<std::int64_t>(price)));
    return true;
}

// Swaps an item from locked to usable. Either list may lack the index, because At then hands back
// an empty reference.
void VehicleSelection::Unlock(const Objects& chooseButtons, const Objects& buyButtons, int index) {
    SetShown(At(chooseButtons, index), true);
    // The buy button's parent is the lock overlay over the item.
    if (const auto& b = At(buyButtons, index)) SetShown(b->parent(), false);
}

// Plays whatever clip is set on ButtonSound's own source, whereas PlayOnce sends a given clip
// through the source on this object.
void VehicleSelection::PlayClick() {
    if (!ButtonSound) return;
    if (auto* source = ButtonSound->GetComponent<cl::AudioSource>()) source->Play();
}

void VehicleSelection::PlayOnce(cl::AudioClip* clip) {
    if (auto* source = gameObject().GetComponent<cl::AudioSource>()) source->PlayOneShot(clip);
}

// Without a store, writes are dropped and ReadInt answers 0, so the garage then shows no coins and
// no owned items.
void VehicleSelection::SaveInt(const std::string& key, int value) {
    if (engine().hasStore()) engine().store().SetInt(key, value);
}

int VehicleSelection::ReadInt(const std::string& key) { return engine().hasStore() ? engine().store().GetInt(key) : 0; }

// Registers members under text names, so a new field or button handler has to be added here too.
void VehicleSelection::Describe(cl::TypeBuilder<VehicleSelection>& t) {
    using V = VehicleSelection;
    t.Field("upgradePanal", &V::upgradePanal)
        .Field("youHave", &V::youHave)
        .Field("upgrade", &V::upgrade)
        .Field("error", &V::error)
        .Field("SkinMat", &V::SkinMat)
        .Field("SkinLockMat", &V::SkinLockMat)
        .Field("SeatMat", &V::SeatMat)
        .Field("SeatLockMat", &V::SeatLockMat)
        .Field("skinTexture", &V::skinTexture)
        .Field("seatTexture", &V::seatTexture)
        .Field("tyres", &V::tyres)
        .Field("rims", &V::rims)
        .Field("tyreRenderer", &V::tyreRenderer)
        .Field("rimRenderer", &V::rimRenderer)
        .Field("logos", &V::logos)
        .Field("logoRenderer", &V::logoRenderer)
        .Field("LogoObject", &V::LogoObject)
        .Field("notEnoughMsg", &V::notEnoughMsg)
        .Field("BuySkinButton", &V::BuySkinButton)
        .Field("SkinUnlockButton", &V::SkinUnlockButton)
        .Field("BuyColorButton", &V::BuyColorButton)
        .Field("ColorUnlockButton", &V::ColorUnlockButton)
        .Field("BuySeatButton", &V::BuySeatButton)
        .Field("SeatUnlockButton", &V::SeatUnlockButton)
        .Field("BuyTyreButton", &V::BuyTyreButton)
        .Field("TyreUnlockButton", &V::TyreUnlockButton)
        .Field("BuyRimButton", &V::BuyRimButton)
        .Field("RimUnlockButton", &V::RimUnlockButton)
        .Field("BuyLogoButton", &V::BuyLogoButton)
        .Field("LogoUnlockButton", &V::LogoUnlockButton)
        .Field("BuyDesignButton", &V::BuyDesignButton)
        .Field("DesignUnlockButton", &V::DesignUnlockButton)
        .Field("Personalize", &V::Personalize)
        .Field("ButtonSound", &V::ButtonSound)
        .Field("storepanel", &V::storepanel)
        .Field("storeOtherPanels", &V::storeOtherPanels);
    // Only the handlers are listed; shared steps such as Pay, Unlock and InRange stay internal to
    // them.
    t.Method("Cameratargets", &V::Cameratargets)
        .Method("ShowStorePanel", &V::ShowStorePanel)
        .Method("EngineUpgrade", &V::EngineUpgrade)
        .Method("NitroUpgrade", &V::NitroUpgrade)
        .Method("HandlingUpgrade", &V::HandlingUpgrade)
        .Method("SpeedUpgrade", &V::SpeedUpgrade)
        .Method("SkinLockTex", &V::SkinLockTex)
        .Method("SkinTex", &V::SkinTex)
        .Method("BuySkinMethod", &V::BuySkinMethod)
        .Method("backSkin", &V::backSkin)
        .Method("SkinLockColor", &V::SkinLockColor)
        .Method("SkinColor", &V::SkinColor)
        .Method("BuyColorMethod", &V::BuyColorMethod)
        .Method("backColor", &V::backColor)
        .Method("SeatLockTex", &V::SeatLockTex)
        .Method("SeatTex", &V::SeatTex)
        .Method("BuySeatMethod", &V::BuySeatMethod)
        .Method("backSeat", &V::backSeat)
        .Method("TyreLockTex", &V::TyreLockTex)
        .Method("TyreTex", &V::TyreTex)
        .Method("BuyTyreMethod", &V::BuyTyreMethod)
        .Method("backTyre", &V::backTyre)
        .Method("RimLockTex", &V::RimLockTex)
        .Method("RimTex", &V::RimTex)
        .Method("BuyRimMethod", &V::BuyRimMethod)
        .Method("backRim", &V::backRim)
        .Method("LogoLockTex", &V::LogoLockTex)
        .Method("LogoTex", &V::LogoTex)
        .Method("BuyLogoMethod", &V::BuyLogoMethod)
        .Method("backLogo", &V::backLogo)
        .Method("PersonalizeFun", &V::PersonalizeFun)
        .Method("BuyDesignMethod", &V::BuyDesignMethod)
        .Method("PersonalizeBack", &V::PersonalizeBack);
}

}  // namespace coachline
