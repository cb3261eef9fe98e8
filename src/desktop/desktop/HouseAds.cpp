/*
 * Draws house ads over the game with ImGui and sends the player's verdict on a video back to the
 * network. Each Draw stores the safe area, paints the visible banners, then opens or expires the
 * cards by comparing the network's running counts with those already seen. A card is first
 * measured from its words and then painted from that result, and the pieces noted on the way stay
 * listed until the next Draw. A pending callback keeps a player's video up; in scripted mode the
 * network and a timer do.
 */
#include "desktop/HouseAds.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "desktop/TextureCache.hpp"
#include "desktop/UiFonts.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

namespace {

ImVec2 operator+(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }

// Counted from the video card's first drawn frame. Place measures the Finish button with the label
// "Finish (6)", so a value above 9 needs that label changed too, or the two-digit count would go
// unmeasured.
constexpr double kVideoSeconds = 6.0;
// Also the time a scripted video's card stays up after Draw sees its count rise.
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

// Filled by position, so the values must follow the order of CardLayout's fields. On a 1280 by 720
// screen without insets the card's width is min(1280 * 0.7, 760) = 760; on one 800 wide it is 560.
const HouseAds::CardLayout kInterstitialCard{0.7f, 760.0f, 500.0f, 18.0f, 14.0f, 0.6f, 12.0f, 38.0f, 22.0f,
                                                 {170.0f, 50.0f}, IM_COL32(250, 248, 240, 255),
                                                 IM_COL32(24, 40, 80, 255), IM_COL32(60, 64, 74, 255)};
const HouseAds::CardLayout kVideoCard{0.72f, 800.0f, 520.0f, 16.0f, 16.0f, 0.62f, 18.0f, 34.0f, 20.0f,
                                          {150.0f, 48.0f}, IM_COL32(22, 24, 32, 255), IM_COL32(255, 214, 80, 255),
                                          IM_COL32(200, 204, 214, 255)};


// A little coach in our colours, filling `lo`..`hi` (wider than tall), wheels turning with `t`.
void DrawCoach(ImDrawList& dl, ImVec2 lo, ImVec2 hi, double t) {
    // Every part is a share of the box, so the coach stretches with it. The painting order
    // matters: shadow, body, roof band, glass, stripe and, last, the wheels, whose centres lie on
    // the body's lower edge.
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
        // Each pane has a fifth of the span and fills 82% of it with glass; the rest shows the
        // body as a pillar.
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
        // Six radians a second, a turn in about 1.05 s. One bar through the hub makes the turning
        // visible, clockwise on screen because y grows downwards.
        const float a = static_cast<float>(t * 6.0);
        dl.AddLine({c.x + std::cos(a) * wheelR * 0.4f, c.y + std::sin(a) * wheelR * 0.4f},
                   {c.x - std::cos(a) * wheelR * 0.4f, c.y - std::sin(a) * wheelR * 0.4f}, IM_COL32(60, 60, 64, 255),
                   std::max(1.0f, wheelR * 0.15f));
    }
}

// Lines of a card's text are this many times their size apart.
constexpr float kLeading = 1.2f;

// The huge limit and the wrap width of 0 keep the text on one line, so this is its full width in
// pixels at `size`.
float Width(ImFont* font, float size, const std::string& text) {
    return font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str()).x;
}

