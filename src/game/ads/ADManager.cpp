/*
 * Manages banner slots, an interstitial and a rewarded video on top of whichever ad network
 * service the engine offers. Awake settles which instance survives, then Start picks the unit ids,
 * creates the ads hidden and replays the shows already asked for. Each banner slot is a row of a
 * constant table that ties its handle, unit id, position and methods together. Finishing a
 * rewarded video sets static flags on other game classes, which is how the reward leaves this
 * class.
 */
#include "ads/ADManager.hpp"

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdConfig.hpp"
#include "roadstops/ToolPlazaController.hpp"

namespace coachline {

namespace {

using Slot = ADManager::BannerSlot;

// Start turns these into real ad sizes; Large takes its width and height from the manager's
// fields, so it cannot be a constant in the table.
enum class SlotSize { Smart, Standard, Large };

// Holds pointers to members rather than values, so one constant table serves any manager instance
// and loops can treat the slots alike.
struct SlotInfo {
    Slot slot;
    cl::AdHandle ADManager::*handle;
    std::string ADManager::*unit;
    cl::AdPosition position;
    SlotSize size;
    void (ADManager::*show)();
    void (ADManager::*hide)();
};

using P = cl::AdPosition;
// Rows must stay in the order of the BannerSlot enum. The nine slots draw on four unit ids: Smart,
// TopLeft and TopLeftLarge, for example, share bannerTL.
constexpr std::array<SlotInfo, ADManager::kBannerSlots> kSlots{{
    {Slot::Smart, &ADManager::bannerViewSmart, &ADManager::bannerTL, P::Top, SlotSize::Smart,
     &ADManager::ShowBannerSmart, &ADManager::HideBannerSmart},
    {Slot::TopLeft, &ADManager::bannerViewTopLeft, &ADManager::bannerTL, P::TopLeft, SlotSize::Standard,
     &ADManager::ShowBannerTopLeft, &ADManager::HideBannerTopLeft},
    {Slot::TopRight, &ADManager::bannerViewTopRight, &ADManager::bannerTR, P::TopRight, SlotSize::Standard,
     &ADManager::ShowBannerTopRight, &ADManager::HideBannerTopRight},
    {Slot::BottomLeft, &ADManager::bannerViewBottomLeft, &ADManager::bannerBL, P::BottomLeft,
     SlotSize::Standard, &ADManager::ShowBannerBottomLeft, &ADManager::HideBannerBottomLeft},
    {Slot::BottomRight, &ADManager::bannerViewBottomRight, &ADManager::bannerBR, P::BottomRight,
     SlotSize::Standard, &ADManager::ShowBannerBottomRight, &ADManager::HideBannerBottomRight},
    {Slot::TopLeftLarge, &ADManager::bannerViewTopLeftLarge, &ADManager::bannerTL, P::TopLeft,
     SlotSize::Large, &ADManager::ShowBannerTopLeftLarge, &ADManager::HideBannerTopLeftLarge},
    {Slot::TopRightLarge, &ADManager::bannerViewTopRightLarge, &ADManager::bannerTR, P::TopRight,
     SlotSize::Large, &ADManager::ShowBannerTopRightLarge, &ADManager::HideBannerTopRightLarge},
    {Slot::BottomLeftLarge, &ADManager::bannerViewBottomLeftLarge, &ADManager::bannerBL,
     P::BottomLeft, SlotSize::Large, &ADManager::ShowBannerBottomLeftLarge, &ADManager::HideBannerBottomLeftLarge},
    {Slot::BottomRightLarge, &ADManager::bannerViewBottomRightLarge, &ADManager::bannerBR,
     P::BottomRight, SlotSize::Large, &ADManager::ShowBannerBottomRightLarge, &ADManager::HideBannerBottomRightLarge},
}};

// Slots are looked up by their enum value.
static_assert([] {
    // Compares each row's slot with its index at compile time, so a misplaced row stops the build
    // instead of driving the wrong banner.
    for (std::size_t i = 0; i < kSlots.size(); ++i)
        if (static_cast<std::size_t>(kSlots[i].slot) != i) return false;
    return true;
}());

const SlotInfo& Info(Slot s) { return kSlots[static_cast<std::size_t>(s)]; }

}  // namespace

void ADManager::Describe(cl::TypeBuilder<ADManager>& t) {
    t.Field("bannerTL", &ADManager::bannerTL)
        .Field("bannerTR", &ADManager::bannerTR)
        .Field("bannerBL", &ADManager::bannerBL)
        .Field("bannerBR", &ADManager::bannerBR)
        .Field("interstitialID", &ADManager::interstitialID)
        .Field("rewardedGameID", &ADManager::rewardedGameID)
        .Field("largeBannerWidth", &ADManager::largeBannerWidth)
        .Field("largeBannerHeight", &ADManager::largeBannerHeight)
        .Field("isTest", &ADManager::isTest);
    // Registers a show and a hide method for each row, so a slot added to the table becomes
    // callable by name without further edits here.
    for (const auto& s : kSlots) {
        t.Method(("ShowBanner" + std::string(BannerSlotName(s.slot))).c_str(), s.show);
        t.Method(("HideBanner" + std::string(BannerSlotName(s.slot))).c_str(), s.hide);
    }
    t.Method("RequestInterstitial", &ADManager::RequestInterstitial)
        .Method("ShowInterstitial", &ADManager::ShowInterstitial)
        .Method("ShowRewarded", &ADManager::ShowRewarded)
        .Method("RewardedVideoEvent", &ADManager::RewardedVideoEvent);
}

// Returns the cached manager or searches the engine for one, which covers callers that run before
// Awake has set the cache. The result is null when no engine is current or no manager exists, so
// callers must check it.
ADManager* ADManager::Instance() {
    if (ADManager* m = _instance.get()) return m;
    cl::Engine* engine = cl::Engine::Current();
    if (!engine) return nullptr;
    ADManager* found = engine->FindObjectOfType<ADManager>(true);
    if (!found) return nullptr;
    _instance = found;
    // A manager found this way gets the same persistence across scene loads that Awake would give
    // it.
    engine->DontDestroyOnLoad(&found->gameObject());
    return found;
}

// A dedicated banner network takes precedence over the local one. The result can still be null, so
// callers test it before use.
cl::BannerAdNetwork* ADManager::Banners() const {
    if (auto* n = engine().Service<cl::BannerAdNetwork>()) return n;
    return engine().Service<cl::LocalAdNetwork>();
}

cl::RewardedAdNetwork* ADManager::Rewarded() const {
    if (auto* n = engine().Service<cl::RewardedAdNetwork>()) return n;
    return engine().Service<cl::LocalAdNetwork>();
}

cl::AdHandle& ADManager::SlotHandle(BannerSlot slot) { return this->*Info(slot).handle; }

cl::AdHandle ADManager::SlotHandle(BannerSlot slot) const { return this->*Info(slot).handle; }

// The first manager to wake becomes the instance and survives scene loads; a later one destroys
// its own object. An instance already cached by Instance passes both branches untouched.
void ADManager::Awake() {
    if (!_instance) {
        _instance = this;
        engine().DontDestroyOnLoad(&gameObject());
    } else if (_instance.get() != this) {
        // Start checks this flag to stay out of ad creation while the object is being removed.
        duplicate_ = true;
        engine().Destroy(&gameObject());
    }
    if (auto* banners = Banners())
        banners->InitializeBanners(cl::AdConfigOf(engine()).appId);
    else if (!duplicate_)
        engine().log().Info("ADManager: no ad network in this run; ads are off");
}

void ADManager::Start() {
    // A copy on its way out must not create a second set of ads.
    if (duplicate_) return;
    const cl::AdConfig& config = cl::AdConfigOf(engine());
    // The ids from the configuration overwrite whatever the fields held before, and this must
    // happen before the loop below reads them through the table. In test mode all four corners
    // share one banner unit.
    if (isTest) {
        bannerTL = bannerTR = bannerBL = bannerBR = config.test.banner;
        interstitialID = config.test.interstitial;
        rewardedGameID = config.test.rewardedGameId;
    } else {
        bannerTL = config.live.bannerTL;
        bannerTR = config.live.bannerTR;
        bannerBL = config.live.bannerBL;
        bannerBR = config.live.bannerBR;
        interstitialID = config.live.interstitial;
        rewardedGameID = config.live.rewardedGameId;
    }

    if (auto* banners = Banners()) {
        for (const auto& s : kSlots) {
            const cl::AdSize size = s.size == SlotSize::Smart ? cl::AdSize::SmartBanner()
                                    : s.size == SlotSize::Standard
                                        ? cl::AdSize::Banner()
                                        : cl::AdSize::Custom(largeBannerWidth, largeBannerHeight);
            cl::AdHandle& h = this->*s.handle;
            h = banners->CreateBanner(this->*s.unit, size, s.position);
            // A slot without a handle is left out; ShowBanner and HideBanner test the handle, so
            // calls for it only record the wish.
            if (!h) continue;
            banners->LoadBanner(h, cl::AdRequest{});
            // Banners are loaded ahead but kept hidden until ShowBanner asks for them.
            banners->HideBanner(h);
        }
        interstitial = banners->CreateInterstitial(interstitialID);
        if (interstitial) banners->LoadInterstitial(interstitial, cl::AdRequest{});
    }
    // Set even when no network was found; BannerShowing checks the network and the handle
    // separately.
    slotsCreated_ = true;
    // Shows asked for before the banners existed take effect now.
    for (const auto& s : kSlots)
        if (wanted_[static_cast<std::size_t>(s.slot)]) ShowBanner(s.slot);

    // Live ids in test mode too: house videos need no sandbox.
    if (auto* rewarded = Rewarded()) rewarded->InitializeRewarded(rewardedGameID, false);
}

// The wish is recorded before the handle is checked, so a call made ahead of Start is not lost:
// Start reads wanted_ and repeats it.
void ADManager::ShowBanner(BannerSlot slot) {
    wanted_[static_cast<std::size_t>(slot)] = true;
    const cl::AdHandle h = SlotHandle(slot);
    auto* banners = Banners();
    if (h && banners) banners->ShowBanner(h);
}

// Clearing the wish also cancels a show requested before Start, which then leaves the banner
// hidden.
void ADManager::HideBanner(BannerSlot slot) {
    wanted_[static_cast<std::size_t>(slot)] = false;
    const cl::AdHandle h = SlotHandle(slot);
    auto* banners = Banners();
    if (h && banners) banners->HideBanner(h);
}

// Answers from the manager's own records and does not ask the network whether an ad has actually
// filled the slot.
bool ADManager::BannerShowing(BannerSlot slot) const {
    return slotsCreated_ && SlotHandle(slot) && Banners() && wanted_[static_cast<std::size_t>(slot)];
}

// Looks the slot up by its name suffix; an unknown name logs a warning and counts as not showing.
bool ADManager::BannerShowing(std::string_view slotSuffix) const {
    if (const auto slot = BannerSlotNamed(slotSuffix)) return BannerShowing(*slot);
    engine().log().Warn("ADManager: no banner slot '" + std::string(slotSuffix) +
                        "' (Smart, TopLeft, TopRight, BottomLeft, BottomRight, or one of the corners with Large)");
    return false;
}

void ADManager::RequestInterstitial() {
    auto* banners = Banners();
    if (banners && interstitial) banners->LoadInterstitial(interstitial, cl::AdRequest{});
}

// Shows the interstitial only if it is already loaded and never waits for one. A new load is
// requested either way, so a call that came too early prepares a later one.
void ADManager::ShowInterstitial() {
    auto* banners = Banners();
    if (banners && interstitial && banners->IsInterstitialLoaded(interstitial)) banners->ShowInterstitial(interstitial);
    RequestInterstitial();
}

void ADManager::ShowRewarded() {
    auto* rewarded = Rewarded();
    if (!rewarded || !rewarded->IsRewardedReady(kRewardedPlacement)) return;
    // The callback captures nothing, so it does not depend on this manager still existing when the
    // video ends.
    rewarded->ShowRewarded(kRewardedPlacement, [](cl::ShowResult r) { GrantReward(static_cast<int>(r)); });
}

// Takes the result as a plain int and feeds it to the same reward path as a real video.
void ADManager::RewardedVideoEvent(int result) { GrantReward(result); }

// Only a finished video earns anything; any other result returns before a flag changes. justfuel
// is read at this moment, not when the video was started, and selects which of the two plaza flags
// is raised. MainMenu::ShowAd is set in both cases.
void ADManager::GrantReward(int result) {
    if (result != static_cast<int>(cl::ShowResult::Finished)) return;
    if (ToolPlazaController::justfuel)
        ToolPlazaController::FuelAd = true;
    else
        ToolPlazaController::ToolAd = true;
    MainMenu::ShowAd = true;
}

}  // namespace coachline
