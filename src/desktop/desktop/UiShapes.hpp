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
    // A rounded rect (corners of `radius`, already fitted) in two colours, `top` from `inset`
    // inside its edge down to `split`, `face` around and below it: the parts side by side, each
    // pixel drawn once; the top part's corners, of `radius - inset`, share the face's centres.
    // False, drawing nothing, when the parts cannot keep those corners.
    static bool InsetTop(ImDrawList& list, ImVec2 lo, ImVec2 hi, float radius, float inset, float split, ImU32 face,
                         ImU32 top);
    // The radius as drawn: no wider than half a side rounded at both ends, as ImGui has it.
    static float Fit(ImVec2 lo, ImVec2 hi, float radius, ImDrawFlags corners);
    // The colour one layer needs to look as `top` blended over `under` does.
    static ImU32 Over(ImU32 top, ImU32 under);
    // Segments a quarter circle of that radius needs to stay within a third of a pixel.
    static int QuarterSegments(float radius);
};

}  // namespace coachline