// `text` broken at its spaces into lines no wider than `width`; a word wider than that stands
// alone on its line.
std::vector<std::string> Wrap(ImFont* font, float size, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // Steps over the space; after the last word `at` passes the end and the loop stops.
        at = end + 1;
        // Runs of spaces give empty words, which are dropped, so "a  b" wraps as "a b".
        if (word.empty()) continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        // The first word of a line is taken unmeasured, so an oversized word never leaves an empty
        // line before it.
        if (line.empty() || Width(font, size, longer) <= width) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    // Empty text still gives one empty line, so the result is never empty.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

struct Fitted {
    float size;
    std::vector<std::string> lines;
};

// A card's text wrapped to its width at the size asked, and smaller only where one word is
// wider than the card.
Fitted Fit(const UiFonts& fonts, bool bold, float size, const std::string& text, float width) {
    // The font is picked and the text wrapped anew at each size, since fewer breaks may be needed
    // once it shrinks. Steps are 8%: 38 goes to 34.96, then to about 32.16. A size below 8 is
    // accepted even when a word is still too wide, which is what guarantees that the loop ends.
    for (;;) {
        ImFont* font = fonts.Pick(size, bold);
        std::vector<std::string> lines = Wrap(font, size, text, width);
        const bool fits = std::all_of(lines.begin(), lines.end(),
                                      [&](const std::string& l) { return Width(font, size, l) <= width; });
        if (fits || size < 8.0f) return {size, std::move(lines)};
        size *= 0.92f;
    }
}

// A full-screen, undecorated ImGui window that dims the game under a card.
bool BeginCard(const char* id, int width, int height) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({static_cast<float>(width), static_cast<float>(height)});
    // One colour and two style vars are pushed here and popped by EndCard, so the two functions
    // must be called in pairs. The window's own ground is clear; the dimming comes from the
    // rectangle drawn below.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    const bool open = ImGui::Begin(id, nullptr,
                                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    if (open) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        // Lifts the window's inner clipping, so the dimming reaches the edges of the screen.
        dl.PushClipRectFullScreen();
        dl.AddRectFilled({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, IM_COL32(6, 8, 14, 190));
        dl.PopClipRect();
    }
    return open;
}

