#pragma once
#include <GLES3/gl3.h>
#include <imgui.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "desktop/GlGeneration.hpp"

namespace coachline {

// Lines of text drawn once into a texture of their own, then shown as one quad a frame:
// a software rasteriser pays for every glyph's two triangles (and its shadow's) each frame,
// but for a quad only once. The texels are the glyphs and their shadow blended as ImGui's
// atlas would blend them, so a line looks as it did drawn glyph by glyph; the quad lies on
// whole pixels, read one texel a pixel.
class UiLabels {
public:
    UiLabels() = default;
    ~UiLabels();
    UiLabels(const UiLabels&) = delete;
    UiLabels& operator=(const UiLabels&) = delete;

    // Draws one line as AddText would (`shadow`: a dark copy under it, `drop` pixels down and
    // right; alpha 0 for none); false when it cannot be cached, to be drawn glyph by glyph.
    bool Draw(ImDrawList& list, const ImFont& font, float pixels, ImVec2 pos, ImU32 colour, ImU32 shadow, float drop,
              std::string_view line);
    // Called once a frame before drawing: when the texture filled up, every line is baked anew.
    void NewFrame();
    GLuint texture() const { return texture_; }

private:
    struct Entry {
        int x = 0, y = 0, w = 0, h = 0;  // place in the texture
        int left = 0, top = 0;           // the picture's corner from the line's whole-pixel origin
    };
    bool Init();
    bool Place(int w, int h, int& x, int& y);
    // Draws the line (and its shadow `dx`, `dy` off) into a free place of the texture.
    bool Bake(const ImFont& font, float pixels, ImU32 colour, ImU32 shadow, int dx, int dy, std::string_view line,
              Entry& e);
    // The line's picture's corner and size on whole pixels; false when it shows nothing.
    static bool Measure(const ImFont& font, float pixels, bool shaded, int dx, int dy, std::string_view line,
                        Entry& e);
    // The font atlas's coverage at (u, v).
    float Coverage(float u, float v) const;
    // Blends the line's glyphs in colour `c` over canvas_, from (dx, dy).
    void PaintLine(const ImFont& font, float pixels, std::string_view line, float dx, float dy, ImU32 c,
                   const Entry& e);
    // canvas_ into the texture at the entry's place, straight (not premultiplied).
    void Upload(const Entry& e);

    static constexpr int kSize = 1024;
    GLuint texture_ = 0;
    bool failed_ = false;
    const unsigned char* atlas_ = nullptr;  // the font atlas's coverage, one byte a texel
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;
    std::vector<float> canvas_;  // premultiplied RGBA while baking
    std::vector<std::uint8_t> texels_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    GlStamp names_;
};

}  // namespace coachline
