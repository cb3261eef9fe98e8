#pragma once
#include <functional>
#include <string>

#include "platform/Math.hpp"
#include "platform/ads/AdNetworks.hpp"

struct ImDrawList;

namespace coachline {

class UiFonts;

// Our house ads on screen: the network's visible banners in their slots, an interstitial
// card after each one shown, and the rewarded "video" card. When it decides videos (a
// player at the window) the card's Finish and Skip buttons report the result; otherwise
// (scenarios) it only shows what the network's script decides.
class HouseAds : public cl::AdPresenter {
public:
    HouseAds(cl::LocalAdNetwork& network, const UiFonts& fonts, bool decidesVideos);
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void ShowVideo(const cl::AdShowRequest& request, std::function<void(int result)> done) override;

    // Draws into the frame being built (between ImGui::NewFrame and ImGui::Render).
    void Draw(int width, int height, double realTime);
    // True when a card covers the screen or the point is on a banner: the game must not get the press.
    bool Blocks(cl::Vec2 pixel, int width, int height) const;
    bool cardShown() const;
    // A key or pad button while a card is up: `confirm` (Return, pad A) closes the interstitial or
    // finishes a video that has played; otherwise (Escape, pad B) it closes or skips. False when
    // no card is up, so the game has the key.
    bool Answer(bool confirm, double realTime);

private:
    glm::vec4 BannerRect(const cl::LocalAdNetwork::BannerState& b, int width, int height) const;
    void DrawBanner(ImDrawList& list, const glm::vec4& r, double realTime) const;
    void DrawInterstitial(int width, int height, double realTime);
    void DrawVideo(int width, int height, double realTime);
    void Report(int result);

    cl::LocalAdNetwork& network_;
    const UiFonts& fonts_;
    bool decides_;
    int interstitialsSeen_ = 0;
    double interstitialUntil_ = -1.0;  // scenario runs close the card on their own
    bool interstitialOpen_ = false;
    std::function<void(int)> videoDone_;
    std::string videoPlacement_;
    double videoStarted_ = -1.0;
};

}  // namespace coachline