// Must run whatever BeginCard returned: ImGui wants an End for each Begin, even when the window is
// not open, and the styles were pushed in either case.
void EndCard() {
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

// Scales red, green and blue and leaves alpha alone. Channels are capped at full: with k 1.12 a
// channel of 150 becomes 168, while 240 stops at 255.
ImU32 Shade(ImU32 colour, float k) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    c.x = std::min(c.x * k, 1.0f);
    c.y = std::min(c.y * k, 1.0f);
    c.z = std::min(c.z * k, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(c);
}

// A button of the card with no words of its own: the card sets them at the size it chose.
bool CardButton(const char* id, ImVec2 pos, ImVec2 size, ImU32 colour, bool enabled) {
    // The three colours and one var pushed below are popped before returning; a mismatch would
    // leak this style into whatever ImGui draws next. The hover and press shades derive from
    // `colour`, so a caller gives just one.
    ImGui::SetCursorScreenPos(pos);
    ImGui::PushStyleColor(ImGuiCol_Button, colour);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Shade(colour, 1.12f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Shade(colour, 0.8f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, size.y * 0.3f);
    if (!enabled) ImGui::BeginDisabled();
    const bool pressed = ImGui::Button(id, size);
    if (!enabled) ImGui::EndDisabled();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(3);
    return pressed && enabled;
}

}  // namespace

// Takes the network's counts as already seen, so ads shown before this object existed open no card
// at the first Draw. The network, fonts, textures and display options are kept by reference and
// must outlive this object; the destructor still uses the network. It registers as presenter only
// when the player decides videos.
HouseAds::HouseAds(cl::LocalAdNetwork& network, const UiFonts& fonts, TextureCache& textures,
                   const cl::DisplayOptions& display, bool decidesVideos)
    : network_(network),
      fonts_(fonts),
      textures_(textures),
      display_(display),
      decides_(decidesVideos),
      interstitialsSeen_(network.interstitialsShown()),
      videosSeen_(network.videosShown()) {
    if (decides_) network_.SetPresenter(this);
}

HouseAds::~HouseAds() {
    // A card closed with the window counts as skipped, so the game hears back once.
    Report(1);
    // Takes back the pointer the constructor registered, which would otherwise outlast this
    // object.
    if (decides_) network_.SetPresenter(nullptr);
}

// The stored callback is the sign that a video is pending, until Report spends it. A start of -1
// means not yet drawn: DrawVideo sets the clock on the card's first frame, so the wait for that
// frame does not count as watched.
void HouseAds::ShowVideo(const cl::AdShowRequest& request, std::function<void(int result)> done) {
    Report(0);  // never two at once; the network refuses a second anyway
    videoDone_ = std::move(done);
    videoStarted_ = -1.0;
}

// Results sent from here are 0 for a video displaced by a newer request, 1 for a skipped one and 2
// for one played to the end. The callback is moved out before it is called, so a repeated report
// does nothing, and a callback that starts another video does not get the new one wiped.
void HouseAds::Report(int result) {
    if (!videoDone_) return;
    auto done = std::exchange(videoDone_, nullptr);
    done(result);
}

// With a player deciding, a video counts from ShowVideo on, even before its card is drawn, while
// an interstitial counts only from the Draw that notices it.
bool HouseAds::cardShown() const {
    return interstitialOpen_ || (decides_ ? static_cast<bool>(videoDone_) : network_.videoShowing());
}

// Returns true whenever a card is up, even if the press changes nothing, so that it does not reach
// the game. The interstitial is answered first when both are up. Confirm at 4 s into a video is
// swallowed; at 6 s it reports 2. The test on videoStarted_ keeps the unset -1 from being taken
// for a start time.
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

// A banner stands inside the safe area, as the networks place theirs: a notch or a gesture bar
// would hide part of it and take the presses meant for it.
glm::vec4 HouseAds::BannerRect(const cl::LocalAdNetwork::BannerState& b, int width, int height) const {
    const float s = static_cast<float>(height) / kReferenceHeight;
    const float x0 = static_cast<float>(safe_.left), x1 = static_cast<float>(width - safe_.right);
    const float y0 = static_cast<float>(safe_.top), y1 = static_cast<float>(height - safe_.bottom);
    // The default slot is 320 by 50 on 720 lines; a 1080-line screen has s = 1.5 and gets 480 by
    // 75.
    float bw = 320.0f * s, bh = 50.0f * s;
    // A smart banner spans the safe area but keeps the default height. A custom one gives its size
    // in the same 720-line units as the default.
    if (b.size.kind == cl::AdSize::Kind::Smart)
        bw = x1 - x0;
    else if (b.size.kind == cl::AdSize::Kind::Custom) {
        bw = static_cast<float>(b.size.width) * s;
        bh = static_cast<float>(b.size.height) * s;
    }
    switch (b.position) {
        case cl::AdPosition::Top:
            return {(x0 + x1 - bw) * 0.5f, y0, bw, bh};
        case cl::AdPosition::TopLeft:
            return {x0, y0, bw, bh};
        case cl::AdPosition::TopRight:
            return {x1 - bw, y0, bw, bh};
        case cl::AdPosition::BottomLeft:
            return {x0, y1 - bh, bw, bh};
        case cl::AdPosition::BottomRight:
            return {x1 - bw, y1 - bh, bw, bh};
    }
    return {x0, y0, bw, bh};
}

// Pass the same size as to Draw, whose last insets are used here, or the test misses what is on
// screen. Edges are half-open: a banner at x 100 and 320 wide takes 100 up to, but not including,
// 420.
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
    Note(Drawn::Kind::Frame, "banner", lo, hi, {static_cast<float>(safe_.left), static_cast<float>(safe_.top)},
         {ImGui::GetIO().DisplaySize.x - static_cast<float>(safe_.right),
          ImGui::GetIO().DisplaySize.y - static_cast<float>(safe_.bottom)});
    // Intersected with the clip already in force and popped at the end, so anything too large for
    // the slot is cut at its edge.
    dl.PushClipRect(lo, hi, true);
    dl.AddRectFilledMultiColor(lo, hi, IM_COL32(16, 40, 92, 245), IM_COL32(30, 90, 170, 245),
                               IM_COL32(20, 60, 130, 245), IM_COL32(10, 26, 64, 245));
    const float h = r.w;
    // A tall banner (the large slots) shows its picture across the top, a strip beside its words.
    const bool tall = r.w > r.z * 0.5f;
    // In a wide slot 75 high the picture starts 6 in and 7.5 down, and is 120 wide and 60 high. In
    // a tall slot it ends at 60% of the height and the words go below it.
    const ImVec2 picLo{lo.x + h * 0.08f * (tall ? 0.5f : 1.0f), lo.y + h * (tall ? 0.04f : 0.1f)};
    const ImVec2 picHi = tall ? ImVec2{hi.x - h * 0.04f, lo.y + h * 0.6f} : ImVec2{picLo.x + h * 1.6f, hi.y - h * 0.1f};
    DrawPicture(dl, ad, picLo, picHi, t, 0.0f);
    const std::string game = ad ? ad->game : "Coachline";
    const std::string headline = ad ? ad->headline : "A seat on every route";
    // The slot is the size the game asked for: its words grow with the text size as far as
    // it holds them, each line no wider than the room left of the badge.
    const float base = tall ? r.z * 0.075f : h * 0.34f;
    const ImVec2 at = tall ? ImVec2{lo.x + r.z * 0.05f, picHi.y + h * 0.04f} : ImVec2{picHi.x + h * 0.18f, lo.y + h * 0.1f};
    // Height sets the first limit. The headline starts 1.25 sizes down and takes 0.72 * 1.2 more,
    // so both lines need 2.114 sizes. A wide slot 50 high has 42 pixels for them, so about 19.9 at
    // most: a base of 17 grown by 1.5 to 25.5 is cut to that.
    float text = std::min(base * Grow(), (hi.y - h * 0.06f - at.y) / (1.25f + 0.72f * kLeading));
    // The strip kept free on the right scales with the text because the badge does: it begins 1.6
    // sizes from the edge.
    const auto room = [&](float size) { return hi.x - size * 1.8f - at.x; };
    // A name too wide for its room is scaled by the ratio of the two. The second pass measures
    // again with the font picked for the new size. The min lets neither pass enlarge the text, and
    // the max keeps an empty name from dividing by zero.
    for (int i = 0; i < 2; ++i)
        text = std::min(text, text * room(text) / std::max(1.0f, Width(fonts_.Pick(text, true), text, game)));
    float line = text * 0.72f;
    // The headline shrinks on its own and leaves the name's size as it is.
    line = std::min(line, line * room(text) / std::max(1.0f, Width(fonts_.Pick(line, false), line, headline)));
    Text(dl, text, true, at, IM_COL32(255, 214, 80, 255), game, lo, hi);
    Text(dl, line, false, {at.x, at.y + text * 1.25f}, IM_COL32(230, 236, 245, 255), headline, lo, hi);
    const ImVec2 badgeLo{hi.x - text * 1.6f, hi.y - text * 1.0f};
    const ImVec2 badgeHi{hi.x - text * 0.3f, hi.y - text * 0.25f};
    dl.AddRectFilled(badgeLo, badgeHi, IM_COL32(255, 200, 40, 255), text * 0.15f);
    Note(Drawn::Kind::Part, "the banner's badge", badgeLo, badgeHi, lo, hi);
    CentredText(dl, text * 0.5f, true, {hi.x - text * 0.95f, hi.y - text * 0.62f}, IM_COL32(20, 24, 40, 255), "AD",
                badgeLo, badgeHi);
    dl.PopClipRect();
}

