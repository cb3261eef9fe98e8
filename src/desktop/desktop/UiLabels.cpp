/*
 * Bakes whole lines of text into a shared texture on the CPU and shows each as a single quad. A
 * line is looked up by what shapes its pixels; on a miss it is measured, given a free place,
 * painted glyph by glyph into a float canvas and uploaded. NewFrame has to run before the frame's
 * first line, because a full texture is only emptied there, when no quad of the frame uses it yet.
 * Until then new lines are refused and the caller draws them itself, while lines already baked
 * still show.
 */
#include "desktop/UiLabels.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace coachline {

namespace {

// As ImGui places text: its origin on whole pixels, cut towards zero.
int Whole(float v) { return static_cast<int>(v); }

struct Quad {
    float x0, y0, x1, y1, u0, v0, u1, v1;
};

// The glyphs' quads of one line from its origin, as ImFont::RenderText lays them out.
template <class Fn>
void ForEachGlyph(const ImFont& font, float pixels, std::string_view line, float dx, float dy, Fn fn) {
    // Glyph metrics are in the font's baked size: at 15 pixels from a 20 pixel font each is scaled
    // by 0.75.
    const float scale = pixels / font.FontSize;
    float x = dx;
    const char* s = line.data();
    const char* end = s + line.size();
    while (s < end) {
        unsigned int c = static_cast<unsigned char>(*s);
        if (c < 0x80) {
            ++s;
        } else {
            s += ImTextCharFromUtf8(&c, s, end);
            if (c == 0) break;
        }
        if (c == '\r') continue;
        const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(c));
        if (!g) continue;
        if (g->Visible)
            fn(Quad{x + g->X0 * scale, dy + g->Y0 * scale, x + g->X1 * scale, dy + g->Y1 * scale, g->U0, g->V0, g->U1,
                    g->V1});
        // Invisible glyphs such as spaces emit no quad but still move the pen.
        x += g->AdvanceX * scale;
    }
}

}  // namespace

UiLabels::~UiLabels() {
    if (texture_ && names_.live()) glDeleteTextures(1, &texture_);
}

bool UiLabels::Init() {
    if (texture_) return true;
    // A failed creation is not tried again each frame.
    if (failed_) return false;
    glGenTextures(1, &texture_);
    if (!texture_) {
        failed_ = true;
        return false;
    }
    // The texture binding found here is put back afterwards, as in Upload, so baking in the middle
    // of a frame does not disturb code that relies on it.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Quads map one texel to one pixel, so nearest sampling is exact and neighbouring lines need
    // no gap between them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return true;
}

void UiLabels::NewFrame() {
    if (!full_) return;
    full_ = false;
    entries_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// Shelf packing: lines fill a row left to right, and a row is as tall as its tallest line. With
// 1024 texels a side, a 300 wide line at x = 800 would end at 1100, so it opens a new row. An
// oversized line is refused without marking the texture full.
bool UiLabels::Place(int w, int h, int& x, int& y) {
    if (w > kSize || h > kSize || full_) return false;
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSize) {
        // Full: lines already shown this frame still read their texels, so start again next frame.
        full_ = true;
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

bool UiLabels::Bake(const ImFont& font, float pixels, ImU32 colour, ImU32 shadow, int dx, int dy,
                    std::string_view line, Entry& e) {
    unsigned char* atlas = nullptr;
    int aw = 0, ah = 0;
    font.ContainerAtlas->GetTexDataAsAlpha8(&atlas, &aw, &ah);
    if (!atlas || aw <= 0 || ah <= 0) return false;
    atlas_ = atlas;
    atlasWidth_ = aw;
    atlasHeight_ = ah;
    const bool shaded = (shadow & IM_COL32_A_MASK) != 0;
    if (!Measure(font, pixels, shaded, dx, dy, line, e) || !Place(e.w, e.h, e.x, e.y)) return false;
    canvas_.assign(static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h) * 4, 0.0f);
    // The shadow goes first so the glyphs blend over it.
    if (shaded) PaintLine(font, pixels, line, static_cast<float>(dx), static_cast<float>(dy), shadow, e);
    PaintLine(font, pixels, line, 0.0f, 0.0f, colour, e);
    Upload(e);
    return true;
}

bool UiLabels::Measure(const ImFont& font, float pixels, bool shaded, int dx, int dy, std::string_view line,
                       Entry& e) {
    float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
    const auto grow = [&](const Quad& q) {
        lx = std::min(lx, q.x0);
        ly = std::min(ly, q.y0);
        hx = std::max(hx, q.x1);
        hy = std::max(hy, q.y1);
    };
    if (shaded) ForEachGlyph(font, pixels, line, static_cast<float>(dx), static_cast<float>(dy), grow);
    ForEachGlyph(font, pixels, line, 0.0f, 0.0f, grow);
    // Nothing grew the bounds, as with a line of spaces only; there is no picture to keep.
    if (hx <= lx || hy <= ly) return false;
    // Rounding outwards keeps partly covered pixels: from -0.3 to 12.2 gives left -1 and width 13
    // + 1 = 14.
    e.left = static_cast<int>(std::floor(lx));
    e.top = static_cast<int>(std::floor(ly));
    e.w = static_cast<int>(std::ceil(hx)) - e.left;
    e.h = static_cast<int>(std::ceil(hy)) - e.top;
    return true;
}

float UiLabels::Coverage(float u, float v) const {
    // Bilinear, clamped at the atlas's edges, as the GPU reads it.
    const int aw = atlasWidth_, ah = atlasHeight_;
    // Less half a texel, so that whole numbers fall on texel centres: u = 0.25 in a 512 wide atlas
    // gives 127.5, the mean of texels 127 and 128.
    const float tx = u * static_cast<float>(aw) - 0.5f, ty = v * static_cast<float>(ah) - 0.5f;
    const float fx = std::floor(tx), fy = std::floor(ty);
    const float ax = tx - fx, ay = ty - fy;
    const auto at = [&](float x, float y) {
        const int ix = std::clamp(static_cast<int>(x), 0, aw - 1), iy = std::clamp(static_cast<int>(y), 0, ah - 1);
        return static_cast<float>(
                   atlas_[static_cast<std::size_t>(iy) * static_cast<std::size_t>(aw) + static_cast<std::size_t>(ix)]) /
               255.0f;
    };
    const float top = at(fx, fy) * (1 - ax) + at(fx + 1, fy) * ax;
    const float bottom = at(fx, fy + 1) * (1 - ax) + at(fx + 1, fy + 1) * ax;
    return top * (1 - ay) + bottom * ay;
}

void UiLabels::PaintLine(const ImFont& font, float pixels, std::string_view line, float dx, float dy, ImU32 c,
                         const Entry& e) {
    const float r = static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f;
    const float g = static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f;
    const float b = static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f;
    const float a = static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
    ForEachGlyph(font, pixels, line, dx, dy, [&](const Quad& q) {
        // Pixels whose centres the quad covers, each blended over what is there.
        const int x0 = std::max(0, static_cast<int>(std::ceil(q.x0 - 0.5f)) - e.left);
        // The right edge is exclusive: a quad from 2.3 to 5.6 paints pixels 2 to 5, and a centre
        // exactly on an edge two quads share goes to one of them only.
        const int x1 = std::min(e.w, static_cast<int>(std::ceil(q.x1 - 0.5f)) - e.left);
        const int y0 = std::max(0, static_cast<int>(std::ceil(q.y0 - 0.5f)) - e.top);
        const int y1 = std::min(e.h, static_cast<int>(std::ceil(q.y1 - 0.5f)) - e.top);
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y + e.top) + 0.5f;
            const float v = q.v0 + (py - q.y0) / (q.y1 - q.y0) * (q.v1 - q.v0);
            for (int x = x0; x < x1; ++x) {
                const float px = static_cast<float>(x + e.left) + 0.5f;
                const float u = q.u0 + (px - q.x0) / (q.x1 - q.x0) * (q.u1 - q.u0);
                const float sa = a * Coverage(u, v);
                float* d = &canvas_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(e.w) +
                                     static_cast<std::size_t>(x)) * 4];
                // Source-over on premultiplied values, so that the shadow's and the glyph's alpha
                // combine into one.
                d[0] = r * sa + d[0] * (1 - sa);
                d[1] = g * sa + d[1] * (1 - sa);
                d[2] = b * sa + d[2] * (1 - sa);
                d[3] = sa + d[3] * (1 - sa);
            }
        }
    });
}

