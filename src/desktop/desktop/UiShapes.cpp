/*
 * Builds filled rounded shapes directly in an ImGui draw list, writing the corner vertices and
 * indices by hand. RoundedRect settles the radius it can draw, lays plain rects for the straight
 * parts and puts a quarter disc at each rounded corner. InsetTop combines such rects with quarter
 * rings to make a framed, two-coloured shape. Nothing is kept between calls. Each primitive
 * reserves its exact index and vertex counts before writing, so a change to what a loop writes
 * needs the same change in its reserve.
 */
#include "desktop/UiShapes.hpp"

#include <algorithm>
#include <cmath>

namespace coachline {

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kMaxError = 0.3f;  // pixels, as ImGui's own circles

// An empty or inverted rect draws nothing, so callers can pass strips that have shrunk to no size.
void Rect(ImDrawList& list, float x0, float y0, float x1, float y1, ImU32 colour) {
    if (x1 <= x0 || y1 <= y0) return;
    list.PrimReserve(6, 4);
    list.PrimRect({x0, y0}, {x1, y1}, colour);
}

// A quarter disc about `centre` from `start` (radians, y down), with a soft rim `rim` pixels
// either side of its arc (none: a hard edge).
void Corner(ImDrawList& list, ImVec2 centre, float radius, float start, int segments, ImU32 colour, float rim) {
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const float inner = std::max(0.0f, radius - rim);
    const int points = segments + 1;
    const int perPoint = rim > 0.0f ? 2 : 1;
    // With a rim, a segment takes 9 indices (3 for the fan, 6 for the fading quad) and a point
    // takes 2 vertices, so 4 segments need 36 indices and 11 vertices.
    list.PrimReserve(segments * (rim > 0.0f ? 9 : 3), 1 + points * perPoint);
    // Read after PrimReserve, which may open a new vertex offset and restart the index count.
    const auto hub = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(centre, uv, colour);
    for (int i = 0; i < points; ++i) {
        const float a = start + kHalfPi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        list.PrimWriteVtx({centre.x + c * inner, centre.y + s * inner}, uv, colour);
        if (rim > 0.0f)
            list.PrimWriteVtx({centre.x + c * (radius + rim), centre.y + s * (radius + rim)}, uv,
                              colour & ~IM_COL32_A_MASK);
    }
    for (int i = 0; i < segments; ++i) {
        // Inner and outer points alternate after the hub, so neighbours on one arc are perPoint
        // apart.
        const auto in0 = static_cast<ImDrawIdx>(hub + 1 + i * perPoint);
        const auto in1 = static_cast<ImDrawIdx>(in0 + perPoint);
        list.PrimWriteIdx(hub);
        list.PrimWriteIdx(in0);
        list.PrimWriteIdx(in1);
        if (rim <= 0.0f) continue;
        const auto out0 = static_cast<ImDrawIdx>(in0 + 1);
        const auto out1 = static_cast<ImDrawIdx>(in1 + 1);
        list.PrimWriteIdx(in0);
        list.PrimWriteIdx(out0);
        list.PrimWriteIdx(out1);
        list.PrimWriteIdx(in0);
        list.PrimWriteIdx(out1);
        list.PrimWriteIdx(in1);
    }
}

// A quarter ring about `centre` from `start`, between a hard inner arc and a soft outer one.
void Sector(ImDrawList& list, ImVec2 centre, float inner, float radius, float start, int segments, ImU32 colour) {
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const ImU32 clear = colour & ~IM_COL32_A_MASK;
    // Solid from the inner arc to half a pixel inside the radius, then fading to clear half a
    // pixel outside it.
    const float reach[3] = {inner, radius - 0.5f, radius + 0.5f};
    const int points = segments + 1;
    list.PrimReserve(segments * 12, points * 3);
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (int i = 0; i < points; ++i) {
        const float a = start + kHalfPi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        for (int k = 0; k < 3; ++k)
            list.PrimWriteVtx({centre.x + c * reach[k], centre.y + s * reach[k]}, uv, k == 2 ? clear : colour);
    }
    for (int i = 0; i < segments; ++i)
        for (int k = 0; k < 2; ++k) {
            const auto a0 = static_cast<ImDrawIdx>(base + i * 3 + k), b0 = static_cast<ImDrawIdx>(a0 + 1);
            const auto a1 = static_cast<ImDrawIdx>(a0 + 3), b1 = static_cast<ImDrawIdx>(a0 + 4);
            list.PrimWriteIdx(a0);
            list.PrimWriteIdx(b0);
            list.PrimWriteIdx(b1);
            list.PrimWriteIdx(a0);
            list.PrimWriteIdx(b1);
            list.PrimWriteIdx(a1);
        }
}

}  // namespace

int UiShapes::QuarterSegments(float radius) {
    // Below this size the acos argument turns negative and then leaves its domain, and a zero
    // radius would divide by zero.
    if (radius <= kMaxError) return 1;
    // For radius 10, acos(0.97) is about 0.246, which gives 13 segments for the circle and 4 for
    // the quarter.
    const float circle = std::ceil(3.14159265f / std::acos(1.0f - kMaxError / radius));
    return std::clamp(static_cast<int>(std::ceil(circle / 4.0f)), 2, 32);
}

