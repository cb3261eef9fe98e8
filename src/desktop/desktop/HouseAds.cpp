/*
 * Draws the network's banners, interstitials and rewarded videos as ImGui shapes and, when it
 * decides videos, sends the outcome back. ShowVideo stores the callback, the first Draw after it
 * starts the clock, and a button, Answer or the destructor ends the video through Report. When it
 * does not decide, it follows network_.videoShowing() instead. Interstitials are noticed by
 * polling the network's counter in Draw, so a card opens only once a frame is drawn.
 */
#include "desktop/HouseAds.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "desktop/UiFonts.hpp"

namespace coachline {

namespace {

// Time a video must have been on screen before it can be reported as finished.
constexpr double kVideoSeconds = 6.0;
constexpr double kScriptedInterstitialSeconds = 2.0;
// Layout sizes are written for a window 720 pixels high and multiplied by height / 720: at 1080 a
// 50-unit banner is 75 pixels high.
constexpr float kReferenceHeight = 720.0f;

ImVec2 operator+(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }

// A little coach in our colours, filling `lo`..`hi` (wider than tall), wheels turning with `t`.
void DrawCoach(ImDrawList& dl, ImVec2 lo, ImVec2 hi, double t) {
    const float w = hi.x - lo.x;
    const float h = hi.y - lo.y;
    const float r = h * 0.16f;
    const ImVec2 bodyLo{lo.x + w * 0.04f, lo.y + h * 0.12f};
    const ImVec2 bodyHi{hi.x - w * 0.02f, lo.y + h * 0.78f};
    // The shadow goes in first, because later shapes in a draw list cover earlier ones.
    dl.AddRectFilled(bodyLo + ImVec2{0, h * 0.05f}, bodyHi + ImVec2{0, h * 0.05f}, IM_COL32(0, 0, 0, 60), r);
    dl.AddRectFilled(bodyLo, bodyHi, IM_COL32(226, 176, 38, 255), r);
    dl.AddRectFilled(bodyLo, {bodyHi.x, bodyLo.y + h * 0.12f}, IM_COL32(240, 240, 236, 255), r,
                     ImDrawFlags_RoundCornersTop);
    const float winTop = bodyLo.y + h * 0.2f;
    const float winBottom = bodyLo.y + h * 0.42f;
    const int windows = 5;
    const float span = (bodyHi.x - bodyLo.x) * 0.78f;
    for (int i = 0; i < windows; ++i) {
        // Each window gets a fifth of the span and fills 82% of that slot, which leaves the pillar
        // between two windows.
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
        // Six radians per second, so a wheel turns about once a second; the line through the hub
        // is what makes the turning visible.
        const float a = static_cast<float>(t * 6.0);
        dl.AddLine({c.x + std::cos(a) * wheelR * 0.4f, c.y + std::sin(a) * wheelR * 0.4f},
                   {c.x - std::cos(a) * wheelR * 0.4f, c.y - std::sin(a) * wheelR * 0.4f}, IM_COL32(60, 60, 64, 255),
                   std::max(1.0f, wheelR * 0.15f));
    }
}

// The huge maximum width and the wrap width of 0 measure the text as one unbroken line, which is
// then shifted back by half its size.
void CenteredText(ImDrawList& dl, ImFont* font, float size, ImVec2 centre, ImU32 colour, const char* text) {
    const ImVec2 ext = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
    dl.AddText(font, size, {centre.x - ext.x * 0.5f, centre.y - ext.y * 0.5f}, colour, text);
}

// A full-screen, undecorated ImGui window that dims the game under a card.
bool BeginCard(const char* id, int width, int height) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({static_cast<float>(width), static_cast<float>(height)});
    // The window's own background is made transparent because the dimming is painted by hand
    // below.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    const bool open = ImGui::Begin(id, nullptr,
                                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    if (open) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        // Lifts the window's own clip rectangle so that the dimming can reach the screen edges.
        dl.PushClipRectFullScreen();
        dl.AddRectFilled({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, IM_COL32(6, 8, 14, 190));
        dl.PopClipRect();
    }
    return open;
}

// Has to follow BeginCard whatever that returned: ImGui wants End even when Begin gives false, and
// the pops here match the two style variables and one colour pushed there.
void EndCard() {
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

// Scales red, green and blue but not alpha; the caps hold factors above 1 within range.
ImU32 Shade(ImU32 colour, float k) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x = std::min(c.x * k, 1.0f);
    c.y = std::min(c.y * k, 1.0f);
    c.z = std::min(c.z * k, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(c);
}

// Pushes and pops balance within the call, so no style leaks into the next widget. A disabled
// button is still drawn but never reports a press. In the label, whatever follows ## counts
// towards ImGui's id without being shown.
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

// Starting from the network's current count means that interstitials shown before this object
// existed open no card.
HouseAds::HouseAds(cl::LocalAdNetwork& network, const UiFonts& fonts, bool decidesVideos)
    : network_(network), fonts_(fonts), decides_(decidesVideos), interstitialsSeen_(network.interstitialsShown()) {
    // Only the deciding instance registers itself, and the destructor takes the registration back,
    // so the network has to outlive this object.
    if (decides_) network_.SetPresenter(this);
}

HouseAds::~HouseAds() {
    // A card closed with the window counts as skipped, so the game hears back once.
    Report(1);
    // Keeps the network from holding a pointer to a destroyed presenter.
    if (decides_) network_.SetPresenter(nullptr);
}

void HouseAds::ShowVideo(const cl::AdShowRequest& request, std::function<void(int result)> done) {
    Report(0);  // never two at once; the network refuses a second anyway
    videoDone_ = std::move(done);
    videoPlacement_ = request.adUnit;
    // A negative start means the clock is not running yet; no time is passed in here, so DrawVideo
    // sets it on the first frame it draws.
    videoStarted_ = -1.0;
}

// Ends the pending video with 2 for finished, 1 for skipped or 0 for displaced by another. The
// callback is moved out before it is called, so a repeated Report does nothing, and a callback
// that starts another video keeps the one it has just stored.
void HouseAds::Report(int result) {
    if (!videoDone_) return;
    auto done = std::exchange(videoDone_, nullptr);
    done(result);
}

bool HouseAds::cardShown() const {
    return interstitialOpen_ || (decides_ ? static_cast<bool>(videoDone_) : network_.videoShowing());
}

// An interstitial is answered before a video, since it may be open at the same time, and either
// key closes it. Confirming a video too early reports nothing but still returns true, so the key
// does not reach the game.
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

// Gives x, y, width and height in pixels from the top left. In a 1280x720 window a standard banner
// at TopRight is {960, 0, 320, 50}; at 1920x1080 it is {1440, 0, 480, 75}. A Smart banner takes
// the full width and keeps the standard height, while a Custom one scales both its own sizes.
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

// Uses the same BannerRect as Draw, so the area that takes presses matches what is on screen. The
// right and bottom edges are exclusive: a banner of width 320 at x 0 covers 0 up to, but not
// including, 320.
bool HouseAds::Blocks(cl::Vec2 p, int width, int height) const {
    if (cardShown()) return true;
    for (cl::AdHandle h : network_.VisibleBanners()) {
        const auto* b = network_.Banner(h);
        // A handle without a banner state is passed over, here and in Draw.
        if (!b) continue;
        const glm::vec4 r = BannerRect(*b, width, height);
        if (p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w) return true;
    }
    return false;
}

void HouseAds::DrawBanner(ImDrawList& dl, const glm::vec4& r, double t) const {
    const ImVec2 lo{r.x, r.y};
    const ImVec2 hi{r.x + r.z, r.y + r.w};
    // Everything inside is sized from the banner's height, so a narrow custom banner may not have
    // room for the text; the clip keeps it from spilling onto the game.
    dl.PushClipRect(lo, hi, true);
    dl.AddRectFilledMultiColor(lo, hi, IM_COL32(16, 40, 92, 245), IM_COL32(30, 90, 170, 245),
                               IM_COL32(20, 60, 130, 245), IM_COL32(10, 26, 64, 245));
    const float h = r.w;
    const float iconW = h * 1.7f;
    DrawCoach(dl, {lo.x + h * 0.15f, lo.y + h * 0.12f}, {lo.x + h * 0.15f + iconW, hi.y - h * 0.1f}, t);
    const float textX = lo.x + h * 0.3f + iconW;
    dl.AddText(fonts_.Pick(h * 0.36f, true), h * 0.36f, {textX, lo.y + h * 0.1f}, IM_COL32(255, 214, 80, 255),
               "Coachline Express");
    dl.AddText(fonts_.Pick(h * 0.26f, false), h * 0.26f, {textX, lo.y + h * 0.55f}, IM_COL32(230, 236, 245, 255),
               "A seat on every route");
    const ImVec2 badgeLo{hi.x - h * 0.62f, lo.y + h * 0.12f};
    dl.AddRectFilled(badgeLo, {hi.x - h * 0.12f, lo.y + h * 0.42f}, IM_COL32(255, 200, 40, 255), h * 0.06f);
    CenteredText(dl, fonts_.Pick(h * 0.2f, true), h * 0.2f, {hi.x - h * 0.37f, lo.y + h * 0.27f},
                 IM_COL32(20, 24, 40, 255), "AD");
    dl.PopClipRect();
}

void HouseAds::DrawInterstitial(int width, int height, double t) {
    const float s = static_cast<float>(height) / kReferenceHeight;
    if (BeginCard("##houseInterstitial", width, height)) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        // The width is capped so that wide windows do not stretch the card: at 1280x720 it is
        // min(896, 760) = 760.
        const float cw = std::min(width * 0.7f, 760.0f * s);
        const float ch = 470.0f * s;
        const ImVec2 lo{(width - cw) * 0.5f, (height - ch) * 0.5f};
        const ImVec2 hi{lo.x + cw, lo.y + ch};
        dl.AddRectFilled(lo + ImVec2{0, 6 * s}, hi + ImVec2{0, 6 * s}, IM_COL32(0, 0, 0, 90), 18 * s);
        dl.AddRectFilled(lo, hi, IM_COL32(250, 248, 240, 255), 18 * s);
        // A multi-colour rectangle cannot have rounded corners, so the sky starts 18 units down
        // and the rounded strip drawn next covers the top, overlapping it by 2 units to hide the
        // seam.
        dl.AddRectFilledMultiColor({lo.x, lo.y + 18 * s}, {hi.x, lo.y + ch * 0.55f}, IM_COL32(120, 180, 235, 255),
                                   IM_COL32(120, 180, 235, 255), IM_COL32(190, 220, 240, 255),
                                   IM_COL32(190, 220, 240, 255));
        dl.AddRectFilled(lo, {hi.x, lo.y + 20 * s}, IM_COL32(120, 180, 235, 255), 18 * s, ImDrawFlags_RoundCornersTop);
        dl.AddRectFilled({lo.x, lo.y + ch * 0.47f}, {hi.x, lo.y + ch * 0.55f}, IM_COL32(70, 72, 78, 255));
        const float coachW = cw * 0.42f;
        // Runs from just outside the left edge to the right edge, then wraps while the coach is
        // out of sight. With a card 760 wide at scale 1 the coach is 319.2 wide, so one pass
        // covers 1079.2 pixels at 60 per second, about 18 seconds.
        const float x = lo.x + std::fmod(static_cast<float>(t) * 60.0f * s, cw + coachW) - coachW;
        dl.PushClipRect(lo, hi, true);
        DrawCoach(dl, {x, lo.y + ch * 0.2f}, {x + coachW, lo.y + ch * 0.5f}, t);
        dl.PopClipRect();
        CenteredText(dl, fonts_.Pick(40 * s, true), 40 * s, {(lo.x + hi.x) * 0.5f, lo.y + ch * 0.66f},
                     IM_COL32(24, 40, 80, 255), "Coachline Tours");
        CenteredText(dl, fonts_.Pick(22 * s, false), 22 * s, {(lo.x + hi.x) * 0.5f, lo.y + ch * 0.76f},
                     IM_COL32(60, 64, 74, 255), "New routes every week \xe2\x80\x93 ride along!");
        const ImVec2 size{170 * s, 50 * s};
        // Closing only clears the local flag; nothing is reported to the network.
        if (CardButton("Close##interstitial", {(lo.x + hi.x - size.x) * 0.5f, hi.y - size.y - 22 * s}, size,
                       fonts_.Pick(22 * s, true), IM_COL32(30, 80, 160, 255), true))
            interstitialOpen_ = false;
    }
    EndCard();
}

void HouseAds::DrawVideo(int width, int height, double t) {
    // The clock starts with the first frame drawn, so time between the request and that frame does
    // not count as watched.
    if (videoStarted_ < 0.0) videoStarted_ = t;
    const double played = t - videoStarted_;
    const float progress = static_cast<float>(std::clamp(played / kVideoSeconds, 0.0, 1.0));
    const float s = static_cast<float>(height) / kReferenceHeight;
    if (BeginCard("##houseVideo", width, height)) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        const float cw = std::min(width * 0.72f, 800.0f * s);
        const float ch = 500.0f * s;
        const ImVec2 lo{(width - cw) * 0.5f, (height - ch) * 0.5f};
        const ImVec2 hi{lo.x + cw, lo.y + ch};
        dl.AddRectFilled(lo + ImVec2{0, 6 * s}, hi + ImVec2{0, 6 * s}, IM_COL32(0, 0, 0, 90), 16 * s);
        dl.AddRectFilled(lo, hi, IM_COL32(22, 24, 32, 255), 16 * s);
        // The "video": a coach driving down a road at dusk, stripes rushing by.
        const ImVec2 vLo{lo.x + 16 * s, lo.y + 16 * s};
        const ImVec2 vHi{hi.x - 16 * s, lo.y + ch * 0.68f};
        dl.PushClipRect(vLo, vHi, true);
        dl.AddRectFilledMultiColor(vLo, vHi, IM_COL32(250, 150, 80, 255), IM_COL32(250, 150, 80, 255),
                                   IM_COL32(120, 90, 150, 255), IM_COL32(120, 90, 150, 255));
        const float roadY = vLo.y + (vHi.y - vLo.y) * 0.72f;
        dl.AddRectFilled({vLo.x, roadY}, vHi, IM_COL32(52, 52, 58, 255));
        const float dash = 70.0f * s;
        // The stripe pattern repeats every two dashes, so the offset wraps at 140 units without a
        // visible jump. Starting the loop at the left edge minus the offset keeps that edge
        // covered.
        const float offset = std::fmod(static_cast<float>(played) * 320.0f * s, dash * 2.0f);
        for (float x = vLo.x - offset; x < vHi.x; x += dash * 2.0f)
            dl.AddRectFilled({x, roadY + (vHi.y - roadY) * 0.45f}, {x + dash, roadY + (vHi.y - roadY) * 0.55f},
                             IM_COL32(240, 236, 210, 255));
        const float coachW = (vHi.x - vLo.x) * 0.42f;
        const float bob = std::sin(static_cast<float>(played) * 9.0f) * 1.5f * s;
        DrawCoach(dl, {(vLo.x + vHi.x - coachW) * 0.5f, roadY - coachW * 0.42f + bob},
                  {(vLo.x + vHi.x + coachW) * 0.5f, roadY + coachW * 0.08f + bob}, played);
        dl.PopClipRect();
        const float barY = vHi.y + 12 * s;
        dl.AddRectFilled({vLo.x, barY}, {vHi.x, barY + 8 * s}, IM_COL32(70, 72, 84, 255), 4 * s);
        // When the network's script decides, the video's length is not known here, so the bar
        // swings between empty and full instead of showing progress.
        const float shown = decides_ ? progress : static_cast<float>(0.5 + 0.5 * std::sin(played * 2.0));
        dl.AddRectFilled({vLo.x, barY}, {vLo.x + (vHi.x - vLo.x) * shown, barY + 8 * s}, IM_COL32(255, 190, 40, 255),
                         4 * s);
        dl.AddText(fonts_.Pick(24 * s, true), 24 * s, {vLo.x, barY + 20 * s}, IM_COL32(245, 245, 245, 255),
                   "Watch to earn your reward");
        dl.AddText(fonts_.Pick(17 * s, false), 17 * s, {vLo.x, barY + 52 * s}, IM_COL32(170, 174, 186, 255),
                   videoPlacement_.c_str());

        const ImVec2 size{150 * s, 48 * s};
        const float by = hi.y - size.y - 18 * s;
        // Without the deciding role there are no buttons, and the card stays until the network
        // says the video is over.
        if (decides_) {
            if (CardButton("Skip##video", {hi.x - 2 * size.x - 34 * s, by}, size, fonts_.Pick(22 * s, true),
                           IM_COL32(90, 94, 108, 255), true))
                Report(1);
            char finish[32];
            // Rounded up so that the countdown does not show 0 while time is left: 3.2 seconds
            // played leaves 2.8, shown as 3.
            const int left = static_cast<int>(std::ceil(kVideoSeconds - played));
            // The whole string, countdown included, forms the button's ImGui id, so the id changes
            // with each number. The button is disabled until the text has settled on its final
            // form, so no press is cut short by that.
            if (progress >= 1.0f)
                std::snprintf(finish, sizeof finish, "Finish##video");
            else
                std::snprintf(finish, sizeof finish, "Finish (%d)##video", left);
            if (CardButton(finish, {hi.x - size.x - 18 * s, by}, size, fonts_.Pick(22 * s, true),
                           IM_COL32(40, 150, 70, 255), progress >= 1.0f))
                Report(2);
        }
    }
    EndCard();
}