void UiLabels::Upload(const Entry& e) {
    texels_.resize(canvas_.size());
    for (std::size_t i = 0; i < canvas_.size(); i += 4) {
        const float a = canvas_[i + 3];
        const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        // Divided back by alpha: white at half coverage is held as 0.5 and becomes 255 with alpha
        // 128. Empty pixels skip the division by zero.
        for (int k = 0; k < 3; ++k) texels_[i + static_cast<std::size_t>(k)] = a > 0.0f ? byte(canvas_[i + static_cast<std::size_t>(k)] / a) : 0;
        texels_[i + 3] = byte(a);
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, e.x, e.y, e.w, e.h, GL_RGBA, GL_UNSIGNED_BYTE, texels_.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

bool UiLabels::Draw(ImDrawList& list, const ImFont& font, float pixels, ImVec2 pos, ImU32 colour, ImU32 shadow,
                    float drop, std::string_view line) {
    // Nothing to see counts as drawn, so the caller does not fall back to glyphs.
    if ((colour & IM_COL32_A_MASK) == 0 || line.empty()) return true;
    if (!Init()) return false;
    const int ox = Whole(pos.x), oy = Whole(pos.y);
    const bool shaded = (shadow & IM_COL32_A_MASK) != 0;
    // Cut after adding, so the shadow's offset depends on the fraction: a drop of 1.5 from 10.2
    // gives 1, from 10.6 gives 2.
    const int dx = shaded ? Whole(pos.x + drop) - ox : 0;
    const int dy = shaded ? Whole(pos.y + drop) - oy : 0;
    // The line's position is not in the key, so a moving label keeps its picture unless its shadow
    // offset changes; each new colour or size bakes another one. The text comes last, after fields
    // of fixed size, so two keys cannot run together.
    key_.clear();
    const auto put = [this](const auto& v) { key_.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(&font);
    put(pixels);
    put(colour);
    put(shaded ? shadow : 0u);
    put(dx);
    put(dy);
    key_.append(line);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        Entry e;
        if (!Bake(font, pixels, colour, shaded ? shadow : 0u, dx, dy, line, e)) return false;
        it = entries_.emplace(key_, e).first;
    }
    const Entry& e = it->second;
    const float inv = 1.0f / static_cast<float>(kSize);
    const ImVec2 a{static_cast<float>(ox + e.left), static_cast<float>(oy + e.top)};
    list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_)));
    list.PrimReserve(6, 4);
    // The colour is already in the texels, so the vertices stay white.
    list.PrimRectUV(a, {a.x + static_cast<float>(e.w), a.y + static_cast<float>(e.h)},
                    {static_cast<float>(e.x) * inv, static_cast<float>(e.y) * inv},
                    {static_cast<float>(e.x + e.w) * inv, static_cast<float>(e.y + e.h) * inv}, IM_COL32_WHITE);
    list.PopTextureID();
    return true;
}

}  // namespace coachline
