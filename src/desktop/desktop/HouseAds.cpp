#include "desktop/HouseAds.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "desktop/TextureCache.hpp"
#include "desktop/UiFonts.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

namespace {

ImVec2 operator+(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }

constexpr double kVideoSeconds = 6.0;
constexpr double kScriptedInterstitialSeconds = 2.0;
constexpr float kReferenceHeight = 720.0f;

}  // namespace

// Where a card's parts sit, in pixels of a 720-line screen: the interstitial and the video
// card are two of these.
struct HouseAds::CardLayout {
    float widthShare;    // the card is at most this share of the screen's width
    float width, height;
    float rounding;
    float inset;         // the picture's margin from the card's edges
    float pictureShare;  // of the card's height, from its top to the picture's bottom
    float gap;           // between the picture and the game's name
    float titleSize, lineSize;
    ImVec2 button;
    ImU32 face, title, line;
};

namespace {

// Shared by both cards: the shadow under the card and the "AD" badge on the picture.
constexpr float kCardShadow = 6.0f;
constexpr float kBadgeMargin = 10.0f;
const ImVec2 kBadgeSize{44.0f, 26.0f};

const HouseAds::CardLayout kInterstitialCard{0.7f, 760.0f, 500.0f, 18.0f, 14.0f, 0.6f, 12.0f, 38.0f, 22.0f,
                                                 {170.0f, 50.0f}, IM_COL32(250, 248, 240, 255),
                                                 IM_COL32(24, 40, 80, 255), IM_COL32(60, 64, 74, 255)};
const HouseAds::CardLayout kVideoCard{0.72f, 800.0f, 520.0f, 16.0f, 16.0f, 0.62f, 18.0f, 34.0f, 20.0f,
                                          {150.0f, 48.0f}, IM_COL32(22, 24, 32, 255), IM_COL32(255, 214, 80, 255),
                                          IM_COL32(200, 204, 214, 255)};


// A little coach in our colours, filling `lo`..`hi` (wider than tall), wheels turning with `t`.
void DrawCoach(ImDrawList& dl, ImVec2 lo, ImVec2 hi, double t) {
    const float w = hi.x - lo.x;
    const float h = hi.y - lo.y;
    const float r = h * 0.16f;
    const ImVec2 bodyLo{lo.x + w * 0.04f, lo.y + h * 0.12f};
    const ImVec2 bodyHi{hi.x - w * 0.02f, lo.y + h * 0.78f};
    dl.AddRectFilled(bodyLo + ImVec2{0, h * 0.05f}, bodyHi + ImVec2{0, h * 0.05f}, IM_COL32(0, 0, 0, 60), r);
    dl.AddRectFilled(bodyLo, bodyHi, IM_COL32(226, 176, 38, 255), r);
    dl.AddRectFilled(bodyLo, {bodyHi.x, bodyLo.y + h * 0.12f}, IM_COL32(240, 240, 236, 255), r,
                     ImDrawFlags_RoundCornersTop);
    const float winTop = bodyLo.y + h * 0.2f;
    const float winBottom = bodyLo.y + h * 0.42f;
    const int windows = 5;
    const float span = (bodyHi.x - bodyLo.x) * 0.78f;
    for (int i = 0; i < windows; ++i) {
        const float x0 = bodyLo.x + w * 0.05f + span * static_cast<float>(i) / windows;
        dl.AddRectFilled({x0, winTop}, {x0 + span / windows * 0.82f, winBottom}, IM_COL32(58, 92, 128, 255), h * 0.03f);
    }
    dl.AddRectFilled({bodyHi.x - w * 0.14f, winTop}, {bodyHi.x - w * 0.03f, winBottom + h * 0.05f},
                     IM_COL32(70, 110, 150, 255), h * 0.03f);
    dl.AddRectFilled({bodyLo.x, bodyLo.y + h * 0.5f}, {bodyHi.x, bodyLo.y + h * 0.55f}, IM_COL32(30, 80, 160, 255));
    const float wheelR = h * 0.13f;
    const float wheelY = bodyHi.y;
    for (float fx : {0.2f, 0.78f}) {
        const ImVec2 c{lo.x + w * fx, wheelY};
        dl.AddCircleFilled(c, wheelR, IM_COL32(28, 28, 30, 255), 20);
        dl.AddCircleFilled(c, wheelR * 0.45f, IM_COL32(170, 172, 178, 255), 12);
        const float a = static_cast<float>(t * 6.0);
        dl.AddLine({c.x + std::cos(a) * wheelR * 0.4f, c.y + std::sin(a) * wheelR * 0.4f},
                   {c.x - std::cos(a) * wheelR * 0.4f, c.y - std::sin(a) * wheelR * 0.4f}, IM_COL32(60, 60, 64, 255),
                   std::max(1.0f, wheelR * 0.15f));
    }
}

void CenteredText(ImDrawList& dl, ImFont* font, float size, ImVec2 centre, ImU32 colour, const char* text) {
    const ImVec2 ext = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
    dl.AddText(font, size, {centre.x - ext.x * 0.5f, centre.y - ext.y * 0.5f}, colour, text);
}

// A full-screen, undecorated ImGui window that dims the game under a card.
bool BeginCard(const char* id, int width, int height) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({static_cast<float>(width), static_cast<float>(height)});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    const bool open = ImGui::Begin(id, nullptr,
                                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    if (open) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        dl.PushClipRectFullScreen();
        dl.AddRectFilled({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, IM_COL32(6, 8, 14, 190));
        dl.PopClipRect();
    }
    return open;
}

void EndCard() {
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

ImU32 Shade(ImU32 colour, float k) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x = std::min(c.x * k, 1.0f);
    c.y = std::min(c.y * k, 1.0f);
    c.z = std::min(c.z * k, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(c);
}

bool CardButton(const char* label, ImVec2 pos, ImVec2 size, ImFont* font, ImU32 colour, bool enabled) {
    ImGui::SetCursorScreenPos(pos);
    ImGui::PushFont(font);
    ImGui::PushStyleColor(ImGuiCol_Button, colour);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Shade(colour, 1.12f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Shade(colour, 0.8f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, size.y * 0.3f);
    if (!enabled) ImGui::BeginDisabled();
    const bool pressed = ImGui::Button(label, size);
    if (!enabled) ImGui::EndDisabled();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(3);
    ImGui::PopFont();
    return pressed && enabled;
}

}  // namespace

HouseAds::HouseAds(cl::LocalAdNetwork& network, const UiFonts& fonts, TextureCache& textures, bool decidesVideos)
    : network_(network),
      fonts_(fonts),
      textures_(textures),
      decides_(decidesVideos),
      interstitialsSeen_(network.interstitialsShown()),
      videosSeen_(network.videosShown()) {
    if (decides_) network_.SetPresenter(this);
}

HouseAds::~HouseAds() {
    // A card closed with the window counts as skipped, so the game hears back once.
    Report(1);
    if (decides_) network_.SetPresenter(nullptr);
}

void HouseAds::ShowVideo(const cl::AdShowRequest& request, std::function<void(int result)> done) {
    Report(0);  // never two at once; the network refuses a second anyway
    videoDone_ = std::move(done);
    videoStarted_ = -1.0;
}

void HouseAds::Report(int result) {
    if (!videoDone_) return;
    auto done = std::exchange(videoDone_, nullptr);
    done(result);
}

bool HouseAds::cardShown() const {
    return interstitialOpen_ || (decides_ ? static_cast<bool>(videoDone_) : network_.videoShowing());
}

bool HouseAds::Answer(bool confirm, double t) {
    if (!cardShown()) return false;
    if (interstitialOpen_) {
        interstitialOpen_ = false;
        return true;
    }
    if (!decides_) return true;  // a scripted video ends on its own
    if (!confirm)
        Report(1);
    else if (videoStarted_ >= 0.0 && t - videoStarted_ >= kVideoSeconds)
        Report(2);
    return true;
}

glm::vec4 HouseAds::BannerRect(const cl::LocalAdNetwork::BannerState& b, int width, int height) const {
    const float s = static_cast<float>(height) / kReferenceHeight;
    float bw = 320.0f * s, bh = 50.0f * s;
    if (b.size.kind == cl::AdSize::Kind::Smart)
        bw = static_cast<float>(width);
    else if (b.size.kind == cl::AdSize::Kind::Custom) {
        bw = static_cast<float>(b.size.width) * s;
        bh = static_cast<float>(b.size.height) * s;
    }
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    switch (b.position) {
        case cl::AdPosition::Top:
            return {(W - bw) * 0.5f, 0.0f, bw, bh};
        case cl::AdPosition::TopLeft:
            return {0.0f, 0.0f, bw, bh};
        case cl::AdPosition::TopRight:
            return {W - bw, 0.0f, bw, bh};
        case cl::AdPosition::BottomLeft:
            return {0.0f, H - bh, bw, bh};
        case cl::AdPosition::BottomRight:
            return {W - bw, H - bh, bw, bh};
    }
    return {0.0f, 0.0f, bw, bh};
}

bool HouseAds::Blocks(cl::Vec2 p, int width, int height) const {
    if (cardShown()) return true;
    for (cl::AdHandle h : network_.VisibleBanners()) {
        const auto* b = network_.Banner(h);
        if (!b) continue;
        const glm::vec4 r = BannerRect(*b, width, height);
        if (p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w) return true;
    }
    return false;
}

void HouseAds::DrawBanner(ImDrawList& dl, const glm::vec4& r, const cl::HouseAd* ad, double t) {
    const ImVec2 lo{r.x, r.y};
    const ImVec2 hi{r.x + r.z, r.y + r.w};
    dl.PushClipRect(lo, hi, true);
    dl.AddRectFilledMultiColor(lo, hi, IM_COL32(16, 40, 92, 245), IM_COL32(30, 90, 170, 245),
                               IM_COL32(20, 60, 130, 245), IM_COL32(10, 26, 64, 245));
    const float h = r.w;
    // A tall banner (the large slots) shows its picture across the top, a strip beside its words.
    const bool tall = r.w > r.z * 0.5f;
    const ImVec2 picLo{lo.x + h * 0.08f * (tall ? 0.5f : 1.0f), lo.y + h * (tall ? 0.04f : 0.1f)};
    const ImVec2 picHi = tall ? ImVec2{hi.x - h * 0.04f, lo.y + h * 0.6f} : ImVec2{picLo.x + h * 1.6f, hi.y - h * 0.1f};
    DrawPicture(dl, ad, picLo, picHi, t, 0.0f);
    const float text = tall ? r.z * 0.075f : h * 0.34f;
    const ImVec2 at = tall ? ImVec2{lo.x + r.z * 0.05f, picHi.y + h * 0.04f} : ImVec2{picHi.x + h * 0.18f, lo.y + h * 0.1f};
    dl.AddText(fonts_.Pick(text, true), text, at, IM_COL32(255, 214, 80, 255), ad ? ad->game.c_str() : "Coachline");
    dl.AddText(fonts_.Pick(text * 0.72f, false), text * 0.72f, {at.x, at.y + text * 1.25f},
               IM_COL32(230, 236, 245, 255), ad ? ad->headline.c_str() : "A seat on every route");
    const ImVec2 badgeLo{hi.x - text * 1.6f, hi.y - text * 1.0f};
    dl.AddRectFilled(badgeLo, {hi.x - text * 0.3f, hi.y - text * 0.25f}, IM_COL32(255, 200, 40, 255), text * 0.15f);
    CenteredText(dl, fonts_.Pick(text * 0.5f, true), text * 0.5f, {hi.x - text * 0.95f, hi.y - text * 0.62f},
                 IM_COL32(20, 24, 40, 255), "AD");
    dl.PopClipRect();
}

void HouseAds::DrawPicture(ImDrawList& dl, const cl::HouseAd* ad, ImVec2 lo, ImVec2 hi, double t, float pan) {
    const GLuint texture = ad ? Picture(*ad) : 0;
    if (!texture) {
        dl.AddRectFilledMultiColor(lo, hi, IM_COL32(120, 180, 235, 255), IM_COL32(120, 180, 235, 255),
                                   IM_COL32(190, 220, 240, 255), IM_COL32(190, 220, 240, 255));
        const float w = (hi.x - lo.x) * 0.6f;
        DrawCoach(dl, {(lo.x + hi.x - w) * 0.5f, lo.y + (hi.y - lo.y) * 0.25f},
                  {(lo.x + hi.x + w) * 0.5f, lo.y + (hi.y - lo.y) * 0.85f}, t);
        return;
    }
    // A "video" drifts slowly over its picture; `pan` 0 shows it whole. Rows are stored
    // bottom-up, so the top of the picture is v 1.
    const float zoom = 1.0f - 0.18f * pan;
    const float u0 = (1.0f - zoom) * 0.5f * (1.0f + std::sin(static_cast<float>(t) * 0.4f));
    dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), lo, hi, {u0, 1.0f - (1.0f - zoom) * 0.5f},
                {u0 + zoom, (1.0f - zoom) * 0.5f});
}

