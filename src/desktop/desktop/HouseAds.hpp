#pragma once
#include <GLES3/gl3.h>
#include <imgui.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Math.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/render/DisplayOptions.hpp"

namespace cl {
class Texture;
}

namespace coachline {

class TextureCache;
class UiFonts;

// Our house ads on screen: the network's visible banners in their slots, an interstitial
// card after each one shown, and the rewarded "video" card. When it decides videos (a
// player at the window) the card's Finish and Skip buttons report the result; otherwise
// (scenarios) it only shows what the network's script decides. Their words grow with the
// player's text size (`display.textScale`): a card grows and wraps its lines to hold them, a
// banner keeps the slot the game asked for and grows its words as far as the slot holds.
class HouseAds : public cl::AdPresenter {
public:
    HouseAds(cl::LocalAdNetwork& network, const UiFonts& fonts, TextureCache& textures,
             const cl::DisplayOptions& display, bool decidesVideos);
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void ShowVideo(const cl::AdShowRequest& request, std::function<void(int result)> done) override;

    // Draws into the frame being built (between ImGui::NewFrame and ImGui::Render), the cards
    // and the banners inside the screen's safe area.
    void Draw(int width, int height, double realTime, cl::Screen::Insets safeArea = {});
    // True when a card covers the screen or the point is on a banner: the game must not get the press.
    bool Blocks(cl::Vec2 pixel, int width, int height) const;
    bool cardShown() const;
    // A key or pad button while a card is up: `confirm` (Return, pad A) closes the interstitial or
    // finishes a video that has played; otherwise (Escape, pad B) it closes or skips. False when
    // no card is up, so the game has the key.
    bool Answer(bool confirm, double realTime);

    struct CardLayout;

    // A part of the last frame drawn, with the box it must stay inside: a card or a banner (the
    // safe area), a button or a picture (its card), a line of text (its card, button or banner).
    struct Drawn {
        enum class Kind { Frame, Part, Text };  // a card or a banner, what is drawn on it, its words
        Kind kind;
        std::string what;
        ImVec2 lo, hi;
        ImVec2 boxLo, boxHi;
    };
    const std::vector<Drawn>& drawn() const { return drawn_; }

private:
    // A card placed on the screen, and the scale of its 720-line layout; its words as they fit
    // its width, and its footer's buttons as wide as their words.
    struct Card {
        ImVec2 lo, hi;
        float scale;
        float titleSize, lineSize;
        std::vector<std::string> title, line;
        ImVec2 button;
        float labelSize;
        // The video's caption: beside its buttons when it fits there, else over them, full width.
        float captionSize = 0.0f;
        std::vector<std::string> caption;
        bool captionAbove = false;
    };

    glm::vec4 BannerRect(const cl::LocalAdNetwork::BannerState& b, int width, int height) const;
    void DrawBanner(ImDrawList& list, const glm::vec4& r, const cl::HouseAd* ad, double realTime);
    // The ad's picture in lo..hi (our coach where there is none); `pan` 1 drifts over it as a video.
    void DrawPicture(ImDrawList& list, const cl::HouseAd* ad, ImVec2 lo, ImVec2 hi, double t, float pan);
    GLuint Picture(const cl::HouseAd& ad);
    Card Place(const CardLayout& layout, int width, int height, const cl::HouseAd* ad, bool video) const;
    // A line of text drawn at `lo`, noted with the box it must stay inside.
    void Text(ImDrawList& list, float size, bool bold, ImVec2 lo, ImU32 colour, const std::string& text, ImVec2 boxLo,
              ImVec2 boxHi);
    void CentredText(ImDrawList& list, float size, bool bold, ImVec2 centre, ImU32 colour, const std::string& text,
                     ImVec2 boxLo, ImVec2 boxHi);
    bool Button(const std::string& label, const char* id, ImVec2 pos, const Card& card, ImU32 colour, bool enabled);
    void Note(Drawn::Kind kind, std::string what, ImVec2 lo, ImVec2 hi, ImVec2 boxLo, ImVec2 boxHi);
    void DrawOffer(ImDrawList& list, const CardLayout& layout, const Card& card, const cl::HouseAd* ad, double t,
                   float pan);
    void DrawInterstitial(int width, int height, double realTime);
    void DrawVideo(int width, int height, double realTime);
    void DrawVideoButtons(const Card& card, float top, double played, float progress);
    // The player's text size, as a factor of at least 1.
    float Grow() const;
    void Report(int result);

    cl::LocalAdNetwork& network_;
    const UiFonts& fonts_;
    TextureCache& textures_;
    const cl::DisplayOptions& display_;
    cl::Screen::Insets safe_;
    std::vector<Drawn> drawn_;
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