void HouseAds::DrawPicture(ImDrawList& dl, const cl::HouseAd* ad, ImVec2 lo, ImVec2 hi, double t, float pan) {
    // Without an ad, a picture name or a texture from the cache this is 0, and the drawn coach
    // takes the picture's place.
    const GLuint texture = ad && !ad->picture.empty() ? Picture(*ad) : 0;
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
    // Sways between 0 and 1 - zoom, so u0 + zoom never passes the picture's edge. With `pan` 1 the
    // zoom is 0.82, u0 runs from 0 to 0.18 and v from 0.91 to 0.09; a full sway takes about 15.7
    // s.
    const float u0 = (1.0f - zoom) * 0.5f * (1.0f + std::sin(static_cast<float>(t) * 0.4f));
    dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), lo, hi, {u0, 1.0f - (1.0f - zoom) * 0.5f},
                {u0 + zoom, (1.0f - zoom) * 0.5f});
}

// Keeps one texture object per picture file for as long as this object lives, so ads that share a
// file share it. The GL name is asked for at each draw and not stored here, so none is kept past
// its context.
GLuint HouseAds::Picture(const cl::HouseAd& ad) {
    auto& texture = pictures_[ad.picture];
    if (!texture) {
        texture = std::make_unique<cl::Texture>("house ad " + ad.game);
        texture->file = ad.picture;
    }
    return textures_.Get(*texture);
}

// A text scale of 0.8 gives 1, 1.3 stays as it is and 3 gives 2. The finite check is needed
// because clamp would let a NaN through into every size derived from it.
float HouseAds::Grow() const {
    const float g = display_.textScale;
    return std::isfinite(g) ? std::clamp(g, 1.0f, 2.0f) : 1.0f;
}

