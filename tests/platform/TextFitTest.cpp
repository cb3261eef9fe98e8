#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextFit.hpp"
#include "platform/ui/TextMeasure.hpp"
#include "platform/ui/TrueTypeMeasure.hpp"

namespace {

// Every character half as wide as the text is high; bold a quarter wider.
class EvenMeasure : public cl::TextMeasure {
public:
    float Width(std::string_view s, float pixels, bool bold) const override {
        return static_cast<float>(s.size()) * pixels * (bold ? 0.625f : 0.5f);
    }
};

TEST(TextFit, WrapsAtSpacesAndNewlinesKeepingWordsWhole) {
    const EvenMeasure m;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Rate us", 100.0f, {"Rate us"}},
        {"Rate us", 30.0f, {"Rate", "us"}},
        {"Watch video\nfree pass", 200.0f, {"Watch video", "free pass"}},
        {"Unbreakable", 20.0f, {"Unbreakable"}},
        {"", 50.0f, {""}},
    };
    for (const Case& c : cases) {
        const auto lines = cl::TextFit::Lines(c.text, 10.0f, false, c.width, m);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(std::string(lines[i]), c.lines[i]) << c.text;
    }
}

// A label is drawn at its own size when it fits, smaller when it must, and never clipped: when
// even its floor does not fit, Fit says so with 0.
TEST(TextFit, ShrinksToTheLargestSizeThatFits) {
    const EvenMeasure m;
    struct Case {
        const char* text;
        float pixels;
        cl::Vec2 box;
        float fitted;  // 0: does not fit at 10 px
    };
    const Case cases[] = {
        {"Play", 20.0f, {100.0f, 30.0f}, 20.0f},        // 40 px wide: fits as it is
        {"Settings", 30.0f, {100.0f, 40.0f}, 25.1f},    // one word of 8 in 100 px
        {"More games", 26.0f, {100.0f, 56.0f}, 25.2f},  // two lines, as tall as the box allows
        {"Rate us now", 26.0f, {130.0f, 56.0f}, 23.7f}, // one line at 23.7 beats two at 25.2
        {"Coachline", 60.0f, {20.0f, 64.0f}, 0.0f},     // 9 characters cannot go into 20 px even at 10
        {"a b c d e f", 20.0f, {20.0f, 30.0f}, 0.0f},   // three lines of two never fit 30 px at 10
    };
    for (const Case& c : cases) {
        const float got = cl::TextFit::Fit(c.text, c.pixels, 10.0f, false, c.box, m);
        EXPECT_NEAR(got, c.fitted, 0.3f) << c.text;
        if (got > 0.0f) {
            EXPECT_TRUE(cl::TextFit::Fits(c.text, got, false, c.box, m)) << c.text;
        }
    }
}

TEST(TextFit, TheFloorIsHalfTheSizeButNotBelowTwelveCanvasPixels) {
    EXPECT_FLOAT_EQ(cl::TextFit::Smallest(40, 1.0f), 20.0f);
    EXPECT_FLOAT_EQ(cl::TextFit::Smallest(20, 1.5f), 18.0f);
    EXPECT_FLOAT_EQ(cl::TextFit::Smallest(10, 1.0f), 10.0f);
}

// The game's font measures as the UI sets it: wider text, bold wider still, growing with the size.
TEST(TextFit, TheGameFontMeasuresGlyphAdvances) {
    std::string error;
    auto fonts = cl::TrueTypeMeasure::Load(cl::TrueTypeMeasure::RegularFile(), cl::TrueTypeMeasure::BoldFile(), error);
    ASSERT_TRUE(fonts) << error;
    const float play = fonts->Width("Play", 20.0f, false);
    EXPECT_GT(play, 30.0f);
    EXPECT_LT(play, 60.0f);
    EXPECT_NEAR(fonts->Width("Play", 40.0f, false), 2.0f * play, 0.01f);
    EXPECT_GT(fonts->Width("Play", 20.0f, true), play);
    EXPECT_GT(fonts->Width("Play!", 20.0f, false), play);
    EXPECT_FLOAT_EQ(fonts->Width("", 20.0f, false), 0.0f);
    // A broken byte measures as one character, not as nothing and not as a crash.
    EXPECT_GT(fonts->Width("\xff", 20.0f, false), 0.0f);
}

TEST(TextFit, AMissingFontFileIsNamed) {
    std::string error;
    EXPECT_FALSE(cl::TrueTypeMeasure::Load("/nonexistent/font.ttf", cl::TrueTypeMeasure::BoldFile(), error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

}  // namespace