void HouseAds::Draw(int width, int height, double t) {
    // The background list is drawn beneath all ImGui windows, so the cards and their dimming cover
    // the banners.
    ImDrawList& banners = *ImGui::GetBackgroundDrawList();
    for (cl::AdHandle h : network_.VisibleBanners())
        if (const auto* b = network_.Banner(h)) DrawBanner(banners, BannerRect(*b, width, height), t);

    // The counter is compared rather than an event received, so several interstitials shown
    // between two frames open a single card.
    if (network_.interstitialsShown() > interstitialsSeen_) {
        interstitialsSeen_ = network_.interstitialsShown();
        interstitialOpen_ = true;
        // A player has to close the card, which -1 stands for; otherwise it closes by itself 2
        // seconds after the frame that noticed it.
        interstitialUntil_ = decides_ ? -1.0 : t + kScriptedInterstitialSeconds;
    }
    if (interstitialOpen_ && interstitialUntil_ >= 0.0 && t >= interstitialUntil_) interstitialOpen_ = false;
    if (interstitialOpen_) DrawInterstitial(width, height, t);

    // Once a scripted video is over, the start time is cleared so that the next one begins at
    // zero; for decided videos ShowVideo does this.
    const bool video = decides_ ? static_cast<bool>(videoDone_) : network_.videoShowing();
    if (video)
        DrawVideo(width, height, t);
    else if (!decides_)
        videoStarted_ = -1.0;
}

}  // namespace coachline
