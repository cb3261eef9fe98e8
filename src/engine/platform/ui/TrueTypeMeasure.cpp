/*
 * Measures text widths straight from two TrueType files, with no window or baked atlas. Load reads
 * both files into faces and yields a measure only when both open; Width then picks the bold or the
 * regular face, decodes the UTF-8 and sums the glyph advances, scaled to the asked size.
 */
#include "platform/ui/TrueTypeMeasure.hpp"

#include <stb_truetype.h>

#include <vector>

#include "platform/content/ContentReader.hpp"

namespace cl {

namespace {

// The next code point of UTF-8 text; a broken sequence reads as one replacement character.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        // Moves on by a single byte, so a valid character right after the bad byte is still read.
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's own bits. For the bytes C3 A9, C3 & 1F is 3, and 3 << 6 | 29
    // gives E9 (all hex), an e with an acute accent.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

struct TrueTypeMeasure::Face {
    // info points into this buffer, so it must not be changed or freed after Open.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerPixel = 1.0f;  // font units per pixel of height, at 1 pixel

    bool Open(const std::filesystem::path& file, std::string& error) {
        std::string bytes;
        if (!Content().Read(file, bytes)) {
            error = file.string() + ": cannot be read";
            return false;
        }
        data.assign(bytes.begin(), bytes.end());
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (data.empty() || offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
            error = file.string() + ": not a TrueType font";
            return false;
        }
        // The UI asks for a size as the font's ascent-to-descent height, as ImGui bakes it.
        unitsPerPixel = stbtt_ScaleForPixelHeight(&info, 1.0f);
        return true;
    }

    float Width(std::string_view s, float pixels) const {
        // Advances only: the UI's font atlas sets glyphs without kerning.
        float units = 0.0f;
        for (std::size_t i = 0; i < s.size();) {
            int advance = 0;
            int bearing = 0;
            // A character the font lacks maps to glyph 0 and counts with that glyph's advance.
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(NextCodePoint(s, i)), &advance, &bearing);
            units += static_cast<float>(advance);
        }
        // The factor is one over the font's ascent-to-descent height in units: 1000 units of
        // advance in a face 2000 units tall, set 20 pixels high, come to 10 pixels.
        return units * unitsPerPixel * pixels;
    }
};

const std::filesystem::path& TrueTypeMeasure::RegularFile() {
    static const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return file;
}

const std::filesystem::path& TrueTypeMeasure::BoldFile() {
    static const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    return file;
}

TrueTypeMeasure::TrueTypeMeasure() = default;
// Defined below Face, as freeing the faces needs the complete type.
TrueTypeMeasure::~TrueTypeMeasure() = default;

std::unique_ptr<TrueTypeMeasure> TrueTypeMeasure::Load(const std::filesystem::path& regular,
                                                       const std::filesystem::path& bold, std::string& error) {
    std::unique_ptr<TrueTypeMeasure> m(new TrueTypeMeasure());
    m->regular_ = std::make_unique<Face>();
    m->bold_ = std::make_unique<Face>();
    // The bold file is not opened when the regular one fails, so `error` names the first trouble
    // met.
    if (!m->regular_->Open(regular, error) || !m->bold_->Open(bold, error)) return nullptr;
    return m;
}

float TrueTypeMeasure::Width(std::string_view utf8, float pixels, bool bold) const {
    return (bold ? bold_ : regular_)->Width(utf8, pixels);
}

}  // namespace cl
