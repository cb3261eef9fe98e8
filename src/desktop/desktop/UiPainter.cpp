/*
 * Draws the game's UI into an ImGui draw list each frame. Paint walks the objects in draw order,
 * works out each one's place and scale, and hands its shown components to the painter for their
 * kind; on one object later kinds lie over earlier ones. Drawing is bracketed by begin and done
 * calls on layers_, and the bounds given for shapes have to cover all that is drawn, or a shape
 * could end up under text it should hide. Textured, rotated or partly filled images go through
 * fan_ and placed_, scratch lists reused from call to call.
 */
#include "desktop/UiPainter.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "desktop/TextureCache.hpp"
#include "desktop/UiFonts.hpp"
#include "desktop/UiShapes.hpp"
#include "platform/Engine.hpp"
#include "platform/render/DisplayOptions.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/TextFit.hpp"
#include "platform/ui/TextMeasure.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

namespace {

constexpr float kPi = 3.14159265358979f;
// Screen height the sizes are designed for: at 1440 pixels high the scale is 2. Canvases without a
// reference height of their own fall back to it.
constexpr float kReferenceHeight = 720.0f;

using Fill = cl::FillMethod;

// Widths as the atlas font drawn at that size sets them, for shrinking labels to fit.
class AtlasMeasure : public cl::TextMeasure {
public:
    explicit AtlasMeasure(const UiFonts& fonts) : fonts_(fonts) {}
    // Picks the font just as PaintText does, so a fitted size is measured with the glyphs that
    // will be drawn. Without a font the width is 0.
    float Width(std::string_view s, float pixels, bool bold) const override {
        const ImFont* font = fonts_.Pick(pixels, bold);
        return font ? font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x : 0.0f;
    }

private:
    const UiFonts& fonts_;
};

ImU32 ToImColor(cl::Color32 c) { return IM_COL32(c.r, c.g, c.b, c.a); }

cl::Color32 Scaled(cl::Color32 c, float rgb, float alpha) {
    const auto ch = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
    return {ch(c.r * rgb), ch(c.g * rgb), ch(c.b * rgb), ch(c.a * alpha)};
}

// Perceived brightness from 0 to 1, with green weighing most; alpha plays no part.
float Luma(cl::Color32 c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

// A held button: a dark face (the pedals, the horn) lights up, as darkening it further would
// not show; a light one darkens.
cl::Color32 Pressed(cl::Color32 c) {
    if (Luma(c) >= 0.35f) return Scaled(c, 0.72f, 1.0f);
    // Moves 40% of the way to white, so it cannot overflow: 20 becomes 20 + 235 * 0.4 = 114. The
    // alpha is raised to at least 230 so that a faint button shows its press.
    const auto lift = [](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * 0.4f); };
    return {lift(c.r), lift(c.g), lift(c.b), std::max<std::uint8_t>(c.a, 230)};
}

ImTextureID TexId(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)); }

const cl::Canvas* CanvasOf(const cl::GameObject& obj) {
    for (const cl::GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->GetComponent<cl::Canvas>()) return c;
    return nullptr;
}

bool Shown(const cl::Component* c) { return c && !c->destroyed() && c->enabled(); }

// With `text` false a single child of any sort is enough and `except` is not looked at. Only
// direct children count.
bool HasChildWith(const cl::GameObject& obj, bool text, const cl::Text* except = nullptr) {
    for (const cl::GameObject* child : obj.children()) {
        if (!text) return true;
        if (const auto* t = child->GetComponent<cl::Text>(); t && t != except) return true;
    }
    return false;
}

void Quad(std::vector<ImVec2>& out, float s0, float t0, float s1, float t1) {
    out.push_back({s0, t0});
    out.push_back({s1, t0});
    out.push_back({s1, t1});
    out.push_back({s0, t1});
}

