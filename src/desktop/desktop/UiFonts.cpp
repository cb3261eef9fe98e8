/*
 * Fills ImGui's font atlas with each face at each size of the ladder, then answers which of them
 * suits a text's pixel height. Load has to run before Pick is used, since until then the font
 * pointers are null.
 */
#include "desktop/UiFonts.hpp"

#include <imgui.h>

#include "platform/content/ContentReader.hpp"
#include "platform/ui/TrueTypeMeasure.hpp"

namespace coachline {

namespace {

// Latin with the typographic marks the game's texts use (dashes, quotes, bullet, ellipsis, euro).
constexpr ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2013, 0x2026, 0x20AC, 0x20AC, 0x2713, 0x2715, 0};

ImFont* Add(ImFontAtlas& atlas, std::string& bytes, float size) {
    ImFontConfig config;
    // The bytes stay in UiFonts' strings; an owning atlas would try to free them itself.
    config.FontDataOwnedByAtlas = false;
    // Large sizes need no horizontal oversampling, which keeps the atlas small.
    config.OversampleH = size < 30.0f ? 2 : 1;
    config.OversampleV = 1;
    config.PixelSnapH = size < 30.0f;
    return atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), size, &config, kRanges);
}

}  // namespace

bool UiFonts::Load(std::string& error) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const auto& regular = cl::TrueTypeMeasure::RegularFile();
    if (!cl::Content().Read(regular, regularBytes_) || !cl::Content().Read(cl::TrueTypeMeasure::BoldFile(), boldBytes_)) {
        error = "the DejaVu Sans fonts are missing (" + regular.string() + "); texts use ImGui's own font";
        overlay_ = atlas.AddFontDefault();
        // Every slot gets the fallback, so Pick needs no special case.
        regular_.fill(overlay_);
        bold_.fill(overlay_);
        return false;
    }
    overlay_ = Add(atlas, regularBytes_, 15.0f);
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        regular_[i] = Add(atlas, regularBytes_, kSizes[i]);
        bold_[i] = Add(atlas, boldBytes_, kSizes[i]);
    }
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    return true;
}

ImFont* UiFonts::Pick(float pixels, bool bold) const {
    const auto& set = bold ? bold_ : regular_;
    // The 8% leeway lets a slightly smaller font serve: 30 pixels needs 27.6 and takes 28, not 40.
    // Beyond about 91 pixels the 84 font is stretched.
    for (std::size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i] >= pixels * 0.92f) return set[i];
    return set.back();
}

}  // namespace coachline
