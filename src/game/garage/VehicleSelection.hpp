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

    static inline int target = 0;
    static inline int selectskin = 0;
    static inline int selectcolor = 0;
    static inline int selectseat = 0;
    static inline int selecttyre = 0;
    static inline int selectrim = 0;
    static inline int selectlogo = 0;

    using Objects = std::vector<cl::Ref<cl::GameObject>>;
    using Renderers = std::vector<cl::Ref<cl::SpriteRenderer>>;

    cl::Ref<cl::GameObject> upgradePanal;
    cl::Ref<cl::Text> youHave;
    cl::AudioClip* upgrade = nullptr;
    cl::AudioClip* error = nullptr;
    cl::Material* SkinMat = nullptr;
    cl::Material* SkinLockMat = nullptr;
    cl::Material* SeatMat = nullptr;
    cl::Material* SeatLockMat = nullptr;
    std::vector<cl::Texture*> skinTexture;
    std::vector<cl::Texture*> seatTexture;
    std::vector<cl::Sprite*> tyres;
    std::vector<cl::Sprite*> rims;
    Renderers tyreRenderer;
    Renderers rimRenderer;
    std::vector<cl::Sprite*> logos;
    cl::Ref<cl::SpriteRenderer> logoRenderer;
    cl::Ref<cl::GameObject> LogoObject;
    cl::Ref<cl::GameObject> notEnoughMsg;
    Objects BuySkinButton, SkinUnlockButton;
    Objects BuyColorButton, ColorUnlockButton;
    Objects BuySeatButton, SeatUnlockButton;
    Objects BuyTyreButton, TyreUnlockButton;
    Objects BuyRimButton, RimUnlockButton;
    Objects BuyLogoButton, LogoUnlockButton;
    Objects BuyDesignButton, DesignUnlockButton, Personalize;
    cl::Ref<cl::GameObject> ButtonSound;
    cl::Ref<cl::GameObject> storepanel;
    Objects storeOtherPanels;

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

private:
    void RestoreUpgradeLabels();
    void RestoreBody();
    void RestoreUnlocks(const char* flag, int last, const Objects& choose, const Objects& buy);
    void RestoreDesigns();
    void RestoreLogo();
    void Upgrade(const char* stem, int row);

    // False, with one log line, when `index` misses any of the arrays an operation uses:
    // buttons and saved keys can hold anything after an old or damaged save.
    bool InRange(std::string_view operation, int index, std::initializer_list<std::size_t> sizes);
    // A saved index that misses its array falls back to item 0.
    int SavedIndex(const char* key, std::size_t size);
    // Takes the price and shows the bare balance; false (and the message) when too few coins.
    bool Pay(int price);
    void Unlock(const Objects& chooseButtons, const Objects& buyButtons, int index);
    void PlayClick();
    void PlayOnce(cl::AudioClip* clip);
    void SaveInt(const std::string& key, int value);
    int ReadInt(const std::string& key);

    bool IfClicked = false;
};

}  // namespace coachline