GLuint HouseAds::Picture(const cl::HouseAd& ad) {
    auto& texture = pictures_[ad.picture];
    if (!texture) {
        texture = std::make_unique<cl::Texture>("house ad " + ad.game);
        texture->file = ad.picture;
    }
    return textures_.Get(*texture);
}

// The card's face: its shadow, its ground, and the game it offers under its picture.
void HouseAds::DrawOffer(ImDrawList& dl, const CardLayout& k, const Card& c, const cl::HouseAd* ad, double t,
                         float pan) {
    const float s = c.scale;
    const ImVec2 drop{0, kCardShadow * s};
    dl.AddRectFilled(c.lo + drop, c.hi + drop, IM_COL32(0, 0, 0, 90), k.rounding * s);
    dl.AddRectFilled(c.lo, c.hi, k.face, k.rounding * s);
    const ImVec2 picLo{c.lo.x + k.inset * s, c.lo.y + k.inset * s};
    const ImVec2 picHi{c.hi.x - k.inset * s, c.lo.y + (c.hi.y - c.lo.y) * k.pictureShare};
    DrawPicture(dl, ad, picLo, picHi, t, pan);
    // The "AD" badge in the picture's corner, as every card of the network wears it.
    const ImVec2 badge{picLo.x + kBadgeMargin * s, picLo.y + kBadgeMargin * s};
    const ImVec2 badgeSize{kBadgeSize.x * s, kBadgeSize.y * s};
    dl.AddRectFilled(badge, badge + badgeSize, IM_COL32(255, 200, 40, 255), badgeSize.y * 0.2f);
    CenteredText(dl, fonts_.Pick(badgeSize.y * 0.6f, true), badgeSize.y * 0.6f,
                 badge + ImVec2{badgeSize.x * 0.5f, badgeSize.y * 0.5f}, IM_COL32(20, 24, 40, 255), "AD");
    const float mid = (c.lo.x + c.hi.x) * 0.5f;
    const float below = picHi.y + k.gap * s;
    CenteredText(dl, fonts_.Pick(k.titleSize * s, true), k.titleSize * s, {mid, below + k.titleSize * s * 0.6f},
                 k.title, ad ? ad->game.c_str() : "Coachline Tours");
    CenteredText(dl, fonts_.Pick(k.lineSize * s, false), k.lineSize * s,
                 {mid, below + k.titleSize * s * 1.3f + k.lineSize * s * 0.6f}, k.line,
                 ad ? ad->headline.c_str() : "New routes every week");
}