// The unit polygon an image shows of its rect when filled so far (`Fill::None`: all of it).
void FillShape(std::vector<ImVec2>& out, Fill fill, float amount) {
    switch (fill) {
        case Fill::Horizontal:
            Quad(out, 0, 0, amount, 1);
            break;
        case Fill::Vertical:
            // Vertical filling rises from the bottom, as t runs downwards: 0.25 covers t from 0.75
            // to 1.
            Quad(out, 0, 1 - amount, 1, 1);
            break;
        // The centre comes first because Fan hangs its triangles on the first point; past half way
        // the shape is no longer convex, yet each of those triangles stays inside it.
        case Fill::Radial: {
            // Clockwise from the top, each ray clipped to the rect; corners fall on the 7.5 degree steps.
            out.push_back({0.5f, 0.5f});
            const float end = amount * 2.0f * kPi;
            const float step = 7.5f * kPi / 180.0f;
            for (float a = 0.0f;; a += step) {
                // The last ray is cut to the exact end angle, so the edge moves smoothly between
                // steps.
                const float angle = std::min(a, end);
                const float dx = std::sin(angle), dy = -std::cos(angle);
                // Stretches the ray to the square's border: at 45 degrees both parts are 0.707, k
                // is 0.707 and the point is (1, 0), the top right corner.
                const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
                out.push_back({0.5f + dx * k, 0.5f + dy * k});
                if (angle >= end) break;
            }
            break;
        }
        case Fill::None:
            Quad(out, 0, 0, 1, 1);
            break;
    }
}

// The sprite's rect in its texture, half a texel in from its edge, so filtering never reaches
// a neighbour in the atlas.
glm::vec4 InsetUv(const cl::Sprite& sprite, glm::ivec2 textureSize) {
    const glm::vec2 texel = 1.0f / glm::vec2(textureSize);
    glm::vec4 uv = sprite.rect;
    uv.x += texel.x * 0.5f;
    uv.y += texel.y * 0.5f;
    // The size loses a whole texel, half for each side; a sprite thinner than that collapses to
    // zero size instead of turning inside out.
    uv.z = std::max(0.0f, uv.z - texel.x);
    uv.w = std::max(0.0f, uv.w - texel.y);
    return uv;
}

// Steps over one UTF-8 character by skipping its continuation bytes (10xxxxxx); `s` has to be
// before `end`.
const char* NextCodePoint(const char* s, const char* end) {
    ++s;
    while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
    return s;
}

// Calls fn(begin, end) for each line of the text wrapped to `wrapWidth` pixels (0: no wrap).
template <class Fn>
void ForEachLine(const ImFont& font, float pixels, float wrapWidth, const char* begin, const char* end, Fn fn) {
    const float scale = pixels / font.FontSize;
    const char* s = begin;
    while (s < end) {
        const char* newline = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
        const char* lineEnd = newline ? newline : end;
        bool wrapped = false;
        // Broken as TextFit breaks it (the fitted size counts on that): with its half pixel of
        // slack, and never inside a word, which stays whole on its own line.
        const float width = wrapWidth + 0.5f;
        if (wrapWidth > 0.0f && font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, s, lineEnd).x > width) {
            const char* cut = font.CalcWordWrapPositionA(scale, s, lineEnd, width);
            // At least one character is taken, or a very narrow width would never move on and the
            // loop would not end.
            if (cut <= s) cut = NextCodePoint(s, lineEnd);
            // The cut fell inside a word, so it moves on to the next space or the end of the line.
            if (cut < lineEnd && *cut != ' ' && *(cut - 1) != ' ')
                while (cut < lineEnd && *cut != ' ') ++cut;
            wrapped = cut < lineEnd;
            lineEnd = cut;
        }
        fn(s, lineEnd);
        s = lineEnd;
        // The spaces at a break are swallowed, so the next line starts with its word.
        if (wrapped)
            while (s < end && *s == ' ') ++s;
        else if (s < end && *s == '\n') {
            ++s;
            if (s == end) fn(s, s);  // a closing newline still makes an empty line
        }
    }
}

}  // namespace

ImVec2 UiPainter::Placement::At(float s, float t) const {
    const ImVec2 p{rect.x + s * rect.z, rect.y + t * rect.w};
    if (!rotated) return p;
    // At 90 degrees a point 1 right of the pivot (dx = 1, dy = 0) lands at y - 1, straight above
    // it.
    const float dx = p.x - pivot.x;
    const float dy = p.y - pivot.y;
    // Positive angles turn anticlockwise on screen, whose y points down.
    return {pivot.x + dx * cosAngle + dy * sinAngle, pivot.y - dx * sinAngle + dy * cosAngle};
}