// Only records: nothing is clipped or moved to stay within the box. Entries follow the drawing
// order.
void HouseAds::Note(Drawn::Kind kind, std::string what, ImVec2 lo, ImVec2 hi, ImVec2 boxLo, ImVec2 boxHi) {
    drawn_.push_back({kind, std::move(what), lo, hi, boxLo, boxHi});
}

// Measures with the font and size it draws with, so the noted extent matches the text on screen.
void HouseAds::Text(ImDrawList& dl, float size, bool bold, ImVec2 lo, ImU32 colour, const std::string& text,
                    ImVec2 boxLo, ImVec2 boxHi) {
    ImFont* font = fonts_.Pick(size, bold);
    const ImVec2 ext = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    dl.AddText(font, size, lo, colour, text.c_str());
    Note(Drawn::Kind::Text, text, lo, lo + ext, boxLo, boxHi);
}

// Offsets by half the measured extent and then goes through Text, which notes the line, so callers
// need not note it themselves.
void HouseAds::CentredText(ImDrawList& dl, float size, bool bold, ImVec2 centre, ImU32 colour, const std::string& text,
                           ImVec2 boxLo, ImVec2 boxHi) {
    const ImVec2 ext = fonts_.Pick(size, bold)->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    Text(dl, size, bold, {centre.x - ext.x * 0.5f, centre.y - ext.y * 0.5f}, colour, text, boxLo, boxHi);
}

// The ImGui button comes first and the label is painted over it in the same window's list. `id`
// must stay fixed while `label` may change between frames, as the countdown does; ImGui would
// otherwise take each count for a new button and lose a press held across the change.
bool HouseAds::Button(const std::string& label, const char* id, ImVec2 pos, const Card& c, ImU32 colour,
                      bool enabled) {
    const bool pressed = CardButton(id, pos, c.button, colour, enabled);
    const ImVec2 hi = pos + c.button;
    Note(Drawn::Kind::Part, label + " button", pos, hi, c.lo, c.hi);
    CentredText(*ImGui::GetWindowDrawList(), c.labelSize, true, {pos.x + c.button.x * 0.5f, pos.y + c.button.y * 0.5f},
                enabled ? IM_COL32(255, 255, 255, 255) : IM_COL32(255, 255, 255, 130), label, pos, hi);
    return pressed;
}

// The card's face: its shadow, its ground, and the game it offers under its picture.
void HouseAds::DrawOffer(ImDrawList& dl, const CardLayout& k, const Card& c, const cl::HouseAd* ad, double t,
                         float pan) {
    const float s = c.scale;
    const ImVec2 drop{0, kCardShadow * s};
    dl.AddRectFilled(c.lo + drop, c.hi + drop, IM_COL32(0, 0, 0, 90), k.rounding * s);
    dl.AddRectFilled(c.lo, c.hi, k.face, k.rounding * s);
    const ImVec2 picLo{c.lo.x + k.inset * s, c.lo.y + k.inset * s};
    // A share of the layout's height, not of the placed card's: a card that grew for large text
    // keeps its picture and gives the extra room to its words. The interstitial's picture ends at
    // 500 * 0.6 = 300.
    const ImVec2 picHi{c.hi.x - k.inset * s, c.lo.y + k.height * s * k.pictureShare};
    DrawPicture(dl, ad, picLo, picHi, t, pan);
    Note(Drawn::Kind::Part, "picture", picLo, picHi, c.lo, c.hi);
    // The "AD" badge in the picture's corner, as every card of the network wears it.
    const ImVec2 badge{picLo.x + kBadgeMargin * s, picLo.y + kBadgeMargin * s};
    const ImVec2 badgeSize{kBadgeSize.x * s, kBadgeSize.y * s};
    dl.AddRectFilled(badge, badge + badgeSize, IM_COL32(255, 200, 40, 255), badgeSize.y * 0.2f);
    Note(Drawn::Kind::Part, "the card's badge", badge, badge + badgeSize, picLo, picHi);
    CentredText(dl, badgeSize.y * 0.6f, true, badge + ImVec2{badgeSize.x * 0.5f, badgeSize.y * 0.5f},
                IM_COL32(20, 24, 40, 255), "AD", badge, badge + badgeSize);
    const float mid = (c.lo.x + c.hi.x) * 0.5f;
    // Has to advance just as Place counted, or the words would run into the footer. Each line
    // takes a band of 1.2 sizes and sits in its middle: at scale 1 and normal text, the
    // interstitial's first title line is centred 300 + 12 + 22.8 = 334.8 below the card's top.
    float y = picHi.y + k.gap * s;
    for (const std::string& l : c.title) {
        CentredText(dl, c.titleSize, true, {mid, y + c.titleSize * kLeading * 0.5f}, k.title, l, c.lo, c.hi);
        y += c.titleSize * kLeading;
    }
    for (const std::string& l : c.line) {
        CentredText(dl, c.lineSize, false, {mid, y + c.lineSize * kLeading * 0.5f}, k.line, l, c.lo, c.hi);
        y += c.lineSize * kLeading;
    }
}

