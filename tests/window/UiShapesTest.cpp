/*
 * Checks drawn shapes by counting on the CPU how many triangles land on each pixel, and checks
 * colour mixing by arithmetic. For each case the fixture's draw list is reset, UiShapes appends
 * its triangles, and Coverage samples them on a 300 by 340 grid that holds all the test rects.
 * Inside() then picks the pixels that must be covered, leaving out a one-pixel band along the
 * edge.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <vector>

#include "desktop/UiShapes.hpp"

namespace coachline {
namespace {

// How many of a draw list's triangles cover each pixel's centre: a pixel covered twice is
// blended twice and shows darker or lighter than its neighbours; one covered never is a hole.
struct Coverage {
    int width, height;
    std::vector<int> count;

    Coverage(const ImDrawList& list, int w, int h) : width(w), height(h), count(static_cast<std::size_t>(w * h), 0) {
        // Indices are used as they stand, without a draw command's vertex offset, which suits
        // lists as small as these.
        for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
            const ImVec2 a = list.VtxBuffer[list.IdxBuffer[i]].pos;
            const ImVec2 b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos;
            const ImVec2 c = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
            // Twice the signed area; the sign tells which way round the corners run.
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::abs(area) < 1e-6f) continue;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Just off the centre, so no sample falls on an edge two triangles share.
                    const ImVec2 p{x + 0.5f + 1.3e-3f, y + 0.5f + 2.7e-3f};
                    // Multiplying by the area makes the result positive inside for either winding:
                    // with the corners (0,0), (4,0), (0,4) the area is 16, and swapping two of
                    // them flips both signs.
                    const auto side = [&](ImVec2 u, ImVec2 v) {
                        return ((v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x)) * area;
                    };
                    if (side(a, b) > 0 && side(b, c) > 0 && side(c, a) > 0) ++count[static_cast<std::size_t>(y * w + x)];
                }
        }
    }
    int At(int x, int y) const { return count[static_cast<std::size_t>(y * width + x)]; }
    // Gives 0 when nothing was drawn, so expecting exactly 1 rules out an empty list as well as an
    // overlap.
    int Most() const {
        int most = 0;
        for (int c : count) most = std::max(most, c);
        return most;
    }
};

// Inside the rounded rect lo..hi (corners of `r`) by more than `margin` pixels.
bool Inside(ImVec2 lo, ImVec2 hi, float r, float margin, float x, float y) {
    if (x < lo.x + margin || x > hi.x - margin || y < lo.y + margin || y > hi.y - margin) return false;
    // The nearest point of the inner rect spanned by the corner centres. For the first case with a
    // margin of 1, (40.5, 42.5) is 13.4 from the centre (50, 52), under 15, so inside; (36.5,
    // 38.5) is 19.1 away, so outside. The radius must come from Fit(): with the raw 16 on the 20
    // by 12 rect, clamp would get a lower bound above its upper one, which is undefined.
    const float cx = std::clamp(x, lo.x + r, hi.x - r), cy = std::clamp(y, lo.y + r, hi.y - r);
    return std::hypot(x - cx, y - cy) < r - margin;
}

struct UiShapesTest : ::testing::Test {
    ImGuiContext* context = nullptr;
    ImDrawList* list = nullptr;
    void SetUp() override {
        context = ImGui::CreateContext();
        list = new ImDrawList(ImGui::GetDrawListSharedData());
        list->_ResetForNewFrame();
        list->PushClipRectFullScreen();
    }
    void TearDown() override {
        // The list points into the context's shared data, so it goes first.
        delete list;
        ImGui::DestroyContext(context);
    }
};

struct Case {
    float x0, y0, x1, y1, radius;
    ImVec2 lo() const { return {x0, y0}; }
    ImVec2 hi() const { return {x1, y1}; }
};
// Buttons at 1280 x 720 and, scaled by 768 / 720, on fractional pixels.
constexpr Case kCases[] = {
    {34, 36, 254, 116, 16.0f},
    {229, 244, 287, 300, 12.3f},
    {26.7f, 121.3f, 146.1f, 189.6f, 15.0f},
    {10, 10, 30, 22, 16.0f},  // the radius larger than the rect allows
};

TEST_F(UiShapesTest, ARoundedRectCoversItsInsideOnceAndNothingTwice) {
    for (const Case& c : kCases) {
        // Drops the previous case's vertices along with the clip stack, which is why the
        // full-screen clip is pushed again.
        list->_ResetForNewFrame();
        list->PushClipRectFullScreen();
        UiShapes::RoundedRect(*list, c.lo(), c.hi(), IM_COL32(70, 70, 80, 235), c.radius);
        const Coverage cover(*list, 300, 340);
        const float r = UiShapes::Fit(c.lo(), c.hi(), c.radius, ImDrawFlags_RoundCornersAll);
        EXPECT_EQ(cover.Most(), 1) << "rect at " << c.x0 << ", " << c.y0;
        for (int y = 0; y < cover.height; ++y)
            for (int x = 0; x < cover.width; ++x)
                if (Inside(c.lo(), c.hi(), r, 1.0f, x + 0.5f, y + 0.5f)) {
                    ASSERT_EQ(cover.At(x, y), 1) << "hole at " << x << ", " << y;
                }
    }
}

TEST_F(UiShapesTest, AnInsetTopAndTheFaceAroundItCoverTheRectOnceOrNotAtAll) {
    // Counts the rects that were split; without it, an InsetTop() that refused them all would
    // pass.
    int split = 0;
    for (const Case& c : kCases) {
        const float r = UiShapes::Fit(c.lo(), c.hi(), c.radius, ImDrawFlags_RoundCornersAll);
        list->_ResetForNewFrame();
        list->PushClipRectFullScreen();
        if (!UiShapes::InsetTop(*list, c.lo(), c.hi(), r, 2.0f, c.y0 + (c.y1 - c.y0) * 0.45f, IM_COL32_WHITE,
                                IM_COL32_BLACK)) {
            // A refusal must leave the list untouched, so that no half-drawn shape remains.
            EXPECT_EQ(list->VtxBuffer.Size, 0);
            continue;
        }
        ++split;
        const Coverage cover(*list, 300, 340);
        EXPECT_EQ(cover.Most(), 1) << "rect at " << c.x0 << ", " << c.y0;
        for (int y = 0; y < cover.height; ++y)
            for (int x = 0; x < cover.width; ++x)
                if (Inside(c.lo(), c.hi(), r, 1.0f, x + 0.5f, y + 0.5f)) {
                    ASSERT_EQ(cover.At(x, y), 1) << "hole at " << x << ", " << y;
                }
    }
    EXPECT_EQ(split, 3);  // the small rect's corners would not fit a top part
}

// One layer of Over(top, under) over a background shows what under, then top, blended over it show.
TEST(UiShapesOver, OneLayerLooksAsTheTwoBlended) {
    struct Blend {
        ImU32 top, under;
    };
    constexpr Blend kBlends[] = {
        {IM_COL32(255, 255, 255, 26), IM_COL32(70, 70, 80, 235)},
        {IM_COL32(255, 255, 255, 26), IM_COL32(214, 120, 30, 255)},
        {IM_COL32(0, 0, 0, 58), IM_COL32(40, 140, 70, 120)},
        {IM_COL32(255, 255, 255, 0), IM_COL32(30, 60, 110, 230)},
        {IM_COL32(200, 10, 10, 255), IM_COL32(30, 60, 110, 230)},
    };
    const auto channel = [](ImU32 c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    const auto over = [&](ImU32 c, float background, int shift) {
        const float a = channel(c, IM_COL32_A_SHIFT);
        return channel(c, shift) * a + background * (1 - a);
    };
    for (const Blend& b : kBlends)
        for (float background : {0.0f, 0.5f, 1.0f})
            for (int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT}) {
                // The reference result: under goes on the background first, then top. For the
                // first pair on black, red becomes 0.253 and then 0.329.
                const float twice = over(b.top, over(b.under, background, shift), shift);
                const float once = over(UiShapes::Over(b.top, b.under), background, shift);
                // Over() returns 8-bit channels, so its rounding of colour and alpha needs a
                // tolerance of one and a half steps.
                EXPECT_NEAR(once, twice, 1.5f / 255.0f) << std::hex << b.top << " over " << b.under;
            }
}

}  // namespace
}  // namespace coachline
