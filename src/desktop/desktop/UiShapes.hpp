#pragma once
#include <imgui.h>

namespace coachline {

// Filled rounded rects cut for a tiled software rasteriser: the straight parts as three big
// rects, each corner as a small fan of its own, and the soft (anti-aliased) edge only along the
// corners' arcs, where it shows; straight edges need none on whole pixels.
class UiShapes {
public:
    // `corners` takes ImGui's ImDrawFlags_RoundCorners* flags; 0 rounds all four. A hard rect
    // has no soft rim on its arcs either, for one that meets another shape of nearly its colour.
    static void RoundedRect(ImDrawList& list, ImVec2 lo, ImVec2 hi, ImU32 colour, float radius, ImDrawFlags corners = 0,
                            bool soft = true);
    // The frame `inset` wide inside a rect's rounded top (corners of `radius`, soft outside),
    // open at the bottom: drawn beside an inset top part of the rect instead of under it. The
    // inset part's corners, of `radius - inset`, share the frame's centres.
    static void TopBand(ImDrawList& list, ImVec2 lo, ImVec2 hi, float radius, float inset, ImU32 colour);
    // The radius as drawn: no wider than half a side rounded at both ends, as ImGui has it.
    static float Fit(ImVec2 lo, ImVec2 hi, float radius, ImDrawFlags corners);
    // The colour one layer needs to look as `top` blended over `under` does.
    static ImU32 Over(ImU32 top, ImU32 under);
    // Segments a quarter circle of that radius needs to stay within a third of a pixel.
    static int QuarterSegments(float radius);
};

}  // namespace coachline
