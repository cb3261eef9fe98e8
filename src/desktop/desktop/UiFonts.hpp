#pragma once
#include <array>
#include <string>

struct ImFont;

namespace coachline {

// DejaVu Sans, regular and bold, baked into ImGui's atlas at a ladder of sizes; text is
// drawn from the nearest size at or above the one asked for, so it stays sharp when the
// screen is scaled.
class UiFonts {
public:
    static constexpr std::array<float, 6> kSizes{14.0f, 20.0f, 28.0f, 40.0f, 58.0f, 84.0f};

    // Adds the fonts to the current ImGui context's atlas; false with the reason when the
    // font files cannot be read (ImGui's own font is used then).
    bool Load(std::string& error);
    ImFont* Pick(float pixels, bool bold) const;
    // The developer overlay's font.
    ImFont* overlay() const { return overlay_; }

private:
    std::array<ImFont*, kSizes.size()> regular_{};
    std::array<ImFont*, kSizes.size()> bold_{};
    ImFont* overlay_ = nullptr;
    // The font files' bytes, which the atlas reads whenever it is baked again.
    std::string regularBytes_, boldBytes_;
};

}  // namespace coachline
