#pragma once
#include <imgui.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/UiDrawOrder.hpp"
#include "desktop/UiLabels.hpp"
#include "desktop/UiLayers.hpp"
#include "platform/Math.hpp"

namespace cl {
class Button;
class Component;
class Engine;
class GameObject;
class Image;
class InputField;
class Slider;
class Text;
enum class TextAlignment;
}  // namespace cl

namespace coachline {

class TextureCache;
class UiFonts;

// Draws the game's UI objects into an ImGui draw list, laid out by their RectTransforms:
// images (sprite, colour, fill, rotation), buttons with their pressed look, texts, sliders
// and input fields.
class UiPainter {
public:
    UiPainter(cl::Engine& engine, TextureCache& textures, const UiFonts& fonts)
        : engine_(engine), textures_(textures), fonts_(fonts) {}

    // `focused` is the field being typed into (it shows a caret); `insets` are camera
    // viewports to frame, such as the mini-map.
    void Paint(ImDrawList& list, int width, int height, const cl::InputField* focused,
               const std::vector<glm::vec4>& insets, double realTime);
    // The texture of the lines of text drawn whole; it is read one texel a pixel.
    GLuint labelTexture() const { return labels_.texture(); }

private:
    struct Placement {
        glm::vec4 rect;  // x, y from the top left, width, height
        ImVec2 pivot;    // screen point the object turns about
        float cosAngle = 1.0f;
        float sinAngle = 0.0f;
        float scale = 1.0f;  // canvas pixels to screen pixels
        bool rotated = false;
        ImVec2 At(float s, float t) const;  // unit position in the rect (t down) to screen
    };

    void PaintImage(ImDrawList& list, const cl::Image& image, const Placement& at, bool button);
    void PaintSlider(ImDrawList& list, const cl::Slider& slider, const Placement& at);
    void PaintField(ImDrawList& list, const cl::InputField& field, const Placement& at, bool focused, bool boxed,
                    double realTime);
    void PaintText(ImDrawList& list, const char* begin, const char* end, float pixels, bool bold, ImU32 colour,
                   cl::TextAlignment align, const glm::vec4& rect, bool caret);
    // A fan of unit-rect points (the first is the hub) as one textured polygon.
    void Fan(ImDrawList& list, const Placement& at, ImTextureID texture, const glm::vec4& uvRect, ImU32 colour);
    // A plain button: its shadow where it shows below, its face, its lighter top.
    void PaintButtonFace(ImDrawList& list, const cl::Button& button, const glm::vec4& rect, float scale,
                         cl::Color32 colour);

    cl::Engine& engine_;
    TextureCache& textures_;
    const UiFonts& fonts_;
    UiDrawOrder order_;
    UiLayers layers_;
    UiLabels labels_;
    std::vector<ImVec2> fan_;     // unit points of the polygon being drawn
    std::vector<ImVec2> placed_;  // the same on screen
};

}  // namespace coachline
