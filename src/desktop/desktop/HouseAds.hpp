#pragma once
#include <GLES3/gl3.h>
#include <imgui.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Math.hpp"
#include "platform/ads/AdNetworks.hpp"

namespace cl {
class Texture;
}

namespace coachline {

class TextureCache;
class UiFonts;

// Our house ads on screen: the network's visible banners in their slots, an interstitial
// card after each one shown, and the rewarded "video" card. When it decides videos (a
// player at the window) the card's Finish and Skip buttons report the result; otherwise
// (scenarios) it only shows what the network's script decides.
class HouseAds : public cl::AdPresenter {
public:
    HouseAds(cl::LocalAdNetwork& network, const UiFonts& fonts, TextureCache& textures, bool decidesVideos);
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

    struct CardLayout;

private:
    // A card placed on the screen, and the scale of its 720-line layout.
    struct Card {
        ImVec2 lo, hi;
        float scale;
    };

    glm::vec4 BannerRect(const cl::LocalAdNetwork::BannerState& b, int width, int height) const;
    void DrawBanner(ImDrawList& list, const glm::vec4& r, const cl::HouseAd* ad, double realTime);
    // The ad's picture in lo..hi (our coach where there is none); `pan` 1 drifts over it as a video.
    void DrawPicture(ImDrawList& list, const cl::HouseAd* ad, ImVec2 lo, ImVec2 hi, double t, float pan);
    GLuint Picture(const cl::HouseAd& ad);
    static Card Place(const CardLayout& layout, int width, int height);
    void DrawOffer(ImDrawList& list, const CardLayout& layout, const Card& card, const cl::HouseAd* ad, double t,
                   float pan);
    void DrawInterstitial(int width, int height, double realTime);
    void DrawVideo(int width, int height, double realTime);
    void DrawVideoButtons(const Card& card, ImVec2 size, float top, double played, float progress);
    void Report(int result);

    cl::LocalAdNetwork& network_;
    const UiFonts& fonts_;
    TextureCache& textures_;
    std::map<std::string, std::unique_ptr<cl::Texture>> pictures_;  // by file
    bool decides_;
    int interstitialsSeen_ = 0;
    double interstitialUntil_ = -1.0;  // scenario runs close the card on their own
    bool interstitialOpen_ = false;
    std::function<void(int)> videoDone_;
    double videoStarted_ = -1.0;
    int videosSeen_ = 0;
    double videoUntil_ = -1.0;  // a scripted video's card shows at least until then
};

}  // namespace coachline