namespace {
constexpr const char* kVideoCaption = "Watch to earn your reward";
constexpr float kButtonGap = 16.0f;      // between the video's two buttons, and before its caption
constexpr float kFooterMargin = 22.0f;   // from the interstitial's button to the card's foot
constexpr float kVideoMargin = 18.0f;    // from the video's buttons to the card's foot and right edge
constexpr float kTextClearance = 12.0f;  // at least between the card's words and its footer
}  // namespace

// The card in the middle of the safe area, as wide as its layout says and as tall as its words
// need: at the player's text size they wrap to its width, and its buttons widen to their words.
HouseAds::Card HouseAds::Place(const CardLayout& k, int width, int height, const cl::HouseAd* ad, bool video) const {
    // Measures without drawing or changing state; the drawing methods take the card's edges, sizes
    // and broken lines from the result, so sizing and painting agree.
    const float s = static_cast<float>(height) / kReferenceHeight;
    const float g = Grow();
    const float x0 = static_cast<float>(safe_.left), x1 = static_cast<float>(width - safe_.right);
    const float y0 = static_cast<float>(safe_.top), y1 = static_cast<float>(height - safe_.bottom);
    const float cw = std::min((x1 - x0) * k.widthShare, k.width * s);
    const float inner = cw - 2.0f * k.inset * s;
    Card c;
    c.scale = s;
    Fitted title = Fit(fonts_, true, k.titleSize * s * g, ad ? ad->game : "Coachline Tours", inner);
    Fitted line = Fit(fonts_, false, k.lineSize * s * g, ad ? ad->headline : "New routes every week", inner);
    c.titleSize = title.size;
    c.title = std::move(title.lines);
    c.lineSize = line.size;
    c.line = std::move(line.lines);
    c.labelSize = 22.0f * s * g;
    ImFont* bold = fonts_.Pick(c.labelSize, true);
    float bw = k.button.x * s;
    // The video's Finish button counts down: as wide as its widest count.
    const std::vector<std::string> labels = video ? std::vector<std::string>{"Skip", "Finish (6)"}
                                                  : std::vector<std::string>{"Close"};
    // Both video buttons share the widest label's width, so they do not shift as the count runs
    // down. The added 1.2 label sizes leave 0.6 on either side of the words.
    for (const std::string& label : labels) bw = std::max(bw, Width(bold, c.labelSize, label) + c.labelSize * 1.2f);
    c.button = {bw, std::max(k.button.y * s, c.labelSize * 1.7f)};
    // Counted from the card's top, so the picture's inset is already inside its share.
    const float words = k.height * s * k.pictureShare + k.gap * s +
                        static_cast<float>(c.title.size()) * c.titleSize * kLeading +
                        static_cast<float>(c.line.size()) * c.lineSize * kLeading;
    float footer = kTextClearance * s + c.button.y + kFooterMargin * s;
    if (video) {
        c.captionSize = 18.0f * s * g;
        // The buttons and two gaps come off only when there are buttons to draw. At scale 1 with a
        // card 800 wide and buttons of 150, that leaves 768 - 332 = 436 for the caption.
        const float beside = inner - (decides_ ? 2.0f * bw + 2.0f * kButtonGap * s : 0.0f);
        if (Width(fonts_.Pick(c.captionSize, true), c.captionSize, kVideoCaption) <= beside) {
            c.caption = {kVideoCaption};
            footer = kTextClearance * s + c.button.y + kVideoMargin * s;
        } else {
            // Too long to stand beside the buttons, so it is wrapped across the card above them.
            // The footer summed below must match DrawVideo, which also puts half a gap between the
            // caption and the buttons.
            Fitted caption = Fit(fonts_, true, c.captionSize, kVideoCaption, inner);
            c.captionSize = caption.size;
            c.caption = std::move(caption.lines);
            c.captionAbove = true;
            footer = kTextClearance * s + static_cast<float>(c.caption.size()) * c.captionSize * kLeading +
                     kButtonGap * s * 0.5f + c.button.y + kVideoMargin * s;
        }
    }
    // The layout's height is a minimum. At scale 1, with one line each of title and headline, the
    // interstitial needs 384 + 84 = 468 and keeps its 500; at text scale 2 it needs 456 + 108.8 =
    // 564.8 and grows to that.
    const float ch = std::max(k.height * s, words + footer);
    const ImVec2 lo{x0 + (x1 - x0 - cw) * 0.5f, y0 + (y1 - y0 - ch) * 0.5f};
    c.lo = lo;
    c.hi = {lo.x + cw, lo.y + ch};
    return c;
}

