#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/HouseAdCatalogue.hpp"

namespace cl {

class Log;

// Handles the banner network hands out; 0 is none.
using AdHandle = int;

enum class AdPosition { Top, TopLeft, TopRight, BottomLeft, BottomRight };

// The standard banner (320 x 50), the smart banner (the network picks the size) or an
// explicit size.
struct AdSize {
    enum class Kind { Standard, Smart, Custom };
    Kind kind = Kind::Standard;
    int width = 320;
    int height = 50;

    static AdSize Banner() { return {}; }
    static AdSize SmartBanner() { return {Kind::Smart, 0, 0}; }
    static AdSize Custom(int width, int height) { return {Kind::Custom, width, height}; }
};

// The game asks for untargeted ads: no keywords, no test devices.
struct AdRequest {};

// What a rewarded video reports, once, after it closes.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// Banners and interstitials. Calls return at once; there are no listeners.
class BannerAdNetwork {
public:
    virtual ~BannerAdNetwork() = default;
    virtual void InitializeBanners(const std::string& appId) = 0;
    virtual AdHandle CreateBanner(const std::string& adUnit, AdSize size, AdPosition position) = 0;
    virtual void LoadBanner(AdHandle banner, const AdRequest& request) = 0;
    virtual void ShowBanner(AdHandle banner) = 0;
    virtual void HideBanner(AdHandle banner) = 0;
    virtual AdHandle CreateInterstitial(const std::string& adUnit) = 0;
    virtual void LoadInterstitial(AdHandle interstitial, const AdRequest& request) = 0;
    virtual bool IsInterstitialLoaded(AdHandle interstitial) const = 0;
    virtual void ShowInterstitial(AdHandle interstitial) = 0;
    // An ad's card covers the screen now, so nothing of the game under it can be pressed.
    virtual bool Covering() const { return false; }
};

// Rewarded videos by placement. `done` is called exactly once, on a later Tick, never
// inside ShowRewarded.
class RewardedAdNetwork {
public:
    virtual ~RewardedAdNetwork() = default;
    virtual void InitializeRewarded(const std::string& gameId, bool testMode) = 0;
    virtual bool IsRewardedReady(const std::string& placement) = 0;
    virtual void ShowRewarded(const std::string& placement, std::function<void(ShowResult)> done) = 0;
};

// What the desktop draws for an ad.
struct AdShowRequest {
    enum class Kind { Banner, Interstitial, Video };
    Kind kind = Kind::Banner;
    AdHandle handle = 0;  // banners and interstitials
    std::string adUnit;   // the ad unit, or the video's placement
    AdSize size;          // banners
    AdPosition position = AdPosition::Top;
};

// The desktop backend's drawing of house ads. A presenter that shows a video decides its
// result: it calls `done` once with 0 (failed), 1 (skipped) or 2 (finished).
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void ShowBanner(const AdShowRequest& request) {}
    virtual void HideBanner(AdHandle banner) {}
    virtual void ShowInterstitial(const AdShowRequest& request) {}
    virtual void ShowVideo(const AdShowRequest& request, std::function<void(int result)> done) = 0;
};

// What the next rewarded request does in a run without a presenter.
enum class RewardedScript { Finished, Skipped, Failed, Unavailable };
// "finished", "skipped", "failed", "unavailable"; nullopt for anything else.
std::optional<RewardedScript> ParseRewardedScript(std::string_view word);

// Our own house ads, with no outside service. Results of platform calls arrive on Tick,
// which the app calls once per frame before the engine's frame.
class LocalAdNetwork : public BannerAdNetwork, public RewardedAdNetwork {
public:
    struct BannerState {
        std::string adUnit;
        AdSize size;
        AdPosition position = AdPosition::Top;
        bool loaded = false;
        bool visible = false;
    };
    struct InterstitialState {
        std::string adUnit;
        bool loading = false;
        bool loaded = false;
    };

    explicit LocalAdNetwork(Log& log);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void InitializeBanners(const std::string& appId) override;
    AdHandle CreateBanner(const std::string& adUnit, AdSize size, AdPosition position) override;
    void LoadBanner(AdHandle banner, const AdRequest& request) override;
    void ShowBanner(AdHandle banner) override;
    void HideBanner(AdHandle banner) override;
    AdHandle CreateInterstitial(const std::string& adUnit) override;
    void LoadInterstitial(AdHandle interstitial, const AdRequest& request) override;
    bool IsInterstitialLoaded(AdHandle interstitial) const override;
    void ShowInterstitial(AdHandle interstitial) override;

