#pragma once
// Stand-ins the game's script tests share: scenes that only say which one loaded, and a
// banner network that records what the scripts ask of it.
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"

namespace coachline::testing {

// Each scene it builds is one object named after the scene, so a test sees which loaded.
class MarkerScenes : public cl::SceneSource {
public:
    std::unique_ptr<cl::PreparedScene> Prepare(int index, std::string&) override {
        return std::make_unique<Marker>(index);
    }

private:
    struct Marker : cl::PreparedScene {
        explicit Marker(int i) : index(i) {}
        int index;
        void Instantiate(cl::Engine& engine) override { engine.CreateObject("Scene" + std::to_string(index)); }
    };
};

// Records every banner shown or hidden and counts interstitials, which are always ready.
class RecordingBanners : public cl::BannerAdNetwork {
public:
    struct Call {
        cl::AdHandle banner;
        bool shown;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    int interstitialsShown = 0;

    void InitializeBanners(const std::string&) override {}
    cl::AdHandle CreateBanner(const std::string&, cl::AdSize, cl::AdPosition) override { return next_++; }
    void LoadBanner(cl::AdHandle, const cl::AdRequest&) override {}
    void ShowBanner(cl::AdHandle banner) override { calls.push_back({banner, true}); }
    void HideBanner(cl::AdHandle banner) override { calls.push_back({banner, false}); }
    cl::AdHandle CreateInterstitial(const std::string&) override { return next_++; }
    void LoadInterstitial(cl::AdHandle, const cl::AdRequest&) override {}
    bool IsInterstitialLoaded(cl::AdHandle) const override { return true; }
    void ShowInterstitial(cl::AdHandle) override { ++interstitialsShown; }

private:
    cl::AdHandle next_ = 1;
};

}  // namespace coachline::testing
