#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "desktop/HouseAds.hpp"
#include "desktop/TextureCache.hpp"
#include "desktop/UiFonts.hpp"
#include "platform/Log.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/ads/HouseAdCatalogue.hpp"

namespace coachline {
namespace {

struct Screen {
    const char* name;
    int width, height;
    cl::Screen::Insets safeArea{};
};
constexpr Screen kScreens[] = {{"16:9", 1280, 720},
                               {"19.5:9", 2340, 1080},
                               {"4:3", 1024, 768},
                               {"19.5:9 notched", 2340, 1080, {44, 0, 44, 21}}};
constexpr float kTextScales[] = {1.0f, 1.25f, 1.5f};

// Every card and banner up at once over one screen, drawn by ImGui without a window.
class AdsOnScreen {
public:
    AdsOnScreen() {
        log_.SetEcho(nullptr);
        context_ = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        std::string error;
        loaded_ = fonts_.Load(error);
        if (!loaded_) return;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~AdsOnScreen() { ImGui::DestroyContext(context_); }
    bool loaded() const { return loaded_; }

    // `ad` null: the network has no house ads, and the cards offer our own coach tours.
    std::vector<HouseAds::Drawn> Show(const Screen& s, float textScale, const cl::HouseAd* ad) {
        cl::LocalAdNetwork network(log_);
        if (ad) {
            cl::HouseAd plain = *ad;
            plain.picture.clear();  // no GL here: the cards draw our coach in its place
            network.SetHouseAds({plain});
        }
        cl::DisplayOptions display;
        display.textScale = textScale;
        HouseAds ads(network, fonts_, textures_, display, true);
        // The slots the game uses: the smart banner, the standard one and the large corner ones.
        const struct {
            cl::AdSize size;
            cl::AdPosition at;
        } banners[] = {{cl::AdSize::SmartBanner(), cl::AdPosition::Top},
                       {cl::AdSize::Banner(), cl::AdPosition::BottomLeft},
                       {cl::AdSize::Custom(280, 250), cl::AdPosition::BottomRight}};
        for (const auto& b : banners) {
            const cl::AdHandle h = network.CreateBanner("house", b.size, b.at);
            network.LoadBanner(h, {});
            network.ShowBanner(h);
        }
        const cl::AdHandle card = network.CreateInterstitial("house");
        network.LoadInterstitial(card, {});
        network.Tick(0.0);
        network.ShowInterstitial(card);
        network.ShowRewarded("house", [](cl::ShowResult) {});
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {static_cast<float>(s.width), static_cast<float>(s.height)};
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ads.Draw(s.width, s.height, 1.0, s.safeArea);
        ImGui::Render();
        return ads.drawn();
    }

private:
    cl::Log log_;
    ImGuiContext* context_ = nullptr;
    UiFonts fonts_;
    TextureCache textures_{"", log_};
    bool loaded_ = false;
};

bool Inside(ImVec2 lo, ImVec2 hi, ImVec2 boxLo, ImVec2 boxHi) {
    constexpr float kSlack = 0.5f;
    return lo.x >= boxLo.x - kSlack && lo.y >= boxLo.y - kSlack && hi.x <= boxHi.x + kSlack && hi.y <= boxHi.y + kSlack;
}

bool Same(ImVec2 a, ImVec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

// Each card and banner with the parts drawn on it, in drawing order (a card or a banner, then
// what is drawn on it): what is inside its box, and what lies on what.
std::vector<std::string> Faults(const std::vector<HouseAds::Drawn>& parts) {
    std::vector<std::string> out;
    std::size_t group = 0;
    std::vector<int> parent(parts.size(), -1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& p = parts[i];
        if (!Inside(p.lo, p.hi, p.boxLo, p.boxHi))
            out.push_back("'" + p.what + "' leaves its box (x " + std::to_string(int(p.lo.x)) + " to " +
                          std::to_string(int(p.hi.x)) + " in " + std::to_string(int(p.boxLo.x)) + " to " +
                          std::to_string(int(p.boxHi.x)) + ", y " + std::to_string(int(p.lo.y)) + " to " +
                          std::to_string(int(p.hi.y)) + " in " + std::to_string(int(p.boxLo.y)) + " to " +
                          std::to_string(int(p.boxHi.y)) + ")");
        if (p.kind == HouseAds::Drawn::Kind::Frame) {
            group = i;
            continue;
        }
        // Its box is the last part of its card drawn with that rect: a button, a picture, a badge.
        for (std::size_t j = i; j-- > group;)
            if (Same(parts[j].lo, p.boxLo) && Same(parts[j].hi, p.boxHi)) {
                parent[i] = static_cast<int>(j);
                break;
            }
        for (std::size_t j = group + 1; j < i; ++j) {
            bool related = false;
            for (int a = parent[i]; a >= 0 && !related; a = parent[a]) related = a == static_cast<int>(j);
            if (related) continue;
            const auto& q = parts[j];
            const float ox = std::min(p.hi.x, q.hi.x) - std::max(p.lo.x, q.lo.x);
            const float oy = std::min(p.hi.y, q.hi.y) - std::max(p.lo.y, q.lo.y);
            if (ox > 0.5f && oy > 0.5f) out.push_back("'" + p.what + "' lies on '" + q.what + "'");
        }
    }
    return out;
}

float TallestText(const std::vector<HouseAds::Drawn>& parts, const std::string& top) {
    float tallest = 0.0f;
    bool in = false;
    for (const auto& p : parts) {
        if (p.kind == HouseAds::Drawn::Kind::Frame) in = p.what == top;
        if (in && p.kind == HouseAds::Drawn::Kind::Text) tallest = std::max(tallest, p.hi.y - p.lo.y);
    }
    return tallest;
}

// The banners, the interstitial and the video card of every house ad, and of none, at every
// shape of screen and text size: every word inside its card, button or banner and on nothing
// else, every card and banner inside the safe area; a card's words grow with the text size,
// a banner's never shrink.
TEST(HouseAdsFit, EveryCardAndBannerHoldsItsWordsAtEveryTextSize) {
    AdsOnScreen screen;
    if (!screen.loaded()) GTEST_SKIP() << "no fonts for the cards";
    cl::Log log;
    log.SetEcho(nullptr);
    const std::vector<cl::HouseAd> catalogue = cl::LoadHouseAds(FindContentRoot("") / "ads" / "house_ads.json", log);
    ASSERT_FALSE(catalogue.empty());
    // And a game whose name and line fill a card's width long before 150 %.
    const cl::HouseAd wordy{"Grand Alpine Mountain Railway Adventures",
                            "Every hairpin, tunnel, viaduct and snowbound halt of the old line, season after season",
                            ""};
    std::vector<const cl::HouseAd*> offers{nullptr, &wordy};
    for (const cl::HouseAd& ad : catalogue) offers.push_back(&ad);
    for (const Screen& s : kScreens) {
        for (const cl::HouseAd* ad : offers) {
            const std::string offer = ad ? ad->game : "no house ad";
            std::map<std::string, float> plain;
            for (const float g : kTextScales) {
                const auto parts = screen.Show(s, g, ad);
                const std::string at = offer + " at " + s.name + ", text " + std::to_string(int(g * 100)) + " %";
                const auto faults = Faults(parts);
                std::string lines;
                for (const auto& f : faults) lines += "\n  " + f;
                EXPECT_TRUE(faults.empty()) << at << ":" << lines;
                for (const char* top : {"interstitial card", "video card", "banner"}) {
                    const float tallest = TallestText(parts, top);
                    ASSERT_GT(tallest, 0.0f) << top << " with no words, " << at;
                    if (g == 1.0f) {
                        plain[top] = tallest;
                        continue;
                    }
                    const bool card = std::string(top) != "banner";
                    EXPECT_GE(tallest, (card ? g : 1.0f) * plain[top] * 0.98f) << top << ", " << at;
                }
            }
        }
    }
}

}  // namespace
}  // namespace coachline
