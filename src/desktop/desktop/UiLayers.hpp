#pragma once
#include <imgui.h>

#include <vector>

namespace coachline {

// Sorts one draw list's UI into layers of two channels, shapes under textured things (text and
// pictures), so a frame costs a few draws: shapes with the colour-only program, the rest with
// the texture program. A shape that would cover text or a picture already in the layer starts
// a new layer, so what is drawn over what never changes.
class UiLayers {
public:
    void Begin(ImDrawList& list, ImTextureID plain);
    // Shapes inside lo..hi follow, drawn with the plain texture, until ShapesDone.
    void Shapes(const ImVec2& lo, const ImVec2& hi);
    void ShapesDone();
    // Textured drawing follows, with whatever texture is current, until TexturedDone.
    void Textured();
    void TexturedDone();
    void End();

private:
    void NewLayer();

    ImDrawList* list_ = nullptr;
    ImTextureID plain_ = nullptr;
    ImDrawListSplitter splitter_;
    std::vector<ImVec4> covered_;  // bounds of the textured things in this layer
    int texturedFrom_ = 0;         // first vertex of the textured drawing under way
};

}  // namespace coachline
