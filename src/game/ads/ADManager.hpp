#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "state/BannerSlots.hpp"

namespace coachline {

// The one object that talks to the ad networks. It survives scene loads; a second copy
// removes itself. Without an ad network service every call does nothing.
class ADManager : public cl::Component {
public:
    static constexpr const char* TypeName = "ADManager";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    using BannerSlot = coachline::BannerSlot;
    static constexpr std::size_t kBannerSlots = kBannerSlotNames.size();

    static inline cl::Ref<ADManager> _instance;  // the one ad manager, kept across scene loads

    cl::AdHandle interstitial = 0;             // the one interstitial, created at start and reused for every later load
    cl::AdHandle bannerViewSmart = 0;          // smart banner slot
    cl::AdHandle bannerViewTopLeft = 0;        // the standard banner slot at the top left
    cl::AdHandle bannerViewTopRight = 0;       // the standard banner slot at the top right
    cl::AdHandle bannerViewBottomLeft = 0;     // the standard banner slot at the bottom left
    cl::AdHandle bannerViewBottomRight = 0;    // the standard banner slot at the bottom right
    cl::AdHandle bannerViewTopLeftLarge = 0;   // the large banner slot at the top left
    cl::AdHandle bannerViewTopRightLarge = 0;  // the large banner slot at the top right
    cl::AdHandle bannerViewBottomLeftLarge = 0;   // the large banner slot at the bottom left
    cl::AdHandle bannerViewBottomRightLarge = 0;  // the large banner slot at the bottom right

    std::string bannerTL;         // banner ad unit of the top-left corner
    std::string bannerTR;         // banner ad unit of the top-right corner
    std::string bannerBL;         // banner ad unit of the bottom-left corner
    std::string bannerBR;         // banner ad unit of the bottom-right corner
    std::string interstitialID;   // interstitial ad unit
    std::string rewardedGameID;   // the rewarded-video network's game identifier
    int largeBannerWidth = 280;   // width of the four large banners, in the banner network's size units
    int largeBannerHeight = 250;  // height of the four large banners
    bool isTest = false;          // test mode: take the test set of identifiers instead of the live set

    // The registered manager, else the first one in the loaded scenes (which is then
    // registered and kept across scene loads); nullptr when there is none.
    static ADManager* Instance();
    static void Describe(cl::TypeBuilder<ADManager>& t);

    void Awake() override;
    void Start() override;

    void ShowBanner(BannerSlot slot);
    void HideBanner(BannerSlot slot);
    bool BannerShowing(BannerSlot slot) const;
    // By the slot's name (kBannerSlotNames).
    bool BannerShowing(std::string_view slotSuffix) const;

    void ShowBannerSmart() { ShowBanner(BannerSlot::Smart); }
    void ShowBannerTopLeft() { ShowBanner(BannerSlot::TopLeft); }
    void ShowBannerTopRight() { ShowBanner(BannerSlot::TopRight); }
    void ShowBannerBottomLeft() { ShowBanner(BannerSlot::BottomLeft); }
    void ShowBannerBottomRight() { ShowBanner(BannerSlot::BottomRight); }
    void ShowBannerTopLeftLarge() { ShowBanner(BannerSlot::TopLeftLarge); }
    void ShowBannerTopRightLarge() { ShowBanner(BannerSlot::TopRightLarge); }
    void ShowBannerBottomLeftLarge() { ShowBanner(BannerSlot::BottomLeftLarge); }
    void ShowBannerBottomRightLarge() { ShowBanner(BannerSlot::BottomRightLarge); }
    void HideBannerSmart() { HideBanner(BannerSlot::Smart); }
    void HideBannerTopLeft() { HideBanner(BannerSlot::TopLeft); }
    void HideBannerTopRight() { HideBanner(BannerSlot::TopRight); }
    void HideBannerBottomLeft() { HideBanner(BannerSlot::BottomLeft); }
    void HideBannerBottomRight() { HideBanner(BannerSlot::BottomRight); }
    void HideBannerTopLeftLarge() { HideBanner(BannerSlot::TopLeftLarge); }
    void HideBannerTopRightLarge() { HideBanner(BannerSlot::TopRightLarge); }
    void HideBannerBottomLeftLarge() { HideBanner(BannerSlot::BottomLeftLarge); }
    void HideBannerBottomRightLarge() { HideBanner(BannerSlot::BottomRightLarge); }

    void RequestInterstitial();
    void ShowInterstitial();
    void ShowRewarded();
    void RewardedVideoEvent(int result);
    // The reward itself, on statics only, so a result that arrives after the manager is
    // gone still pays out.
    static void GrantReward(int result);

    cl::AdHandle& SlotHandle(BannerSlot slot);
    cl::AdHandle SlotHandle(BannerSlot slot) const;

private:
    cl::BannerAdNetwork* Banners() const;
    cl::RewardedAdNetwork* Rewarded() const;

    bool duplicate_ = false;
    bool slotsCreated_ = false;
    std::array<bool, kBannerSlots> wanted_{};  // what the game asked to show, applied once created
};

}  // namespace coachline