// Close only clears the flag, after the card is painted, so the card still shows in this frame and
// is gone in the next.
void HouseAds::DrawInterstitial(int width, int height, double t) {
    if (BeginCard("##houseInterstitial", width, height)) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        const cl::HouseAd* ad = network_.InterstitialAd();
        const Card c = Place(kInterstitialCard, width, height, ad, false);
        Note(Drawn::Kind::Frame, "interstitial card", c.lo, c.hi, {static_cast<float>(safe_.left), static_cast<float>(safe_.top)},
             {static_cast<float>(width - safe_.right), static_cast<float>(height - safe_.bottom)});
        DrawOffer(dl, kInterstitialCard, c, ad, t, 0.0f);
        const float s = c.scale;
        if (Button("Close", "##closeInterstitial",
                   {(c.lo.x + c.hi.x - c.button.x) * 0.5f, c.hi.y - c.button.y - kFooterMargin * s}, c,
                   IM_COL32(30, 80, 160, 255), true))
            interstitialOpen_ = false;
    }
    EndCard();
}

void HouseAds::DrawVideo(int width, int height, double t) {
    // The first frame of a card starts its clock, so `played` begins at 0 whatever the time is by
    // then.
    if (videoStarted_ < 0.0) videoStarted_ = t;
    const double played = t - videoStarted_;
    const float progress = static_cast<float>(std::clamp(played / kVideoSeconds, 0.0, 1.0));
    if (BeginCard("##houseVideo", width, height)) {
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        const cl::HouseAd* ad = network_.VideoAd();
        const Card c = Place(kVideoCard, width, height, ad, true);
        Note(Drawn::Kind::Frame, "video card", c.lo, c.hi, {static_cast<float>(safe_.left), static_cast<float>(safe_.top)},
             {static_cast<float>(width - safe_.right), static_cast<float>(height - safe_.bottom)});
        const float s = c.scale;
        DrawOffer(dl, kVideoCard, c, ad, played, 1.0f);
        const float barX = c.lo.x + kVideoCard.inset * s, barW = c.hi.x - c.lo.x - 2 * kVideoCard.inset * s;
        // The bar lies in the gap under the picture: at scale 1 it covers 4 to 10 of the 18 pixels
        // left before the title.
        const float barY = c.lo.y + kVideoCard.height * s * kVideoCard.pictureShare + 4 * s;
        dl.AddRectFilled({barX, barY}, {barX + barW, barY + 6 * s}, IM_COL32(70, 72, 84, 255), 3 * s);
        // A scripted video has no known length here, so its bar swings back and forth from the
        // middle instead of filling.
        const float shown = decides_ ? progress : static_cast<float>(0.5 + 0.5 * std::sin(played * 2.0));
        dl.AddRectFilled({barX, barY}, {barX + barW * shown, barY + 6 * s}, IM_COL32(255, 190, 40, 255), 3 * s);
        const float by = c.hi.y - c.button.y - kVideoMargin * s;
        if (c.captionAbove) {
            // Starts high enough for all the caption's lines to end half a gap above the buttons.
            float y = by - kButtonGap * s * 0.5f - static_cast<float>(c.caption.size()) * c.captionSize * kLeading;
            for (const std::string& l : c.caption) {
                Text(dl, c.captionSize, true, {barX, y + c.captionSize * (kLeading - 1.0f) * 0.5f}, kVideoCard.line, l,
                     c.lo, c.hi);
                y += c.captionSize * kLeading;
            }
        } else {
            // Beside the buttons the caption is the single line Place stored, so front() exists;
            // it is centred on their height.
            Text(dl, c.captionSize, true, {barX, by + (c.button.y - c.captionSize) * 0.5f}, kVideoCard.line,
                 c.caption.front(), c.lo, c.hi);
        }
        if (decides_) DrawVideoButtons(c, by, played, progress);
    }
    EndCard();
}