void UiPainter::Paint(ImDrawList& list, int width, int height, const cl::InputField* focused,
                      const std::vector<glm::vec4>& insets, double realTime) {
    const float frameScale = static_cast<float>(height) / kReferenceHeight;
    const AtlasMeasure measure(fonts_);
    const float grow = cl::DisplayOf(engine_).textScale;
    // Lines are shapes here, drawn by the colour-only program: none may need the atlas's baked lines.
    list.Flags &= ~ImDrawListFlags_AntiAliasedLinesUseTex;
    const ImTextureID white = TexId(textures_.White());
    layers_.Begin(list, white);
    // Before any label of this frame, since it may empty the texture they are read from.
    labels_.NewFrame();
    for (const glm::vec4& r : insets) {
        const ImVec2 lo{r.x, r.y};
        const ImVec2 hi{r.x + r.z, r.y + r.w};
        const float edge = 4.0f * frameScale;
        layers_.Shapes({lo.x - edge, lo.y - edge}, {hi.x + edge, hi.y + edge});
        list.AddRect({lo.x - 1, lo.y - 1}, {hi.x + 1, hi.y + 1}, IM_COL32(0, 0, 0, 110), 4.0f * frameScale, 0,
                     4.0f * frameScale);
        list.AddRect(lo, hi, IM_COL32(250, 250, 245, 230), 3.0f * frameScale, 0, 2.5f * frameScale);
        layers_.ShapesDone();
    }

    for (cl::GameObject* o : order_.Collect(engine_)) {
        const auto* rt = o->GetComponent<cl::RectTransform>();
        if (!rt || rt->destroyed()) continue;
        const cl::Canvas* canvas = CanvasOf(*o);
        if (canvas && !canvas->enabled()) continue;

        Placement at;
        at.rect = rt->ScreenRect(width, height);
        const float reference =
            canvas && canvas->referenceResolution.y > 0.0f ? canvas->referenceResolution.y : kReferenceHeight;
        at.scale = static_cast<float>(height) / reference;
        const float degrees = o->transform().eulerAngles().z;
        // The remainder folds full turns away: 360 gives 0 and 359.995 gives -0.005, both taken as
        // unrotated, which keeps the cheaper rect path in PaintImage.
        if (std::abs(std::remainder(degrees, 360.0f)) > 0.01f) {
            at.rotated = true;
            at.cosAngle = std::cos(glm::radians(degrees));
            at.sinAngle = std::sin(glm::radians(degrees));
        }
        // The pivot counts from the bottom and the screen rect from the top: pivot.y = 0 is the
        // bottom edge, rect.y + rect.w.
        at.pivot = {at.rect.x + rt->pivot.x * at.rect.z, at.rect.y + (1.0f - rt->pivot.y) * at.rect.w};

        const auto* image = o->GetComponent<cl::Image>();
        const auto* button = o->GetComponent<cl::Button>();
        if (Shown(image)) PaintImage(list, *image, at, Shown(button));
        if (const auto* raw = o->GetComponent<cl::RawImage>(); Shown(raw) && raw->color.a > 0) {
            fan_.clear();
            Quad(fan_, 0, 0, 1, 1);
            const GLuint tex = raw->texture ? textures_.Get(*raw->texture) : textures_.White();
            Fan(list, at, TexId(tex), {0, 0, 1, 1}, ToImColor(raw->color));
        }
        // A slider with children is left to them to draw; only a bare one gets the built-in look.
        if (const auto* slider = o->GetComponent<cl::Slider>(); Shown(slider) && !HasChildWith(*o, false)) {
            const glm::vec4& r = at.rect;
            // Covers the knob, its shadow 2 units lower and a pixel of smoothing. The first term
            // repeats the knob radius in PaintSlider, so change both together.
            const float reach = std::max(6.0f, r.w * 0.42f) + 2.0f * at.scale + 1.0f;
            layers_.Shapes({r.x - reach, r.y + r.w * 0.5f - reach}, {r.x + r.z + reach, r.y + r.w * 0.5f + reach});
            PaintSlider(list, *slider, at);
            layers_.ShapesDone();
        }
        // Without a shown image the field draws its own box. With one, PaintField reads the
        // background colour from it.
        if (const auto* field = o->GetComponent<cl::InputField>(); Shown(field))
            PaintField(list, *field, at, field == focused, !Shown(image), realTime);
        if (const auto* text = o->GetComponent<cl::Text>(); Shown(text) && !text->text.empty()) {
            const char* begin = text->text.data();
            // Shrunk to fit its box, never clipped.
            const float pixels = cl::TextFit::DrawnSize(text->text, text->fontSize, at.scale, text->bold,
                                                        {at.rect.z, at.rect.w}, measure, grow);
            layers_.Textured();
            PaintText(list, begin, begin + text->text.size(), pixels, text->bold, ToImColor(text->color),
                      text->alignment, at.rect, false);
            layers_.TexturedDone();
        }
    }
    layers_.End();
}