HouseAds::Card HouseAds::Place(const CardLayout& k, int width, int height) {
    const float s = static_cast<float>(height) / kReferenceHeight;
    const float cw = std::min(static_cast<float>(width) * k.widthShare, k.width * s);
    const float ch = k.height * s;
    const ImVec2 lo{(static_cast<float>(width) - cw) * 0.5f, (static_cast<float>(height) - ch) * 0.5f};
    return {lo, {lo.x + cw, lo.y + ch}, s};
}

void HouseAds::DrawInterstitial(int width, int height, double t) {
    if (BeginCard("##houseInterstitial", width, height)) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        const Card c = Place(kInterstitialCard, width, height);
        DrawOffer(dl, kInterstitialCard, c, network_.InterstitialAd(), t, 0.0f);
        const float s = c.scale;
        const ImVec2 size{kInterstitialCard.button.x * s, kInterstitialCard.button.y * s};
        if (CardButton("Close##interstitial", {(c.lo.x + c.hi.x - size.x) * 0.5f, c.hi.y - size.y - 22 * s}, size,
                       fonts_.Pick(22 * s, true), IM_COL32(30, 80, 160, 255), true))
            interstitialOpen_ = false;
    }
    EndCard();
}

void HouseAds::DrawVideo(int width, int height, double t) {
    if (videoStarted_ < 0.0) videoStarted_ = t;
    const double played = t - videoStarted_;
    const float progress = static_cast<float>(std::clamp(played / kVideoSeconds, 0.0, 1.0));
    if (BeginCard("##houseVideo", width, height)) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        const Card c = Place(kVideoCard, width, height);
        const float s = c.scale;
        DrawOffer(dl, kVideoCard, c, network_.VideoAd(), played, 1.0f);
        const float barX = c.lo.x + kVideoCard.inset * s, barW = c.hi.x - c.lo.x - 2 * kVideoCard.inset * s;
        const float barY = c.lo.y + (c.hi.y - c.lo.y) * kVideoCard.pictureShare + 4 * s;
        dl.AddRectFilled({barX, barY}, {barX + barW, barY + 6 * s}, IM_COL32(70, 72, 84, 255), 3 * s);
        const float shown = decides_ ? progress : static_cast<float>(0.5 + 0.5 * std::sin(played * 2.0));
        dl.AddRectFilled({barX, barY}, {barX + barW * shown, barY + 6 * s}, IM_COL32(255, 190, 40, 255), 3 * s);
        const ImVec2 size{kVideoCard.button.x * s, kVideoCard.button.y * s};
        const float by = c.hi.y - size.y - 18 * s;
        dl.AddText(fonts_.Pick(18 * s, true), 18 * s, {barX, by + size.y * 0.5f - 9 * s}, kVideoCard.line,
                   "Watch to earn your reward");
        if (decides_) DrawVideoButtons(c, size, by, played, progress);
    }
    EndCard();
}