// The pair is set from the right edge inwards, Finish outermost. A report in this frame clears the
// callback at once, so a second one has no effect, and unless that callback starts another video
// the card is gone at the next Draw.
void HouseAds::DrawVideoButtons(const Card& c, float by, double played, float progress) {
    const float s = c.scale;
    const float right = c.hi.x - kVideoMargin * s;
    if (Button("Skip", "##skipVideo", {right - 2 * c.button.x - kButtonGap * s, by}, c, IM_COL32(90, 94, 108, 255),
               true))
        Report(1);
    char finish[32];
    // Rounded up, so the count shows 6 during the first second, 1 at 5.2 s, and never 0 while
    // still waiting.
    const int left = static_cast<int>(std::ceil(kVideoSeconds - played));
    if (progress >= 1.0f)
        std::snprintf(finish, sizeof finish, "Finish");
    else
        std::snprintf(finish, sizeof finish, "Finish (%d)", left);
    if (Button(finish, "##finishVideo", {right - c.button.x, by}, c, IM_COL32(40, 150, 70, 255), progress >= 1.0f))
        Report(2);
}

// The insets are stored first because placing banners and cards reads them, and the notes of the
// frame before are dropped. Times are compared with `t` from earlier calls, so each call must use
// the same clock.
void HouseAds::Draw(int width, int height, double t, cl::Screen::Insets safeArea) {
    safe_ = safeArea;
    drawn_.clear();
    // The background list lies behind all ImGui windows, so a card and its dimming cover the
    // banners.
    ImDrawList& banners = *ImGui::GetBackgroundDrawList();
    for (cl::AdHandle h : network_.VisibleBanners())
        if (const auto* b = network_.Banner(h)) DrawBanner(banners, BannerRect(*b, width, height), network_.BannerAd(h), t);

    // Compares counts, not events: several interstitials shown since the last frame open one card
    // between them.
    if (network_.interstitialsShown() > interstitialsSeen_) {
        interstitialsSeen_ = network_.interstitialsShown();
        interstitialOpen_ = true;
        // With a player deciding, -1 means no time limit, and the card waits for Close or a key.
        interstitialUntil_ = decides_ ? -1.0 : t + kScriptedInterstitialSeconds;
    }
    // Tested before drawing, so a card whose time is up is not painted once more.
    if (interstitialOpen_ && interstitialUntil_ >= 0.0 && t >= interstitialUntil_) interstitialOpen_ = false;
    if (interstitialOpen_) DrawInterstitial(width, height, t);

    // A scripted video may end within its frame; its card stays up a while to be seen, as
    // the interstitial's does, though the game has its result already.
    if (!decides_ && network_.videosShown() > videosSeen_) {
        videosSeen_ = network_.videosShown();
        videoUntil_ = t + kScriptedInterstitialSeconds;
    }
    // The whole `||` is the scripted branch: the card stays while the network's video runs or
    // until its 2 s are over, whichever is later.
    const bool video = decides_ ? static_cast<bool>(videoDone_) : network_.videoShowing() || t < videoUntil_;
    // Once a scripted card is gone its clock is unset, so the next video starts from 0; with a
    // player deciding, ShowVideo does this.
    if (video)
        DrawVideo(width, height, t);
    else if (!decides_)
        videoStarted_ = -1.0;
    // `video` was settled before drawing, so a video finished or skipped in this frame still
    // counts as covering, while an interstitial just closed no longer does.
    network_.covering = interstitialOpen_ || video;
}

}  // namespace coachline
