#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/HouseAds.hpp"
#include "desktop/MouseButtonQueue.hpp"
#include "desktop/TextureCache.hpp"
#include "desktop/UiFonts.hpp"
#include "platform/Log.hpp"
#include "platform/ads/AdNetworks.hpp"

namespace coachline {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
// The interstitial card's Close button at 1280 x 720: centred, 22 px above the card's foot.
const ImVec2 kClose{640.0f, 563.0f};

// An interstitial card on screen, drawn by ImGui without a window: what the desktop shows after
// the level's loading sequence.
struct HouseAdsClick : ::testing::Test {
    cl::Log log;
    cl::LocalAdNetwork network{log};
    ImGuiContext* context = nullptr;
    UiFonts fonts;
    TextureCache textures{"", log};  // no house ads here, so no picture asks it for a GL texture
    cl::DisplayOptions display;
    std::unique_ptr<HouseAds> ads;
    MouseButtonQueue queue;
    double t = 0.0;

    void SetUp() override {
        log.SetEcho(nullptr);
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        std::string error;
        if (!fonts.Load(error)) GTEST_SKIP() << "no fonts for the cards: " << error;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ads = std::make_unique<HouseAds>(network, fonts, textures, display, true);
        const cl::AdHandle card = network.CreateInterstitial("house");
        network.LoadInterstitial(card, {});
        network.Tick(0.0);
        network.ShowInterstitial(card);
        io.MousePos = kClose;
        Frame();
        ASSERT_TRUE(ads->cardShown());
    }
    void TearDown() override {
        ads.reset();
        if (context) ImGui::DestroyContext(context);
    }
    void Frame() {
        ImGuiIO& io = ImGui::GetIO();
        queue.Apply(io.MouseDown);
        io.DeltaTime = 1.0f / 60.0f;
        t += io.DeltaTime;
        ImGui::NewFrame();
        ads->Draw(kWidth, kHeight, t);
        ImGui::Render();
    }
};

TEST_F(HouseAdsClick, AClickQuickerThanAFrameClosesTheCard) {
    queue.Push(0, true);
    queue.Push(0, false);
    Frame();
    EXPECT_TRUE(ImGui::GetIO().MouseDown[0]) << "the frame sees the button down";
    Frame();
    EXPECT_FALSE(ImGui::GetIO().MouseDown[0]);
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(ads->cardShown());
}

// The fault the queue mends: ImGui reads where the button stands when a frame begins.
TEST_F(HouseAdsClick, WithoutTheQueueTheSameClickIsLost) {
    ImGuiIO& io = ImGui::GetIO();
    io.MouseDown[0] = true;
    io.MouseDown[0] = false;
    Frame();
    Frame();
    EXPECT_TRUE(ads->cardShown());
}

TEST_F(HouseAdsClick, KeysAndPadButtonsAnswerTheCards) {
    ASSERT_TRUE(ads->Answer(true, t)) << "Return closes the interstitial";
    EXPECT_FALSE(ads->cardShown());
    EXPECT_FALSE(ads->Answer(true, t)) << "no card: the game has the key";

    std::vector<int> results;
    const auto video = [&] {
        ads->ShowVideo(cl::AdShowRequest{}, [&results](int r) { results.push_back(r); });
        Frame();  // the card starts its clock when first drawn
    };
    video();
    // Answer() returns true because the card takes the key, though one second in it changes
    // nothing. The false that follows skips the video and reports 1.
    EXPECT_TRUE(ads->Answer(true, t + 1.0));
    EXPECT_TRUE(ads->cardShown()) << "a video not yet watched does not finish";
    EXPECT_TRUE(ads->Answer(false, t + 1.0));
    video();
    EXPECT_TRUE(ads->Answer(true, t + 6.5));
    EXPECT_EQ(results, (std::vector<int>{1, 2})) << "skipped, then finished";
    EXPECT_FALSE(ads->cardShown());
}

TEST(MouseButtonQueue, HandsOnOneChangeOfEachButtonPerFrame) {
    MouseButtonQueue q;
    bool down[MouseButtonQueue::kButtons] = {};
    q.Push(0, true);
    q.Push(1, true);
    q.Push(0, false);
    q.Push(0, true);
    q.Push(7, true);  // no such button: dropped
    // The first call passes on both presses but holds back button 0's release, its second change;
    // the next two calls deliver that release and the press after it.
    q.Apply(down);
    EXPECT_TRUE(down[0]);
    EXPECT_TRUE(down[1]);
    q.Apply(down);
    EXPECT_FALSE(down[0]);
    q.Apply(down);
    EXPECT_TRUE(down[0]);
    EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace coachline