void HouseAds::DrawVideoButtons(const Card& c, ImVec2 size, float by, double played, float progress) {
    const float s = c.scale;
    if (CardButton("Skip##video", {c.hi.x - 2 * size.x - 34 * s, by}, size, fonts_.Pick(22 * s, true),
                   IM_COL32(90, 94, 108, 255), true))
        Report(1);
    char finish[32];
    const int left = static_cast<int>(std::ceil(kVideoSeconds - played));
    if (progress >= 1.0f)
        std::snprintf(finish, sizeof finish, "Finish##video");
    else
        std::snprintf(finish, sizeof finish, "Finish (%d)##video", left);
    if (CardButton(finish, {c.hi.x - size.x - 18 * s, by}, size, fonts_.Pick(22 * s, true),
                   IM_COL32(40, 150, 70, 255), progress >= 1.0f))
        Report(2);
}

void HouseAds::Draw(int width, int height, double t) {
    ImDrawList& banners = *ImGui::GetBackgroundDrawList();
    for (cl::AdHandle h : network_.VisibleBanners())
        if (const auto* b = network_.Banner(h)) DrawBanner(banners, BannerRect(*b, width, height), network_.BannerAd(h), t);

    if (network_.interstitialsShown() > interstitialsSeen_) {
        interstitialsSeen_ = network_.interstitialsShown();
        interstitialOpen_ = true;
        interstitialUntil_ = decides_ ? -1.0 : t + kScriptedInterstitialSeconds;
    }
    if (interstitialOpen_ && interstitialUntil_ >= 0.0 && t >= interstitialUntil_) interstitialOpen_ = false;
    if (interstitialOpen_) DrawInterstitial(width, height, t);

    // A scripted video may end within its frame; its card stays up a while to be seen, as
    // the interstitial's does, though the game has its result already.
    if (!decides_ && network_.videosShown() > videosSeen_) {
        videosSeen_ = network_.videosShown();
        videoUntil_ = t + kScriptedInterstitialSeconds;
    }
    const bool video = decides_ ? static_cast<bool>(videoDone_) : network_.videoShowing() || t < videoUntil_;
    if (video)
        DrawVideo(width, height, t);
    else if (!decides_)
        videoStarted_ = -1.0;
    network_.covering = interstitialOpen_ || video;
}

}  // namespace coachline
