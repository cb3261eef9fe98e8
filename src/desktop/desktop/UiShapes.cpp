#include "desktop/UiShapes.hpp"

#include <algorithm>
#include <cmath>

namespace coachline {

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kMaxError = 0.3f;  // pixels, as ImGui's own circles

void Rect(ImDrawList& list, float x0, float y0, float x1, float y1, ImU32 colour) {
    if (x1 <= x0 || y1 <= y0) return;
    list.PrimReserve(6, 4);
    list.PrimRect({x0, y0}, {x1, y1}, colour);
}

// A quarter disc about `centre` from `start` (radians, y down) with a one-pixel soft rim.
void Corner(ImDrawList& list, ImVec2 centre, float radius, float start, int segments, ImU32 colour) {
    const ImU32 clear = colour & ~IM_COL32_A_MASK;
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const float inner = std::max(0.0f, radius - 0.5f);
    const float outer = radius + 0.5f;
    const int points = segments + 1;
    // The hub, then for each point on the arc its inner and outer rim.
    list.PrimReserve(segments * 3 + segments * 6, 1 + points * 2);
    const auto hub = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(centre, uv, colour);
    for (int i = 0; i < points; ++i) {
        const float a = start + kHalfPi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        list.PrimWriteVtx({centre.x + c * inner, centre.y + s * inner}, uv, colour);
        list.PrimWriteVtx({centre.x + c * outer, centre.y + s * outer}, uv, clear);
    }
    for (int i = 0; i < segments; ++i) {
        const auto in0 = static_cast<ImDrawIdx>(hub + 1 + i * 2);
        const auto out0 = static_cast<ImDrawIdx>(in0 + 1);
        const auto in1 = static_cast<ImDrawIdx>(in0 + 2);
        const auto out1 = static_cast<ImDrawIdx>(in0 + 3);
        list.PrimWriteIdx(hub);
        list.PrimWriteIdx(in0);
        list.PrimWriteIdx(in1);
        list.PrimWriteIdx(in0);
        list.PrimWriteIdx(out0);
        list.PrimWriteIdx(out1);
        list.PrimWriteIdx(in0);
        list.PrimWriteIdx(out1);
        list.PrimWriteIdx(in1);
    }
}

}  // namespace

int UiShapes::QuarterSegments(float radius) {
    if (radius <= kMaxError) return 1;
    const float circle = std::ceil(3.14159265f / std::acos(1.0f - kMaxError / radius));
    return std::clamp(static_cast<int>(std::ceil(circle / 4.0f)), 2, 32);
}

void UiShapes::RoundedRect(ImDrawList& list, ImVec2 lo, ImVec2 hi, ImU32 colour, float radius, ImDrawFlags corners) {
    if ((colour & IM_COL32_A_MASK) == 0 || hi.x <= lo.x || hi.y <= lo.y) return;
    if ((corners & ImDrawFlags_RoundCornersMask_) == 0) corners |= ImDrawFlags_RoundCornersAll;
    const bool tl = (corners & ImDrawFlags_RoundCornersTopLeft) != 0;
    const bool tr = (corners & ImDrawFlags_RoundCornersTopRight) != 0;
    const bool bl = (corners & ImDrawFlags_RoundCornersBottomLeft) != 0;
    const bool br = (corners & ImDrawFlags_RoundCornersBottomRight) != 0;
    // As ImGui does: no wider than half a side that is rounded at both ends.
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    float r = radius;
    r = std::min(r, w * ((tl && tr) || (bl && br) ? 0.5f : 1.0f) - 1.0f);
    r = std::min(r, h * ((tl && bl) || (tr && br) ? 0.5f : 1.0f) - 1.0f);
    if (r < 0.5f) {
        Rect(list, lo.x, lo.y, hi.x, hi.y, colour);
        return;
    }
    const float x0 = lo.x + r, x1 = hi.x - r;
    Rect(list, x0, lo.y, x1, hi.y, colour);
    Rect(list, lo.x, lo.y + (tl ? r : 0.0f), x0, hi.y - (bl ? r : 0.0f), colour);
    Rect(list, x1, lo.y + (tr ? r : 0.0f), hi.x, hi.y - (br ? r : 0.0f), colour);
    const int n = QuarterSegments(r);
    if (tl) Corner(list, {x0, lo.y + r}, r, 2.0f * kHalfPi, n, colour);
    if (tr) Corner(list, {x1, lo.y + r}, r, 3.0f * kHalfPi, n, colour);
    if (br) Corner(list, {x1, hi.y - r}, r, 0.0f, n, colour);
    if (bl) Corner(list, {x0, hi.y - r}, r, kHalfPi, n, colour);
}

}  // namespace coachline
