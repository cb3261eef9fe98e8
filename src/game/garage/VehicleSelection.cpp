/*
 * Runs the garage shop: previews, choices and purchases of the bus's looks, paid upgrades and
 * design packs, with their state kept as ints in the progress store. Item families are constant
 * ItemFamily rows, and the bound operations pass their row to Preview, Choose, Buy or Back, so a
 * difference between families belongs in its row. Start puts the saved state on screen. A preview
 * writes nothing to the store; a choice or purchase does, and MarkInUse then reads the keys back,
 * so it has to come after the writes. The run's choice, which Back returns to, is held apart from
 * the saved one.
 */
#include "garage/VehicleSelection.hpp"

#include <algorithm>
#include <iterator>
#include <limits>

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/OneAction.hpp"
#include "state/CoinBalance.hpp"
#include "state/GarageCatalogue.hpp"
#include "state/Prices.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"
#include "state/Upgrades.hpp"

namespace coachline {

using namespace garage;
using namespace keys;

namespace {

// Child positions of the two texts inside an upgrade row; Label takes them as its last argument,
// so they must follow the order of the children in the scene.
constexpr int kLevelLabel = 0;
constexpr int kPriceLabel = 1;

void HideAll(const VehicleSelection::Objects& objects) {
    for (const auto& o : objects) SetShown(o, false);
}

// An index outside the list gives null instead of failing, so callers may pass a saved or computed
// index unchecked. The setters below then write that null as the picture.
template <class T>
T* At(const std::vector<T*>& items, int index) {
    // The sign is tested before the cast, since a negative int would turn into a huge size_t.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
    return items[static_cast<std::size_t>(index)];
}

const cl::Ref<cl::GameObject>& At(const VehicleSelection::Objects& objects, int index) {
    // The function returns a reference, so the empty result has to outlive the call; a static
    // does, a local would dangle.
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

// Walks panel, child 0 (the holder of the rows), row, label, and gives null as soon as a step is
// missing. SetText accepts that null, so a panel laid out with fewer rows just shows less.
cl::Text* Label(const cl::Ref<cl::GameObject>& panel, int row, int label) {
    cl::GameObject* rows = panel ? panel->Child(0) : nullptr;
    cl::GameObject* r = rows ? rows->Child(static_cast<std::size_t>(row)) : nullptr;
    cl::GameObject* l = r ? r->Child(static_cast<std::size_t>(label)) : nullptr;
    return l ? l->GetComponent<cl::Text>() : nullptr;
}

void SetText(cl::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// Builds the numbered store keys: "seat" and 3 give "seat3". Saves depend on this spelling, so
// changing it would lose what players own.
std::string Numbered(const char* stem, int n) { return stem + std::to_string(n); }

}  // namespace

// How a family's pictures are painted on the body materials.
enum class Tint {
    Keep,     // textures only (seat covers)
    Neutral,  // a chosen skin is shown under the neutral tint
    Paint,    // body texture 0 under the item's paint colour; any index, one outside the table tints nothing
};

// One row of data describing a family to the shared operations. Lists, materials and buttons are
// pointers to members, so a constant row holds no object and is applied to the component at hand
// with this->*. A row must set either textures or sprites, because Pictures reads the sprites
// whenever textures is null.
struct VehicleSelection::ItemFamily {
    using V = VehicleSelection;
    // The operations' names as the scene binds them, for the log.
    const char* previewOp = nullptr;
    // This name and its two neighbours serve only in InRange's error message; they repeat the
    // names registered in Describe, so a log entry leads straight to the bound operation.
    const char* chooseOp = nullptr;
    const char* buyOp = nullptr;
    int price = 0;
    const char* unlockStem = nullptr;  // the unlock key of item k is this followed by k
    int restoredUpTo = 0;              // the restore reads the unlock keys of items 1 to this
    int flaggedUpTo = 0;               // a buy writes the unlock key only for items 1 to this
    // A number is an element plus this. Logo 3 is element 2: its unlock key ends in 3, while the
    // saved choice holds 2. Where this is 0, number and element are the same.
    int firstNumber = 0;               // the number of element 0 (logos count from 1)
    // A plain pointer, not a pointer to member, so it points at a static of VehicleSelection: the
    // choice is shared by all instances and outlives the component.
    int* selected = nullptr;           // this run's choice, by number; below the first number is none
    const char* savedKey = nullptr;    // the saved choice, by element
    const char* lookFlag = nullptr;    // body looks: a choice sets this to 1 ...
    const char* otherLook = nullptr;   // ... and the other look's flag to 0
    // The flag itself is a single one, shared by the rows that set this (skins, colours and
    // seats).
    bool marksClicked = false;         // preview and choose set IfClicked; back undoes only while it is set
    bool buySavesChoice = false;       // a buy also saves the item as the choice
    bool buySelects = false;           // a buy also makes it this run's choice
    // Both lists are indexed by element, and Unlock uses one index for the two, so they must run
    // in the same order.
    V::Objects V::*chooseButtons = nullptr;
    V::Objects V::*buyButtons = nullptr;
    // Textures on the display's and the chosen material ...
    std::vector<cl::Texture*> V::*textures = nullptr;
    // The display material carries previews; the chosen one carries what was picked. Back
    // therefore only has to repaint the display.
    cl::Material* V::*display = nullptr;
    cl::Material* V::*chosen = nullptr;
    Tint tint = Tint::Keep;
    // ... or sprites on renderers; the carrier is shown with a preview or a choice and hidden by
    // a back that finds no choice.
    std::vector<cl::Sprite*> V::*sprites = nullptr;
    // For a picture repeated on several renderers; the single renderer below is for a picture
    // shown once. ShowSprite fills whichever of the two the row sets.
    V::Renderers V::*renderers = nullptr;
    cl::Ref<cl::SpriteRenderer> V::*renderer = nullptr;
    cl::Ref<cl::GameObject> V::*carrier = nullptr;
};

namespace {

using V = VehicleSelection;
using Family = VehicleSelection::ItemFamily;
// As flaggedUpTo it makes the upper test in Buy pass for any number, so a logo purchase is flagged
// whatever its number.
constexpr int kEveryNumber = std::numeric_limits<int>::max();

// The families' differences are the columns each row sets; what a row leaves out is off.
// clang-format off
constexpr Family kSkins{
    .previewOp = "SkinLockTex", .chooseOp = "SkinTex", .buyOp = "BuySkinMethod", .price = kSkinPrice,
    .unlockStem = "skin", .restoredUpTo = kRestoredSkins, .flaggedUpTo = kFlaggedSkins,
    .selected = &V::selectskin, .savedKey = kSkinZ, .lookFlag = kSetSkin, .otherLook = kSetColor,
    .marksClicked = true,
    .chooseButtons = &V::SkinUnlockButton, .buyButtons = &V::BuySkinButton,
    .textures = &V::skinTexture, .display = &V::SkinLockMat, .chosen = &V::SkinMat, .tint = Tint::Neutral};
// Shares both materials and the texture list with the skins, so painting one look overwrites the
// other. The look flags are the skins' pair swapped, which lets a choice in one family switch the
// other off.
constexpr Family kColors{
    .previewOp = "SkinLockColor", .chooseOp = "SkinColor", .buyOp = "BuyColorMethod", .price = kColorPrice,
    .unlockStem = "color", .restoredUpTo = kRestoredColors, .flaggedUpTo = kFlaggedColors,
    .selected = &V::selectcolor, .savedKey = kColorZ, .lookFlag = kSetColor, .otherLook = kSetSkin,
    .marksClicked = true,
    .chooseButtons = &V::ColorUnlockButton, .buyButtons = &V::BuyColorButton,
    .textures = &V::skinTexture, .display = &V::SkinLockMat, .chosen = &V::SkinMat, .tint = Tint::Paint};
// Names no look flag, so the saved seat is restored unconditionally, and leaves tint at Keep, so
// no colour is written to the seat materials.
constexpr Family kSeats{
    .previewOp = "SeatLockTex", .chooseOp = "SeatTex", .buyOp = "BuySeatMethod", .price = kSeatPrice,
    .unlockStem = "seat", .restoredUpTo = kRestoredSeats, .flaggedUpTo = kFlaggedSeats,
    .selected = &V::selectseat, .savedKey = kSeatZ,
    .marksClicked = true,
    .chooseButtons = &V::SeatUnlockButton, .buyButtons = &V::BuySeatButton,
    .textures = &V::seatTexture, .display = &V::SeatLockMat, .chosen = &V::SeatMat};
// Does not set marksClicked, so Back redraws the run's choice every time, whether or not a preview
// came before it.
constexpr Family kTyres{
    .previewOp = "TyreLockTex", .chooseOp = "TyreTex", .buyOp = "BuyTyreMethod", .price = kTyrePrice,
    .unlockStem = "tyre", .restoredUpTo = kRestoredTyres, .flaggedUpTo = kFlaggedTyres,
    .selected = &V::selecttyre, .savedKey = kTyreSprite,
    .buySavesChoice = true,
    .chooseButtons = &V::TyreUnlockButton, .buyButtons = &V::BuyTyreButton,
    .sprites = &V::tyres, .renderers = &V::tyreRenderer};
constexpr Family kRims{
    .previewOp = "RimLockTex", .chooseOp = "RimTex", .buyOp = "BuyRimMethod", .price = kRimPrice,
    .unlockStem = "rim", .restoredUpTo = kRestoredRims, .flaggedUpTo = kFlaggedRims,
    .selected = &V::selectrim, .savedKey = kRimSprite,
    .buySavesChoice = true,
    .chooseButtons = &V::RimUnlockButton, .buyButtons = &V::BuyRimButton,
    .sprites = &V::rims, .renderers = &V::rimRenderer};
// The only row with a carrier and with numbers from 1. A purchase also becomes the run's choice,
// so a Back after it shows the bought logo.
constexpr Family kLogoFamily{
    .previewOp = "LogoLockTex", .chooseOp = "LogoTex", .buyOp = "BuyLogoMethod", .price = kLogoPrice,
    .unlockStem = kLogoFlag, .restoredUpTo = kLogos, .flaggedUpTo = kEveryNumber,
    .firstNumber = 1, .selected = &V::selectlogo, .savedKey = kLogoSprite,
    .buySavesChoice = true, .buySelects = true,
    .chooseButtons = &V::LogoUnlockButton, .buyButtons = &V::BuyLogoButton,
    .sprites = &V::logos, .renderer = &V::logoRenderer, .carrier = &V::LogoObject};
// clang-format on

// In the restore's order: a save that flags both body looks shows the skin, restored last.
constexpr const Family* kFamilies[] = {&kColors, &kSkins, &kSeats, &kTyres, &kRims, &kLogoFamily};

}  // namespace

// Choices come before unlocks, so the logo already has its picture when RestoreUnlocks shows its
// carrier.
void VehicleSelection::Start() {
    RestoreUpgradeLabels();
    for (const Family* f : kFamilies) RestoreChoice(*f);
    for (const Family* f : kFamilies) RestoreUnlocks(*f);
    RestoreDesigns();
    MarkInUse();
}

void VehicleSelection::RestoreUpgradeLabels() {
    // Keys are built per car, so these labels belong to the car selected at this moment; a change
    // of carNumber needs another call to refresh them.
    const int n = MainMenu::carNumber;
    for (int row = 0; row < upgrades::kCategories; ++row) {
        SetText(Label(upgradePanal, row, kPriceLabel), "$" + std::to_string(ReadInt(upgrades::PriceKey(row, n))));
        SetText(Label(upgradePanal, row, kLevelLabel), "Lvl " + std::to_string(ReadInt(upgrades::LevelKey(row, n))));
    }
}

// The saved choice goes on the bus; a body look only while its flag is set, the logo's picture
// always while its carrier is left to the unlocks.
void VehicleSelection::RestoreChoice(const Family& f) {
    if (f.lookFlag && ReadInt(f.lookFlag) != 1) return;
    // A paint index goes through as saved, because FindPaintColor copes with one outside its
    // table. The other families index a picture list, so SavedIndex first brings the value into
    // range.
    const int index = f.tint == Tint::Paint ? ReadInt(f.savedKey) : SavedIndex(f.savedKey, Pictures(f));
    // Only the picture changes here: the run's choice stays as it was, and false keeps the logo's
    // carrier out of it.
    ShowChosen(f, index, false);
}

void VehicleSelection::RestoreUnlocks(const Family& f) {
    // Counting starts at 1 in step with Buy, which writes no unlock key for number 0.
    for (int k = 1; k <= f.restoredUpTo; ++k) {
        if (ReadInt(Numbered(f.unlockStem, k)) != 1) continue;
        const int element = k - f.firstNumber;
        // Owned items are checked against the shorter button list, so a save that knows more items
        // than the scene has buttons is logged and skipped.
        if (InRange(std::string("restoring \"") + f.unlockStem + std::to_string(k) + "\"", element,
                    {(this->*f.chooseButtons).size(), (this->*f.buyButtons).size()}))
            Unlock(this->*f.chooseButtons, this->*f.buyButtons, element);
        // Outside the range check on purpose of the result: an owned logo shows the carrier even
        // when the scene has no button for it.
        if (f.carrier) SetShown(this->*f.carrier, true);
    }
}

void VehicleSelection::RestoreDesigns() {
    // Flags count from 1 and the lists from 0: pack 2 is read from the key ending in 2 and acts on
    // element 1. At turns a list that is too short into a no-op.
    for (int k = 1; k <= kDesignPacks; ++k) {
        if (ReadInt(Numbered(kDesignFlag, k)) != 1) continue;
        SetShown(At(DesignUnlockButton, k - 1), false);
        SetShown(At(BuyDesignButton, k - 1), false);
        SetShown(At(Personalize, k - 1), true);
    }
}

void VehicleSelection::Cameratargets(int Camtarget) { target = Camtarget; }

void VehicleSelection::ShowStorePanel() {
    // The store panel is shown first, so if it were also listed among the other panels it would
    // end up hidden.
    SetShown(storepanel, true);
    HideAll(storeOtherPanels);
}

// ---- upgrades ----

void VehicleSelection::EngineUpgrade() { Upgrade(upgrades::kEngine); }
void VehicleSelection::NitroUpgrade() { Upgrade(upgrades::kNitro); }
void VehicleSelection::HandlingUpgrade() { Upgrade(upgrades::kHandling); }
void VehicleSelection::SpeedUpgrade() { Upgrade(upgrades::kSpeed); }

// One player action, so its store writes stay together.
void VehicleSelection::Upgrade(int row) {
    // Level and price are stored per row and per car, so upgrading one car leaves the others'
    // prices alone.
    const std::string levelKey = upgrades::LevelKey(row, MainMenu::carNumber);
    const std::string priceKey = upgrades::PriceKey(row, MainMenu::carNumber);
    const int level = ReadInt(levelKey);
    const int coins = ReadInt(kCoins);
    const int price = ReadInt(priceKey);
    // A damaged save may hold a level past the top: still the top.
    if (level >= kMaxUpgradeLevel || coins < price) {
        PlayOnce(error);
        return;
    }
    // Declared after the refusal above, so a refused upgrade opens no action; it lives to the end
    // of the function and so spans the three saves.
    const OneAction purchase(engine());
    // The price is widened before it is negated, because negating the lowest int would overflow.
    SaveInt(kCoins, CoinBalance(coins, -static_cast<std::int64_t>(price)));
    // The stored price is the one for the next level. From level 2 at price 300, level 3 is saved
    // with 300 + kUpgradeStep, and the next call reads that as its price.
    SaveInt(priceKey, price + kUpgradeStep);
    SaveInt(levelKey, level + 1);
    SetText(Label(upgradePanal, row, kLevelLabel), "Lvl " + std::to_string(level + 1));
    // On reaching the top the label reads "Max", though the raised price is still saved; the level
    // test above keeps it from being charged.
    SetText(Label(upgradePanal, row, kPriceLabel),
            level + 1 == kMaxUpgradeLevel ? std::string("Max") : "$" + std::to_string(price + kUpgradeStep));
    // Worked out from the values read at the start, not read back, so the label is right even when
    // there is no store to save to.
    if (youHave) youHave->text = "$" + std::to_string(CoinBalance(coins, -static_cast<std::int64_t>(price)));
    PlayOnce(upgrade);
}

// ---- the item families: each bound operation is its family's row through one of four ----

void VehicleSelection::SkinLockTex(int skinLock) { Preview(kSkins, skinLock); }
void VehicleSelection::SkinTex(int skin) { Choose(kSkins, skin); }
void VehicleSelection::BuySkinMethod(int buy) { Buy(kSkins, buy); }
void VehicleSelection::backSkin() { Back(kSkins); }
void VehicleSelection::SkinLockColor(int color) { Preview(kColors, color); }
void VehicleSelection::SkinColor(int color) { Choose(kColors, color); }
void VehicleSelection::BuyColorMethod(int buy) { Buy(kColors, buy); }
void VehicleSelection::backColor() { Back(kColors); }
void VehicleSelection::SeatLockTex(int seatLock) { Preview(kSeats, seatLock); }
void VehicleSelection::SeatTex(int seat) { Choose(kSeats, seat); }
void VehicleSelection::BuySeatMethod(int buy) { Buy(kSeats, buy); }
void VehicleSelection::backSeat() { Back(kSeats); }
void VehicleSelection::TyreLockTex(int tyreLock) { Preview(kTyres, tyreLock); }
void VehicleSelection::TyreTex(int tyre) { Choose(kTyres, tyre); }
void VehicleSelection::BuyTyreMethod(int buy) { Buy(kTyres, buy); }
void VehicleSelection::backTyre() { Back(kTyres); }
void VehicleSelection::RimLockTex(int rimLock) { Preview(kRims, rimLock); }
void VehicleSelection::RimTex(int rim) { Choose(kRims, rim); }
void VehicleSelection::BuyRimMethod(int buy) { Buy(kRims, buy); }
void VehicleSelection::backRim() { Back(kRims); }
void VehicleSelection::LogoLockTex(int logoLock) { Preview(kLogoFamily, logoLock); }
void VehicleSelection::LogoTex(int logo) { Choose(kLogoFamily, logo); }
void VehicleSelection::BuyLogoMethod(int buy) { Buy(kLogoFamily, buy); }
void VehicleSelection::backLogo() { Back(kLogoFamily); }

// Shows an item without owning or choosing it: neither the store nor the run's choice changes,
// which is what lets Back undo it.
void VehicleSelection::Preview(const Family& f, int index) {
    // Paint skips the check because its index points into the colour table, not the picture list;
    // Choose does the same.
    if (f.tint != Tint::Paint && !InRange(f.previewOp, index, {Pictures(f)})) return;
    if (f.marksClicked) IfClicked = true;
    PlayClick();
    HideAll(this->*f.buyButtons);
    ShowPreview(f, index);
}

// One player action: its store writes commit together.
void VehicleSelection::Choose(const Family& f, int index) {
    // Returns before any state changes, so a bad index leaves the selection, the picture and the
    // save as they were.
    if (f.tint != Tint::Paint && !InRange(f.chooseOp, index, {Pictures(f)})) return;
    if (f.marksClicked) IfClicked = true;
    PlayClick();
    *f.selected = index + f.firstNumber;
    // A choice shows the carrier, unlike the restore, so a picked logo becomes visible at once.
    ShowChosen(f, index, true);
    const OneAction choice(engine());
    SaveInt(f.savedKey, index);
    // The two flags are always written as a pair, so after a choice only one body look is marked
    // as worn and the next restore paints that one.
    if (f.lookFlag) {
        SaveInt(f.lookFlag, 1);
        SaveInt(f.otherLook, 0);
    }
    // Must follow the saves: the marks are worked out from the stored keys, not from the run's
    // choice.
    MarkInUse();
}

// One player action: its store writes commit together.
void VehicleSelection::Buy(const Family& f, int number) {
    const int element = number - f.firstNumber;
    // InRange logs the element, which for logos is one less than the number asked for, so the name
    // carries the number too: "BuyLogoMethod(3)" is reported with item 2.
    const std::string operation =
        f.firstNumber == 0 ? std::string(f.buyOp) : std::string(f.buyOp) + "(" + std::to_string(number) + ")";
    // An item needs both of its buttons, so the shorter list sets the limit. Where no picture is
    // needed the same count is passed twice, which leaves the minimum unchanged.
    const std::size_t buttons = std::min((this->*f.chooseButtons).size(), (this->*f.buyButtons).size());
    // A buy that saves the choice needs the picture too.
    if (!InRange(operation, element, {buttons, f.buySavesChoice ? Pictures(f) : buttons})) return;
    PlayClick();
    const int coins = ReadInt(kCoins);
    // Having exactly the price is enough. A refusal shows the message and returns before anything
    // is written.
    if (coins < f.price) {
        SetShown(notEnoughMsg, true);
        return;
    }
    const int balance = CoinBalance(coins, -static_cast<std::int64_t>(f.price));
    const OneAction purchase(engine());
    SaveInt(kCoins, balance);
    // Saved by element, the form RestoreChoice and Worn read, while the unlock key below takes the
    // number: logo 3 saves 2 and flags the key ending in 3.
    if (f.buySavesChoice) SaveInt(f.savedKey, element);
    if (number >= 1 && number <= f.flaggedUpTo) SaveInt(Numbered(f.unlockStem, number), 1);
    if (f.buySelects) *f.selected = number;
    ShowBalance(balance);
    Unlock(this->*f.chooseButtons, this->*f.buyButtons, element);
    // Needed even when the purchase is not a choice by itself in the row's terms: owning a first
    // logo alone can change what Worn returns.
    MarkInUse();
}

void VehicleSelection::Back(const Family& f) {
    PlayClick();
    // Rows without the mark always redraw. The others redraw only after a preview or a choice,
    // then clear the flag, so a second Back in a row leaves the picture alone.
    if (!f.marksClicked) {
        ShowBack(f, *f.selected);
    } else if (IfClicked) {
        ShowBack(f, *f.selected);
        IfClicked = false;
    }
    // Runs in either case, so leaving a family never keeps one of its buy buttons on screen.
    HideAll(this->*f.buyButtons);
}

void VehicleSelection::ShowPreview(const Family& f, int index) {
    if (f.textures) {
        cl::Material* display = this->*f.display;
        if (f.tint == Tint::Paint) {
            // The chosen material takes texture 0 too, though nothing is chosen.
            SetTexture(display, At(this->*f.textures, 0));
            SetTexture(this->*f.chosen, At(this->*f.textures, 0));
            // Only the display gets the preview colour; the chosen material keeps its tint, so the
            // picked paint is not lost. An index outside the table leaves the display's tint as
            // well.
            if (const PaintColor* c = FindPaintColor(index)) SetTint(display, c->preview);
        } else {
            SetTexture(display, At(this->*f.textures, index));  // the display keeps its tint
        }
    }
    if (f.sprites) {
        if (f.carrier) SetShown(this->*f.carrier, true);
        ShowSprite(f, At(this->*f.sprites, index));
    }
}

// Writes the item to both materials, so the display stops showing an earlier preview. Choose
// passes true for showCarrier, RestoreChoice false.
void VehicleSelection::ShowChosen(const Family& f, int index, bool showCarrier) {
    if (f.textures) {
        cl::Material* display = this->*f.display;
        cl::Material* chosen = this->*f.chosen;
        if (f.tint == Tint::Paint) {
            SetTexture(display, At(this->*f.textures, 0));
            SetTexture(chosen, At(this->*f.textures, 0));
            if (const PaintColor* c = FindPaintColor(index)) {
                // The colour table holds separate tints for the body and the display, so the two
                // materials may differ for the same paint.
                SetTint(chosen, c->body);
                SetTint(display, c->display);
            }
        } else {
            SetTexture(chosen, At(this->*f.textures, index));
            SetTexture(display, At(this->*f.textures, index));
            // Skins share their materials with the paints, so without this reset a skin would show
            // through the last paint's colour.
            if (f.tint == Tint::Neutral) {
                SetTint(display, kNeutralTint);
                SetTint(chosen, kNeutralTint);
            }
        }
    }
    if (f.sprites) {
        if (f.carrier && showCarrier) SetShown(this->*f.carrier, true);
        ShowSprite(f, At(this->*f.sprites, index));
    }
}

// The display goes back to this run's choice, given by number.
void VehicleSelection::ShowBack(const Family& f, int number) {
    const int index = number - f.firstNumber;
    if (f.textures) {
        if (f.tint == Tint::Paint) {
            if (const PaintColor* c = FindPaintColor(index)) SetTint(this->*f.display, c->preview);  // textures stay
        } else {
            SetTexture(this->*f.display, At(this->*f.textures, index));  // the tint stays
        }
    }
    if (f.sprites) {
        // Logo number 0 gives index -1, which hides the carrier. A row without a carrier goes on
        // to ShowSprite, where At makes a null sprite of a negative index.
        if (index < 0 && f.carrier)
            SetShown(this->*f.carrier, false);  // nothing chosen in this run: no logo
        else
            ShowSprite(f, At(this->*f.sprites, index));
    }
}

// A null sprite is assigned like any other, replacing the old picture rather than leaving it.
void VehicleSelection::ShowSprite(const Family& f, cl::Sprite* sprite) {
    if (f.renderers) SetSprites(this->*f.renderers, sprite);
    if (f.renderer && this->*f.renderer) (this->*f.renderer)->sprite = sprite;
}

// An owned item's choose button says "Use" (child 0), and the one the bus wears carries the
// in-use mark (child 1) instead.
void VehicleSelection::MarkInUse() {
    for (const Family* f : kFamilies) {
        // Read once per family. With 2 worn out of four, button 2 shows the mark and buttons 0, 1
        // and 3 show "Use"; with -1 all four show "Use".
        const int worn = Worn(*f);
        const Objects& buttons = this->*f->chooseButtons;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            cl::GameObject* b = buttons[i].get();
            cl::GameObject* use = b ? b->Child(0) : nullptr;
            cl::GameObject* mark = b ? b->Child(1) : nullptr;
            // A button lacking either child is skipped whole, so it never ends up with one of the
            // two switched and the other not.
            if (!use || !mark) continue;
            const bool inUse = static_cast<int>(i) == worn;
            use->SetActive(!inUse);
            mark->SetActive(inUse);
        }
    }
}

// The element the level's bus wears from this family, from the saved choice; -1 for none.
int VehicleSelection::Worn(const Family& f) {
    if (f.lookFlag) {
        // After paint 3 is chosen the colour flag is 1 and the skin flag 0: colours give 3 and
        // skins -1. With neither flag set, skins give 0 and colours -1.
        if (ReadInt(f.lookFlag) == 1) return ReadInt(f.savedKey);
        // Before any look is chosen the body wears skin 0, as the scene made it.
        return f.tint == Tint::Neutral && ReadInt(f.otherLook) != 1 ? 0 : -1;
    }
    if (f.carrier) {
        // The logo is on the bus once any logo is owned.
        bool owned = false;
        // Ownership comes from the same keys RestoreUnlocks reads, so the mark and the restored
        // carrier agree.
        for (int k = 1; k <= f.restoredUpTo; ++k) owned = owned || ReadInt(Numbered(f.unlockStem, k)) == 1;
        if (!owned) return -1;
    }
    return ReadInt(f.savedKey);
}

// The number of items that have a picture, used as the upper limit for indexes.
std::size_t VehicleSelection::Pictures(const Family& f) const {
    return f.textures ? (this->*f.textures).size() : (this->*f.sprites).size();
}

// ---- design packs ----

void VehicleSelection::PersonalizeFun(int obj) {
    // All three lists are used with this index, so the shortest one decides.
    if (!InRange("PersonalizeFun", obj, {Personalize.size(), DesignUnlockButton.size(), BuyDesignButton.size()}))
        return;
    PlayClick();
    SetShown(At(Personalize, obj), true);
    // Every button is hidden before the pack's own pair is considered, so the buttons of a pack
    // opened earlier do not stay. An owned pack then shows neither.
    HideAll(BuyDesignButton);
    HideAll(DesignUnlockButton);
    const bool owned = ReadInt(Numbered(kDesignFlag, obj + 1)) == 1;
    SetShown(At(DesignUnlockButton, obj), !owned);
    SetShown(At(BuyDesignButton, obj), !owned);
}

// Follows the order of Buy: range, click, coins, then the writes, so a refusal costs nothing.
void VehicleSelection::BuyDesignMethod(int buy) {
    if (!InRange("BuyDesignMethod", buy, {DesignUnlockButton.size(), BuyDesignButton.size()})) return;
    PlayClick();
    const int coins = ReadInt(kCoins);
    if (coins < kDesignPrice) {
        SetShown(notEnoughMsg, true);
        return;
    }
    const int balance = CoinBalance(coins, -static_cast<std::int64_t>(kDesignPrice));
    const OneAction purchase(engine());
    SaveInt(kCoins, balance);
    // The flags written are the ones RestoreDesigns and PersonalizeBack read, 1 to kDesignPacks;
    // element 0 is saved under the key ending in 1.
    if (buy >= 0 && buy < kDesignPacks) SaveInt(Numbered(kDesignFlag, buy + 1), 1);
    ShowBalance(balance);
    SetShown(At(DesignUnlockButton, buy), false);
    SetShown(At(BuyDesignButton, buy), false);
}

void VehicleSelection::PersonalizeBack() {
    PlayClick();
    // Sets each pack from its flag, so one that was only being looked at disappears again while
    // owned ones stay.
    for (int k = 1; k <= kDesignPacks; ++k) SetShown(At(Personalize, k - 1), ReadInt(Numbered(kDesignFlag, k)) == 1);
}

// ---- shared ----

bool VehicleSelection::InRange(std::string_view operation, int index, std::initializer_list<std::size_t> sizes) {
    // The smallest size is the limit: sizes 5 and 7 accept 0 to 4. An empty list of sizes accepts
    // nothing.
    std::size_t fewest = sizes.size() ? *sizes.begin() : 0;
    for (std::size_t s : sizes) fewest = std::min(fewest, s);
    if (index >= 0 && static_cast<std::size_t>(index) < fewest) return true;
    // The count is made signed before 1 is taken off, so an empty list reads "items 0 to -1"
    // instead of a huge number.
    engine().log().Error("VehicleSelection: " + std::string(operation) + ": item " + std::to_string(index) +
                         " is not in the garage (items 0 to " + std::to_string(static_cast<long>(fewest) - 1) +
                         "); ignored");
    return false;
}

int VehicleSelection::SavedIndex(const char* key, std::size_t size) {
    const int saved = ReadInt(key);
    if (saved >= 0 && static_cast<std::size_t>(saved) < size) return saved;
    // With no items at all there is nothing to fall back on, so no error is logged; the caller's
    // At then yields null for the returned 0.
    if (size > 0)
        engine().log().Error("VehicleSelection: saved \"" + std::string(key) + "\" " + std::to_string(saved) +
                             " is not one of the " + std::to_string(size) + " items; item 0 is shown");
    return 0;
}

// An item's purchase shows the bare balance (an upgrade's shows "$" before it).
void VehicleSelection::ShowBalance(int coins) {
    if (youHave) youHave->text = std::to_string(coins);
}

// Touches the screen only; the callers save or read the ownership themselves.
void VehicleSelection::Unlock(const Objects& chooseButtons, const Objects& buyButtons, int index) {
    SetShown(At(chooseButtons, index), true);
    // The buy button's parent is the lock overlay over the item.
    if (const auto& b = At(buyButtons, index)) SetShown(b->parent(), false);
}

void VehicleSelection::PlayClick() {
    if (!ButtonSound) return;
    if (auto* source = ButtonSound->GetComponent<cl::AudioSource>()) source->Play();
}

// Plays on this component's own object, whereas PlayClick uses the source on ButtonSound.
void VehicleSelection::PlayOnce(cl::AudioClip* clip) {
    if (auto* source = gameObject().GetComponent<cl::AudioSource>()) source->PlayOneShot(clip);
}

// Without a store the write is dropped silently, and the screen still follows the action.
void VehicleSelection::SaveInt(const std::string& key, int value) {
    if (engine().hasStore()) engine().store().SetInt(key, value);
}

// Without a store every key reads as 0, which the tests against 1 take as not owned and not
// flagged.
int VehicleSelection::ReadInt(const std::string& key) { return engine().hasStore() ? engine().store().GetInt(key) : 0; }

void VehicleSelection::Describe(cl::TypeBuilder<VehicleSelection>& t) {
    using V = VehicleSelection;
    // The strings are the names the scene refers to, odd spellings included, so renaming a member
    // must leave its string alone.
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
    // The operations take an int or nothing. The shared Preview, Choose, Buy and Back are not
    // registered, since a scene has no way to name a family row.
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
