#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The garage: upgrades and the looks of the showroom bus, previewed, bought and chosen.
// The chosen look lives in shared materials, so it reaches the level's bus too.
class VehicleSelection : public cl::Component {
public:
    static constexpr const char* TypeName = "VehicleSelection";

    // This run's camera request for the showroom orbit camera; 0 = none.
    static inline int target = 0;
    // The item chosen in this run in each family; never loaded from the store, so 0 after a launch.
    static inline int selectskin = 0;   // skin index
    static inline int selectcolor = 0;  // paint colour index
    static inline int selectseat = 0;   // seat cover index
    static inline int selecttyre = 0;   // tyre index
    static inline int selectrim = 0;    // rim index
    static inline int selectlogo = 0;   // logo number k (sprite k-1); 0 = none

    using Objects = std::vector<cl::Ref<cl::GameObject>>;
    using Renderers = std::vector<cl::Ref<cl::SpriteRenderer>>;

    cl::Ref<cl::GameObject> upgradePanal;      // child 0 holds the four upgrade rows (level label, price label)
    cl::Ref<cl::Text> youHave;                 // the coin balance shown in the garage
    cl::AudioClip* upgrade = nullptr;          // played after an upgrade step is bought
    cl::AudioClip* error = nullptr;            // played after an upgrade step is refused
    cl::Material* SkinMat = nullptr;           // the body's chosen look, shared with the level's bus
    cl::Material* SkinLockMat = nullptr;       // the showroom body, which also shows previews
    cl::Material* SeatMat = nullptr;           // the chosen seat cover, shared with the level's bus
    cl::Material* SeatLockMat = nullptr;       // the showroom seats, which also show previews
    std::vector<cl::Texture*> skinTexture;     // body skins; skin 0 is also the base under every paint colour
    std::vector<cl::Texture*> seatTexture;     // seat covers
    std::vector<cl::Sprite*> tyres;            // tyre pictures
    std::vector<cl::Sprite*> rims;             // rim pictures
    Renderers tyreRenderer;                    // the showroom wheels' tyres, all showing one picture
    Renderers rimRenderer;                     // the showroom wheels' rims, all showing one picture
    std::vector<cl::Sprite*> logos;            // logo pictures; logo k is element k-1
    cl::Ref<cl::SpriteRenderer> logoRenderer;  // the logo on the showroom bus
    cl::Ref<cl::GameObject> LogoObject;        // carries the logo; hidden while no logo is shown
    cl::Ref<cl::GameObject> notEnoughMsg;      // shown when the coins do not buy an item
    // Per family: buy buttons (each inside its item's lock overlay) and choose buttons, item i
    // at element i (logo k at element k-1).
    Objects BuySkinButton, SkinUnlockButton;
    Objects BuyColorButton, ColorUnlockButton;
    Objects BuySeatButton, SeatUnlockButton;
    Objects BuyTyreButton, TyreUnlockButton;
    Objects BuyRimButton, RimUnlockButton;
    Objects BuyLogoButton, LogoUnlockButton;
    // Design pack k: its buy and second button, shown while it is previewed unowned, and its
    // object on the showroom bus, all at element k-1.
    Objects BuyDesignButton, DesignUnlockButton, Personalize;
    cl::Ref<cl::GameObject> ButtonSound;  // its audio source plays every item operation's click
    cl::Ref<cl::GameObject> storepanel;   // the panel ShowStorePanel shows
    Objects storeOtherPanels;             // the panels ShowStorePanel hides

    void Start() override;

    void Cameratargets(int Camtarget);
    void ShowStorePanel();

    void EngineUpgrade();
    void NitroUpgrade();
    void HandlingUpgrade();
    void SpeedUpgrade();

    void SkinLockTex(int skinLock);
    void SkinTex(int skin);
    void BuySkinMethod(int buy);
    void backSkin();
    void SkinLockColor(int color);
    void SkinColor(int color);
    void BuyColorMethod(int buy);
    void backColor();

    void SeatLockTex(int seatLock);
    void SeatTex(int seat);
    void BuySeatMethod(int buy);
    void backSeat();
    void TyreLockTex(int tyreLock);
    void TyreTex(int tyre);
    void BuyTyreMethod(int buy);
    void backTyre();
    void RimLockTex(int rimLock);
    void RimTex(int rim);
    void BuyRimMethod(int buy);
    void backRim();
    void LogoLockTex(int logoLock);
    void LogoTex(int logo);
    void BuyLogoMethod(int buy);
    void backLogo();

    void PersonalizeFun(int obj);
    void BuyDesignMethod(int buy);
    void PersonalizeBack();

    static void Describe(cl::TypeBuilder<VehicleSelection>& t);

    // One family of looks as data: its keys, arrays, materials and how it differs from the
    // others (rows in VehicleSelection.cpp).
    struct ItemFamily;

private:
    void RestoreUpgradeLabels();
    void RestoreChoice(const ItemFamily& f);
    void RestoreUnlocks(const ItemFamily& f);
    void RestoreDesigns();
    void Upgrade(int row);

    // The four operations every item family shares; `number` is the item's number as its
    // buy button gives it, `index` the element as its preview and choose buttons give it.
    void Preview(const ItemFamily& f, int index);
    void Choose(const ItemFamily& f, int index);
    void Buy(const ItemFamily& f, int number);
    void Back(const ItemFamily& f);
    // Where the pictures go: on a preview, on a choice (and the restore), and on a back.
    void ShowPreview(const ItemFamily& f, int index);
    void ShowChosen(const ItemFamily& f, int index, bool showCarrier);
    void ShowBack(const ItemFamily& f, int number);
    void ShowSprite(const ItemFamily& f, cl::Sprite* sprite);
    std::size_t Pictures(const ItemFamily& f) const;
    void MarkInUse();
    int Worn(const ItemFamily& f);

    // False, with one log line, when `index` misses any of the arrays an operation uses:
    // buttons and saved keys can hold anything after an old or damaged save.
    bool InRange(std::string_view operation, int index, std::initializer_list<std::size_t> sizes);
    // A saved index that misses its array falls back to item 0.
    int SavedIndex(const char* key, std::size_t size);
    void ShowBalance(int coins);
    void Unlock(const Objects& chooseButtons, const Objects& buyButtons, int index);
    void PlayClick();
    void PlayOnce(cl::AudioClip* clip);
    void SaveInt(const std::string& key, int value);
    int ReadInt(const std::string& key);

    // A skin, paint colour or seat cover was previewed or chosen since the last back of those
    // families: one flag for the three.
    bool IfClicked = false;
};

}  // namespace coachline