void UiPainter::Fan(ImDrawList& list, const Placement& at, ImTextureID texture, const glm::vec4& uv, ImU32 colour) {
    const int n = static_cast<int>(fan_.size());
    if (n < 3) return;
    placed_.clear();
    ImVec2 lo{FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX};
    for (const ImVec2& p : fan_) {
        const ImVec2 q = at.At(p.x, p.y);
        placed_.push_back(q);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // Pictures that could not be loaded resolve to the white name too, and are then sorted as
    // plain shapes.
    const bool plain = texture == TexId(textures_.White());
    if (plain)
        layers_.Shapes(lo, hi);
    else
        layers_.Textured();
    list.PushTextureID(texture);
    // The reserved counts have to match what is written: 4 points make 2 triangles, so 6 indices
    // and 4 vertices.
    list.PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which may restart the numbering for a new vertex offset, and before
    // PrimWriteVtx, which advances it.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (int i = 1; i + 1 < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    // Sprite rects measure v from the bottom of the texture, unit points t from the top.
    for (int i = 0; i < n; ++i) {
        const ImVec2& p = fan_[static_cast<std::size_t>(i)];
        list.PrimWriteVtx(placed_[static_cast<std::size_t>(i)], {uv.x + p.x * uv.z, uv.y + (1.0f - p.y) * uv.w}, colour);
    }
    list.PopTextureID();
    if (plain)
        layers_.ShapesDone();
    else
        layers_.TexturedDone();
}

void UiPainter::PaintButtonFace(ImDrawList& list, const cl::Button& button, const glm::vec4& r, float scale,
                                cl::Color32 colour) {
    const ImVec2 lo{r.x, r.y};
    const ImVec2 hi{r.x + r.z, r.y + r.w};
    // Corners grow with the shorter side up to a limit: at scale 1 a side of 50 gives 11, while a
    // side of 100 would give 22 and gets 16.
    const float radius = std::min(std::min(r.z, r.w) * 0.22f, 16.0f * scale);
    const float drop = (button.pressed ? 1.0f : 3.0f) * scale;
    layers_.Shapes({lo.x - 1.0f, lo.y - 1.0f}, {hi.x + 1.0f, hi.y + drop + 1.0f});
    // The shadow is the face's shape moved down; only its lower edge shows past the face's
    // straight sides, so only that strip is drawn.
    const float strip = std::min(radius, r.w);
    UiShapes::RoundedRect(list, {lo.x, hi.y - strip}, {hi.x, hi.y + drop}, IM_COL32(0, 0, 0, colour.a / 4), radius,
                          ImDrawFlags_RoundCornersBottom);
    // The lighter top is drawn beside the face's frame, not over the face, in the colour the two
    // blended made.
    const ImU32 face = ToImColor(colour);
    const ImU32 light = IM_COL32(255, 255, 255, colour.a / 9);
    const float inset = 2 * scale;
    const float split = lo.y + r.w * 0.45f;
    const float edge = UiShapes::Fit(lo, hi, radius, ImDrawFlags_RoundCornersAll);
    // The lighter top's corners follow the face's, an inset in.
    if (!UiShapes::InsetTop(list, lo, hi, edge, inset, split, face, UiShapes::Over(light, face))) {
        // InsetTop refused, so the face is drawn whole and the light top blended over it, at the
        // price of painting those pixels twice.
        UiShapes::RoundedRect(list, lo, hi, face, radius);
        UiShapes::RoundedRect(list, {lo.x + inset, lo.y + inset}, {hi.x - inset, split}, light, radius * 0.8f,
                              ImDrawFlags_RoundCornersTop);
    }
    layers_.ShapesDone();
}

void UiPainter::PaintImage(ImDrawList& list, const cl::Image& image, const Placement& at, bool isButton) {
    cl::Color32 colour = image.color;
    if (isButton) {
        // isButton means the caller found a shown Button on this object, so the lookup cannot be
        // null.
        const auto* b = image.gameObject().GetComponent<cl::Button>();
        if (!b->interactable)
            colour = Scaled(colour, 0.6f, 0.75f);
        else if (b->pressed)
            colour = Pressed(colour);
    }
    if (colour.a == 0) return;
    const Fill fill = image.fillMethod;
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // A full fill counts as no fill, so a finished bar takes the plain rect path when it has no
    // texture.
    const bool partial = fill != Fill::None && amount < 1.0f;
    if (partial && amount <= 0.0f) return;
    const cl::Sprite* sprite = image.sprite;
    const bool textured = sprite && sprite->texture;
    const glm::vec4& r = at.rect;

    // Only upright, whole, untextured images take this path; the rest need the polygon and texture
    // mapping of Fan.
    if (!textured && !partial && !at.rotated) {
        const ImVec2 lo{r.x, r.y};
        const ImVec2 hi{r.x + r.z, r.y + r.w};
        // Plain buttons get rounded corners, a drop shadow and a light top edge; a button as
        // big as a panel is a click blocker behind one and stays a plain rect.
        if (!isButton || r.w > 0.3f * kReferenceHeight * at.scale) {
            layers_.Shapes(lo, hi);
            list.AddRectFilled(lo, hi, ToImColor(colour));
            layers_.ShapesDone();
            return;
        }
        PaintButtonFace(list, *image.gameObject().GetComponent<cl::Button>(), r, at.scale, colour);
        return;
    }

    fan_.clear();
    FillShape(fan_, partial ? fill : Fill::None, amount);
    const GLuint tex = textured ? textures_.Get(*sprite->texture) : textures_.White();
    const glm::vec4 uv = textured ? InsetUv(*sprite, textures_.Size(*sprite->texture)) : glm::vec4{0, 0, 1, 1};
    Fan(list, at, TexId(tex), uv, ToImColor(colour));
}

// The caller has opened a shapes layer with room for the knob, which overhangs the rect by its
// radius when at either end.
void UiPainter::PaintSlider(ImDrawList& list, const cl::Slider& s, const Placement& at) {
    const glm::vec4& r = at.rect;
    const float span = s.maxValue - s.minValue;
    // An empty range puts the knob at the left instead of dividing by zero. A reversed one still
    // works: from 10 to 0, value 4 gives -6 / -10 = 0.6.
    const float t = span != 0.0f ? std::clamp((s.value - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float alpha = s.interactable ? 1.0f : 0.55f;
    const float trackHalf = std::max(2.0f, r.w * 0.14f);
    const float cy = r.y + r.w * 0.5f;
    const float knobX = r.x + t * r.z;
    const auto a = [alpha](int v) { return static_cast<int>(static_cast<float>(v) * alpha); };
    list.AddRectFilled({r.x, cy - trackHalf}, {r.x + r.z, cy + trackHalf}, IM_COL32(18, 22, 30, a(170)), trackHalf);
    if (t > 0.0f)
        list.AddRectFilled({r.x, cy - trackHalf}, {knobX, cy + trackHalf}, IM_COL32(255, 184, 36, a(255)), trackHalf);
    const float knob = std::max(6.0f, r.w * 0.42f);
    list.AddCircleFilled({knobX, cy + 2.0f * at.scale}, knob, IM_COL32(0, 0, 0, a(70)), 24);
    list.AddCircleFilled({knobX, cy}, knob, IM_COL32(250, 250, 248, a(255)), 24);
    list.AddCircle({knobX, cy}, knob * 0.55f, IM_COL32(255, 184, 36, a(255)), 24, std::max(1.5f, knob * 0.18f));
}

void UiPainter::PaintField(ImDrawList& list, const cl::InputField& field, const Placement& at, bool focused, bool boxed,
                           double realTime) {
    const glm::vec4& r = at.rect;
    const ImVec2 lo{r.x, r.y};
    const ImVec2 hi{r.x + r.z, r.y + r.w};
    cl::Color32 background{250, 250, 248, 235};
    // Not boxed means the caller saw a shown image, so there is one to read the colour from. The
    // ink is chosen against it.
    if (!boxed) background = field.gameObject().GetComponent<cl::Image>()->color;
    if (boxed) {
        const float radius = std::min(r.z, r.w) * 0.18f;
        const float edge = 2.5f * at.scale;
        layers_.Shapes({lo.x - edge, lo.y - edge}, {hi.x + edge, hi.y + edge});
        UiShapes::RoundedRect(list, lo, hi, ToImColor(background), radius);
        list.AddRect(lo, hi, focused ? IM_COL32(255, 176, 30, 255) : IM_COL32(120, 124, 132, 200), radius, 0,
                     focused ? 2.5f * at.scale : 1.0f * at.scale);
        layers_.ShapesDone();
    }
    // A field that shows its text through a child label draws nothing itself; its hint is not that label.
    if (HasChildWith(field.gameObject(), true, field.placeholder.get())) return;
    const ImU32 ink = Luma(background) > 0.5f ? IM_COL32(28, 30, 36, 255) : IM_COL32(245, 245, 245, 255);
    const float pad = r.w * 0.25f;
    const glm::vec4 inner{r.x + pad, r.y, std::max(0.0f, r.z - 2 * pad), r.w};
    const bool caretOn = focused && std::fmod(realTime, 1.0) < 0.55;
    layers_.Textured();
    // This text is not shrunk to fit like a label's, so it is clipped to the box.
    list.PushClipRect(lo, hi, true);
    const char* begin = field.text.data();
    PaintText(list, begin, begin + field.text.size(), r.w * 0.5f, false, ink, cl::TextAlignment::Left, inner, caretOn);
    list.PopClipRect();
    layers_.TexturedDone();
}

void UiPainter::PaintText(ImDrawList& list, const char* begin, const char* end, float pixels, bool bold, ImU32 colour,
                          cl::TextAlignment align, const glm::vec4& rect, bool caret) {
    if (pixels < 1.0f) return;
    const ImFont* font = fonts_.Pick(pixels, bold);
    if (!font) return;
    const float wrap = caret ? 0.0f : rect.z;
    // A first pass only counts the lines, as the block has to be centred before the first is
    // drawn. Both passes need the same wrap width, or the count would be off.
    int lines = 0;
    ForEachLine(*font, pixels, wrap, begin, end, [&](const char*, const char*) { ++lines; });
    // An empty field still needs a line's height to place its caret.
    if (lines == 0) lines = 1;
    const float lineHeight = pixels * 1.12f;
    // Centres the block, then the glyphs within their line height: two lines of 20 pixels in a
    // rect 100 high start at (100 - 44.8) / 2 + 1.2 = 28.8.
    float y = rect.y + (rect.w - lineHeight * static_cast<float>(lines)) * 0.5f + (lineHeight - pixels) * 0.5f;
    // Light text alone gets a shadow; light means the three channels average above 140.
    const bool light = ((colour >> IM_COL32_R_SHIFT) & 0xFF) + ((colour >> IM_COL32_G_SHIFT) & 0xFF) +
                           ((colour >> IM_COL32_B_SHIFT) & 0xFF) >
                       3 * 140;
    const ImU32 alpha = (colour >> IM_COL32_A_SHIFT) & 0xFF;
    // The shadow fades with the text: opaque text gives alpha 100, and alpha 128 gives 50.
    const ImU32 shadow = IM_COL32(0, 0, 0, alpha * 100 / 255);
    const float drop = std::max(1.0f, pixels / 22.0f);
    float caretX = rect.x;
    float caretY = y;
    ForEachLine(*font, pixels, wrap, begin, end, [&](const char* b, const char* e) {
        const float w = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, b, e).x;
        float x = rect.x;
        if (align == cl::TextAlignment::Center)
            x = rect.x + (rect.z - w) * 0.5f;
        else if (align == cl::TextAlignment::Right)
            x = rect.x + rect.z - w;
        // Draw refuses, for instance, when the label texture is full or the line has no visible
        // glyph; the line is then set glyph by glyph, shadow first.
        if (!labels_.Draw(list, *font, pixels, {x, y}, colour, light ? shadow : 0, drop,
                          {b, static_cast<std::size_t>(e - b)})) {
            if (light) list.AddText(font, pixels, {x + drop, y + drop}, shadow, b, e);
            list.AddText(font, pixels, {x, y}, colour, b, e);
        }
        caretX = x + w;
        caretY = y;
        y += lineHeight;
    });
    if (caret) {
        const float x = std::round(caretX + pixels * 0.05f);
        list.AddLine({x, caretY}, {x, caretY + pixels}, colour, std::max(1.0f, pixels / 14.0f));
    }
}

}  // namespace coachline