float UiShapes::Fit(ImVec2 lo, ImVec2 hi, float radius, ImDrawFlags corners) {
    if ((corners & ImDrawFlags_RoundCornersMask_) == 0) corners |= ImDrawFlags_RoundCornersAll;
    const bool tl = (corners & ImDrawFlags_RoundCornersTopLeft) != 0;
    const bool tr = (corners & ImDrawFlags_RoundCornersTopRight) != 0;
    const bool bl = (corners & ImDrawFlags_RoundCornersBottomLeft) != 0;
    const bool br = (corners & ImDrawFlags_RoundCornersBottomRight) != 0;
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    // A side rounded at both ends gives each corner half its length, less one pixel. A 40 by 20
    // rect with radius 16 and all corners rounded keeps 16 by its width, then drops to 9 by its
    // height. Very small rects give a negative result, which RoundedRect draws as a plain rect.
    float r = std::min(radius, w * ((tl && tr) || (bl && br) ? 0.5f : 1.0f) - 1.0f);
    r = std::min(r, h * ((tl && bl) || (tr && br) ? 0.5f : 1.0f) - 1.0f);
    return r;
}

ImU32 UiShapes::Over(ImU32 top, ImU32 under) {
    const auto ch = [](ImU32 c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    const float ta = ch(top, IM_COL32_A_SHIFT), ua = ch(under, IM_COL32_A_SHIFT);
    // What shows of the background through both, and the colour of the rest.
    const float a = 1.0f - (1.0f - ta) * (1.0f - ua);
    // Both layers are clear, and the mix below would divide by zero.
    if (a <= 0.0f) return 0;
    // Each channel is weighted by what its layer contributes, then divided by the joint alpha,
    // because ImGui colours are not premultiplied. Two layers of alpha 128 give a joint alpha of
    // 192.
    const auto mix = [&](int shift) {
        const float v = (ta * ch(top, shift) + (1.0f - ta) * ua * ch(under, shift)) / a;
        return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(mix(IM_COL32_R_SHIFT), mix(IM_COL32_G_SHIFT), mix(IM_COL32_B_SHIFT),
                    static_cast<ImU32>(std::lround(a * 255.0f)));
}

void UiShapes::RoundedRect(ImDrawList& list, ImVec2 lo, ImVec2 hi, ImU32 colour, float radius, ImDrawFlags corners,
                           bool soft) {
    if ((colour & IM_COL32_A_MASK) == 0 || hi.x <= lo.x || hi.y <= lo.y) return;
    if ((corners & ImDrawFlags_RoundCornersMask_) == 0) corners |= ImDrawFlags_RoundCornersAll;
    const bool tl = (corners & ImDrawFlags_RoundCornersTopLeft) != 0;
    const bool tr = (corners & ImDrawFlags_RoundCornersTopRight) != 0;
    const bool bl = (corners & ImDrawFlags_RoundCornersBottomLeft) != 0;
    const bool br = (corners & ImDrawFlags_RoundCornersBottomRight) != 0;
    const float r = Fit(lo, hi, radius, corners);
    if (r < 0.5f) {
        Rect(list, lo.x, lo.y, hi.x, hi.y, colour);
        return;
    }
    // The centre column runs the full height. The side strips stop short by r only at rounded
    // corners, leaving the squares that the quarter discs fill.
    const float x0 = lo.x + r, x1 = hi.x - r;
    Rect(list, x0, lo.y, x1, hi.y, colour);
    Rect(list, lo.x, lo.y + (tl ? r : 0.0f), x0, hi.y - (bl ? r : 0.0f), colour);
    Rect(list, x1, lo.y + (tr ? r : 0.0f), hi.x, hi.y - (br ? r : 0.0f), colour);
    const int n = QuarterSegments(r);
    const float rim = soft ? 0.5f : 0.0f;
    // Angles grow clockwise on screen because y points down: 0 starts the bottom right quarter,
    // then come bottom left, top left and top right.
    if (tl) Corner(list, {x0, lo.y + r}, r, 2.0f * kHalfPi, n, colour, rim);
    if (tr) Corner(list, {x1, lo.y + r}, r, 3.0f * kHalfPi, n, colour, rim);
    if (br) Corner(list, {x1, hi.y - r}, r, 0.0f, n, colour, rim);
    if (bl) Corner(list, {x0, hi.y - r}, r, kHalfPi, n, colour, rim);
}

bool UiShapes::InsetTop(ImDrawList& list, ImVec2 lo, ImVec2 hi, float radius, float inset, float split, ImU32 face,
                        ImU32 top) {
    const float r = radius;
    const float inner = r - inset;
    // These margins are the ones Fit takes off, so the RoundedRect calls below keep r and inner
    // unchanged and their corners stay on the rings' centres. With radius 8 and inset 1, both
    // parts must be at least 9 high and the whole 18 wide.
    const bool fits = inner >= 1.0f && split - lo.y >= r + 1.0f && hi.y - split >= r + 1.0f &&
                      hi.x - lo.x >= 2.0f * r + 2.0f;
    if (!fits) return false;
    RoundedRect(list, {lo.x, split}, hi, face, r, ImDrawFlags_RoundCornersBottom);
    // The frame around the top part: its sides, its top edge and its two corners.
    Rect(list, lo.x, lo.y + r, lo.x + inset, split, face);
    Rect(list, hi.x - inset, lo.y + r, hi.x, split, face);
    Rect(list, lo.x + r, lo.y, hi.x - r, lo.y + inset, face);
    // Counted from the inner radius, as RoundedRect does for the top part, so the ring's hard
    // inner arc and the top's hard corner share the same points and leave no gap.
    const int n = QuarterSegments(inner);
    Sector(list, {lo.x + r, lo.y + r}, inner, r, 2.0f * kHalfPi, n, face);
    Sector(list, {hi.x - r, lo.y + r}, inner, r, 3.0f * kHalfPi, n, face);
    RoundedRect(list, {lo.x + inset, lo.y + inset}, {hi.x - inset, split}, top, inner, ImDrawFlags_RoundCornersTop,
                false);
    return true;
}

}  // namespace coachline