    void InitializeRewarded(const std::string& gameId, bool testMode) override;
    bool IsRewardedReady(const std::string& placement) override;
    void ShowRewarded(const std::string& placement, std::function<void(ShowResult)> done) override;

    // Completes interstitial loads and delivers video results that are due.
    void Tick(double realTimeNow);

    // Queued: one entry is used per rewarded request. With none, videos are ready and finish.
    void ScriptNext(RewardedScript s) { script_.push_back(s); }
    std::size_t scriptedLeft() const { return script_.size(); }
    // Real seconds a scripted video plays before its result; 0: the next Tick.
    void SetVideoSeconds(double seconds) { videoSeconds_ = seconds < 0 ? 0 : seconds; }
    // Not owned; null goes back to scripted results. A video already showing keeps its decider.
    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    // Our own games, which the ads offer in turn (content/ads/house_ads.json).
    void SetHouseAds(std::vector<HouseAd> ads) { houseAds_ = std::move(ads); }
    const std::vector<HouseAd>& houseAds() const { return houseAds_; }
    // The game the latest interstitial, the latest video and a banner offer: the n-th of
    // each takes the n-th game round the catalogue. Null with no catalogue or nothing shown.
    const HouseAd* InterstitialAd() const { return HouseAdAt(interstitialsShown_ - 1); }
    const HouseAd* VideoAd() const { return HouseAdAt(videosShown_ - 1); }
    const HouseAd* BannerAd(AdHandle banner) const { return HouseAdAt(static_cast<int>(banner)); }

    // ---- queries for tests and scenarios ----
    const BannerState* Banner(AdHandle banner) const;
    std::vector<AdHandle> VisibleBanners() const;
    std::size_t bannerCount() const { return banners_.size(); }
    const InterstitialState* Interstitial(AdHandle interstitial) const;
    int interstitialsShown() const { return interstitialsShown_; }
    // Set by the window while it draws an ad's card over the game (headless runs draw none).
    bool covering = false;
    bool Covering() const override { return covering; }
    int interstitialLoads() const { return interstitialLoads_; }
    bool videoShowing() const { return video_ != nullptr; }
    int videosShown() const { return videosShown_; }
    const std::string& appId() const { return appId_; }
    bool bannersInitialized() const { return bannersInitialized_; }
    const std::string& rewardedGameId() const { return rewardedGameId_; }
    bool rewardedInitialized() const { return rewardedInitialized_; }
    bool rewardedTestMode() const { return rewardedTestMode_; }

private:
    struct Video {
        std::uint64_t id = 0;
        std::function<void(ShowResult)> done;
        std::optional<ShowResult> result;
        double due = 0;  // no Tick before this real time delivers it
    };

    void Warn(const std::string& line) const;
    BannerState* FindBanner(AdHandle banner, const char* operation);
    InterstitialState* FindInterstitial(AdHandle interstitial, const char* operation);
    void PresenterResult(std::uint64_t id, int result);
    const HouseAd* HouseAdAt(int n) const {
        if (n < 0 || houseAds_.empty()) return nullptr;
        return &houseAds_[static_cast<std::size_t>(n) % houseAds_.size()];
    }

    Log* log_;
    std::map<AdHandle, BannerState> banners_;
    std::map<AdHandle, InterstitialState> interstitials_;
    AdHandle nextHandle_ = 1;
    std::vector<AdHandle> loadsInFlight_;
    int interstitialsShown_ = 0;
    int interstitialLoads_ = 0;

    std::deque<RewardedScript> script_;
    std::unique_ptr<Video> video_;                 // the one showing
    std::vector<std::unique_ptr<Video>> refused_;  // failed at once, reported on the next Tick
    std::uint64_t nextVideoId_ = 1;
    int videosShown_ = 0;
    double videoSeconds_ = 0;
    double lastTick_ = 0;
    AdPresenter* presenter_ = nullptr;
    std::vector<HouseAd> houseAds_;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);  // presenters' callbacks may outlive us

    std::string appId_;
    bool bannersInitialized_ = false;
    std::string rewardedGameId_;
    bool rewardedInitialized_ = false;
    bool rewardedTestMode_ = false;
};

}  // namespace cl
