#pragma once
#include <string>
#include <string_view>

namespace coachline {

// Which parts of a frame are drawn. All are by default; COACHLINE_RENDER_OFF (a comma list
// of the names below) leaves some out, so a measurement can show what each one costs.
struct RenderPasses {
    bool shadows = true;   // "shadows": the sun's depth map
    bool surfaces = true;  // "surfaces": the procedural surface shading (off: plain lit colour)
    bool sky = true;       // "sky": the procedural sky (off: the clear colour)
    bool insets = true;    // "insets": cameras drawn into a part of the screen, such as the mini-map
    bool scene = true;     // "scene": every camera
    bool ui = true;        // "ui": the game's UI and the overlays

    // False with `error` naming the first unknown name; an empty list keeps everything.
    static bool Parse(std::string_view list, RenderPasses& out, std::string& error);
};

}  // namespace coachline
