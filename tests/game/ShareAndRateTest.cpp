#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "menu/ShareAndRate.hpp"
#include "platform/Engine.hpp"
#include "platform/services/ShareSheet.hpp"
#include "platform/services/UrlOpener.hpp"
#include "state/RegisterGame.hpp"

namespace {

using coachline::ShareAndRate;

struct ShareAndRateTest : ::testing::Test {
    cl::Log log;
    cl::Engine engine;
    std::shared_ptr<cl::RecordingShareSheet> sheet = std::make_shared<cl::RecordingShareSheet>();
    std::shared_ptr<cl::RecordingUrlOpener> urls = std::make_shared<cl::RecordingUrlOpener>();
    std::filesystem::path content;

    void SetUp() override {
        coachline::RegisterAllTypes();
        log.SetEcho(nullptr);
        engine.SetLog(&log);
        engine.Provide<cl::ShareSheet>(sheet);
        engine.Provide<cl::UrlOpener>(urls);
        // The random suffix makes it unlikely that two runs use the same folder, which TearDown
        // deletes whole.
        content = std::filesystem::temp_directory_path() / ("coachline-share-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(content / "config");
        engine.assets().contentRoot = content;
    }
    void TearDown() override { std::filesystem::remove_all(content); }
    void Links(const std::string& json) { std::ofstream(content / "config" / "links.json") << json; }
    // Call Links first: the tests read body as soon as this returns, before a frame has run, so
    // the store address is already taken while the component is added.
    ShareAndRate& Make() { return *engine.CreateObject("Share")->AddComponent<ShareAndRate>(); }
};

TEST_F(ShareAndRateTest, SharesTheStorePageAtTheEndOfTheFrameThroughTheChooser) {
    Links(R"({"store": "https://example.com/game", "rating": "https://example.com/rate"})");
    ShareAndRate& share = Make();
    EXPECT_EQ(share.subject, "Subject text");
    EXPECT_EQ(share.body, "https://example.com/game");
    share.OnAndroidTextSharingClick();
    // The click alone sends nothing; the share reaches the sheet during the next frame.
    EXPECT_TRUE(sheet->shared().empty());
    engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(sheet->shared().size(), 1u);
    EXPECT_EQ(sheet->shared()[0].text, "https://example.com/game");
    EXPECT_EQ(sheet->shared()[0].chooserTitle, "Share Via");
}

TEST_F(ShareAndRateTest, OtherPlatformsButtonDoesNothingAndRatingOpensTheConfiguredPage) {
    Links(R"({"store": "https://example.com/game", "rating": "https://example.com/rate"})");
    ShareAndRate& share = Make();
    share.OniOSTextSharingClick();
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(sheet->shared().empty());
    share.RateUs();
    EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://example.com/rate"});
}

TEST_F(ShareAndRateTest, MissingAddressesAreLoggedAndOpenNothing) {
    Links(R"({"policy": "https://example.com/privacy"})");
    ShareAndRate& share = Make();
    EXPECT_EQ(share.body, "");
    share.RateUs();
    EXPECT_TRUE(urls->opened().empty());
    EXPECT_TRUE(log.Contains("no web address for \"rating\""));
    // No share was clicked in this test, so the store address is looked up, and its absence
    // logged, without a click.
    EXPECT_TRUE(log.Contains("no web address for \"store\""));
}

}  // namespace
