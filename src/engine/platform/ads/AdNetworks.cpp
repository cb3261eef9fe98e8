/*
 * Plays the part of the banner and rewarded video networks with state held in memory, leaving the
 * drawing to an optional presenter. Create calls give out handles, and the load, show and hide
 * calls look them up and warn about unknown ones. Interstitial loads and video results are parked
 * until Tick, which completes or delivers them. Without a presenter a video's outcome comes from
 * the queued script, or is Finished when the queue is empty.
 */
#include "platform/ads/AdNetworks.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Log.hpp"

namespace cl {

namespace {

struct ScriptWord {
    std::string_view word;
    RewardedScript script;
};
constexpr std::array<ScriptWord, 4> kScriptWords{{
    {"finished", RewardedScript::Finished},
    {"skipped", RewardedScript::Skipped},
    {"failed", RewardedScript::Failed},
    {"unavailable", RewardedScript::Unavailable},
}};

// Unavailable would fall under the default too, but ShowRewarded refuses such a request before
// asking for its result.
ShowResult ResultOf(RewardedScript s) {
    switch (s) {
        case RewardedScript::Finished:
            return ShowResult::Finished;
        case RewardedScript::Skipped:
            return ShowResult::Skipped;
        default:
            return ShowResult::Failed;
    }
}

}  // namespace

// The match is exact, including case: "Finished" gives nullopt.
std::optional<RewardedScript> ParseRewardedScript(std::string_view word) {
    for (const auto& w : kScriptWords)
        if (w.word == word) return w.script;
    return std::nullopt;
}

LocalAdNetwork::LocalAdNetwork(Log& log) : log_(&log) {}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Warn(const std::string& line) const { log_->Warn("ads: " + line); }

// ---------------------------------------------------------------- banners

void LocalAdNetwork::InitializeBanners(const std::string& appId) {
    appId_ = appId;
    bannersInitialized_ = true;
}

AdHandle LocalAdNetwork::CreateBanner(const std::string& adUnit, AdSize size, AdPosition position) {
    // Only custom sizes are checked, because a smart banner carries 0 x 0 by design. A refusal
    // returns the none handle and uses up no number.
    if (size.kind == AdSize::Kind::Custom && (size.width <= 0 || size.height <= 0)) {
        Warn("banner for '" + adUnit + "' refused: size " + std::to_string(size.width) + " x " +
             std::to_string(size.height) + " is not positive");
        return 0;
    }
    const AdHandle h = nextHandle_++;
    banners_[h] = BannerState{adUnit, size, position, false, false};
    return h;
}

// `operation` names the calling method in the warning. The pointer leads into a std::map, so
// adding further banners does not invalidate it.
LocalAdNetwork::BannerState* LocalAdNetwork::FindBanner(AdHandle banner, const char* operation) {
    auto it = banners_.find(banner);
    if (it != banners_.end()) return &it->second;
    Warn(std::string(operation) + ": no banner with handle " + std::to_string(banner));
    return nullptr;
}

void LocalAdNetwork::LoadBanner(AdHandle banner, const AdRequest&) {
    // House banners are on disk: a load is done at once.
    if (auto* b = FindBanner(banner, "LoadBanner")) b->loaded = true;
}

void LocalAdNetwork::ShowBanner(AdHandle banner) {
    auto* b = FindBanner(banner, "ShowBanner");
    // Showing a visible banner again does nothing, so the presenter hears only of changes from
    // hidden to visible. The banner need not be loaded first.
    if (!b || b->visible) return;
    b->visible = true;
    if (presenter_)
        presenter_->ShowBanner(AdShowRequest{AdShowRequest::Kind::Banner, banner, b->adUnit, b->size, b->position});
}

void LocalAdNetwork::HideBanner(AdHandle banner) {
    auto* b = FindBanner(banner, "HideBanner");
    if (!b || !b->visible) return;
    b->visible = false;
    if (presenter_) presenter_->HideBanner(banner);
}

const LocalAdNetwork::BannerState* LocalAdNetwork::Banner(AdHandle banner) const {
    auto it = banners_.find(banner);
    return it == banners_.end() ? nullptr : &it->second;
}

// Handles come out in ascending order, which is also the order of creation.
std::vector<AdHandle> LocalAdNetwork::VisibleBanners() const {
    std::vector<AdHandle> out;
    for (const auto& [h, b] : banners_)
        if (b.visible) out.push_back(h);
    return out;
}

// ---------------------------------------------------------------- interstitials

AdHandle LocalAdNetwork::CreateInterstitial(const std::string& adUnit) {
    // Banners and interstitials draw from the same counter, so one number never names both.
    const AdHandle h = nextHandle_++;
    interstitials_[h] = InterstitialState{adUnit, false, false};
    return h;
}

LocalAdNetwork::InterstitialState* LocalAdNetwork::FindInterstitial(AdHandle interstitial, const char* operation) {
    auto it = interstitials_.find(interstitial);
    if (it != interstitials_.end()) return &it->second;
    Warn(std::string(operation) + ": no interstitial with handle " + std::to_string(interstitial));
    return nullptr;
}

void LocalAdNetwork::LoadInterstitial(AdHandle interstitial, const AdRequest&) {
    auto* s = FindInterstitial(interstitial, "LoadInterstitial");
    if (!s) return;
    // A new load replaces whatever was loaded, as the real networks do.
    s->loaded = false;
    s->loading = true;
    ++interstitialLoads_;
    // Loading twice before a Tick leaves one queue entry and one completion, though
    // interstitialLoads_ rises by 2.
    if (std::find(loadsInFlight_.begin(), loadsInFlight_.end(), interstitial) == loadsInFlight_.end())
        loadsInFlight_.push_back(interstitial);
}

bool LocalAdNetwork::IsInterstitialLoaded(AdHandle interstitial) const {
    const auto* s = Interstitial(interstitial);
    return s && s->loaded;
}

void LocalAdNetwork::ShowInterstitial(AdHandle interstitial) {
    auto* s = FindInterstitial(interstitial, "ShowInterstitial");
    if (!s) return;
    if (!s->loaded) {
        Warn("ShowInterstitial: interstitial " + std::to_string(interstitial) + " is not loaded");
        return;
    }
    // A load is good for one show; the next needs another LoadInterstitial and a Tick.
    s->loaded = false;
    // Raised before the presenter is called, so InterstitialAd() already gives this ad's game: the
    // first show makes the count 1 and picks index 0.
    ++interstitialsShown_;
    if (presenter_)
        presenter_->ShowInterstitial(AdShowRequest{AdShowRequest::Kind::Interstitial, interstitial, s->adUnit, {}, {}});
}

const LocalAdNetwork::InterstitialState* LocalAdNetwork::Interstitial(AdHandle interstitial) const {
    auto it = interstitials_.find(interstitial);
    return it == interstitials_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- rewarded videos

void LocalAdNetwork::InitializeRewarded(const std::string& gameId, bool testMode) {
    rewardedGameId_ = gameId;
    rewardedTestMode_ = testMode;
    rewardedInitialized_ = true;
}

bool LocalAdNetwork::IsRewardedReady(const std::string& placement) {
    if (placement.empty()) {
        Warn("IsRewardedReady: empty placement");
        return false;
    }
    // Only Unavailable is used up here; other entries stay queued for ShowRewarded. With
    // Unavailable and then Finished queued, the first call returns false, the second returns true,
    // and the show that follows takes Finished.
    if (!script_.empty() && script_.front() == RewardedScript::Unavailable) {
        script_.pop_front();
        return false;
    }
    return true;
}

void LocalAdNetwork::ShowRewarded(const std::string& placement, std::function<void(ShowResult)> done) {
    RewardedScript s = RewardedScript::Finished;
    // An entry is taken even if the request is then refused or a presenter decides the result.
    if (!script_.empty()) {
        s = script_.front();
        script_.pop_front();
    }
    auto v = std::make_unique<Video>();
    v->id = nextVideoId_++;
    v->done = std::move(done);
    // Refused requests wait in refused_ for the next Tick, and a video already showing carries on
    // undisturbed.
    if (placement.empty() || video_ || s == RewardedScript::Unavailable) {
        if (placement.empty())
            Warn("ShowRewarded: empty placement");
        else if (video_)
            Warn("ShowRewarded: a video is already showing");
        v->result = ShowResult::Failed;
        refused_.push_back(std::move(v));
        return;
    }
    ++videosShown_;
    Video* raw = v.get();
    // Stored before the presenter is called, so a presenter may report its result from inside
    // ShowVideo and PresenterResult will find the video.
    video_ = std::move(v);
    if (!presenter_) {
        raw->result = ResultOf(s);
        // Playing time counts from the last Tick: with that at 10.0 and videoSeconds_ at 5, the
        // first Tick at 15.0 or later delivers the result.
        raw->due = lastTick_ + videoSeconds_;
        return;
    }
    // The weak pointer tells the callback whether this network still exists. The id keeps a late
    // answer for an earlier video from settling the current one.
    std::weak_ptr<char> life = life_;
    const std::uint64_t id = raw->id;
    presenter_->ShowVideo(AdShowRequest{AdShowRequest::Kind::Video, 0, placement, {}, {}},
                          [this, life, id](int result) {
                              if (!life.expired()) PresenterResult(id, result);
                          });
}

void LocalAdNetwork::PresenterResult(std::uint64_t id, int result) {
    // The first result wins: a repeated one, or one for a video that is already gone, is ignored.
    if (!video_ || video_->id != id || video_->result) return;
    if (result < 0 || result > 2) {
        Warn("video result " + std::to_string(result) + " is not 0, 1 or 2; reported as failed");
        result = 0;
    }
    video_->result = static_cast<ShowResult>(result);
    video_->due = lastTick_;
}

// ---------------------------------------------------------------- the tick

void LocalAdNetwork::Tick(double realTimeNow) {
    lastTick_ = realTimeNow;
    // Loads and callbacks started from inside this tick wait for the next one.
    std::vector<AdHandle> loads;
    loads.swap(loadsInFlight_);
    for (AdHandle h : loads) {
        auto it = interstitials_.find(h);
        if (it == interstitials_.end() || !it->second.loading) continue;
        it->second.loading = false;
        it->second.loaded = true;
    }
    std::vector<std::unique_ptr<Video>> due;
    due.swap(refused_);
    // Moving the video out leaves video_ null before the callbacks run, so a callback can start
    // the next video at once. Refused requests are reported first.
    if (video_ && video_->result && realTimeNow >= video_->due) due.push_back(std::move(video_));
    for (auto& v : due)
        if (v->done) v->done(*v->result);
}

}  // namespace cl
