#pragma once
#include <imgui.h>

namespace coachline {

// Filled rounded rects cut for a tiled software rasteriser: the straight parts as three big
// rects, each corner as a small fan of its own, and the soft (anti-aliased) edge only along the
// corners' arcs, where it shows; straight edges need none on whole pixels.
class UiShapes {
public:
    // `corners` takes ImGui's ImDrawFlags_RoundCorners* flags; 0 rounds all four.
    static void RoundedRect(ImDrawList& list, ImVec2 lo, ImVec2 hi, ImU32 colour, float radius, ImDrawFlags corners = 0);
    // Segments a quarter circle of that radius needs to stay within a third of a pixel.
    static int QuarterSegments(float radius);
};

}  // namespace coachline
