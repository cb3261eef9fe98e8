#pragma once
#include <array>

#include "platform/Math.hpp"

// What the garage sells (prices in Prices.hpp), the keys only the garage uses and the paint
// colours.
namespace coachline::garage {

inline constexpr int kMaxUpgradeLevel = 10;

inline constexpr int kDesignPacks = 5;
inline constexpr int kLogos = 5;

// Item flags restored at the garage's start run from 1 to these (the last item of a family
// can be bought but is never restored).
inline constexpr int kRestoredSkins = 14;
inline constexpr int kRestoredColors = 14;
inline constexpr int kRestoredSeats = 6;
inline constexpr int kRestoredTyres = 5;
inline constexpr int kRestoredRims = 5;

// Highest item number whose buy writes its flag.
inline constexpr int kFlaggedSkins = 15;
inline constexpr int kFlaggedColors = 15;
inline constexpr int kFlaggedSeats = 7;
inline constexpr int kFlaggedTyres = 6;
inline constexpr int kFlaggedRims = 6;

inline constexpr const char* kSetSkin = "SetSkin";
inline constexpr const char* kSkinZ = "skinZ";
inline constexpr const char* kSetColor = "SetColor";
inline constexpr const char* kColorZ = "colorZ";
inline constexpr const char* kSeatZ = "seatZ";

// Every chosen skin is shown under this tint; it is also paint colour 0.
inline constexpr cl::Color32 kNeutralTint{140, 140, 140, 255};

struct PaintColor {
    cl::Color32 body;     // the chosen look, on the body material
    cl::Color32 display;  // the showroom display once chosen
    cl::Color32 preview;  // the showroom display while previewed or after a back
};

inline constexpr std::array<PaintColor, 15> kPaintColors = {{
    {{140, 140, 140, 255}, {140, 140, 140, 255}, {140, 140, 140, 255}},
    {{255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}},
    {{183, 134, 0, 0}, {183, 134, 0, 0}, {183, 134, 0, 0}},
    {{13, 183, 0, 0}, {13, 183, 0, 0}, {13, 183, 0, 0}},
    {{0, 109, 83, 0}, {0, 109, 83, 0}, {0, 109, 83, 0}},
    {{255, 65, 0, 0}, {255, 65, 0, 0}, {255, 65, 0, 0}},
    {{255, 0, 143, 0}, {255, 0, 143, 0}, {255, 0, 143, 0}},
    {{0, 12, 176, 0}, {0, 12, 176, 0}, {0, 12, 176, 0}},
    // The showroom shows colour 8 darker once it is chosen.
    {{0, 218, 255, 0}, {53, 53, 53, 0}, {0, 218, 255, 0}},
    {{40, 0, 108, 0}, {40, 0, 108, 0}, {40, 0, 108, 0}},
    {{131, 0, 204, 255}, {131, 0, 204, 255}, {131, 0, 204, 255}},
    {{0, 37, 2, 0}, {0, 37, 2, 0}, {0, 37, 2, 0}},
    {{94, 0, 1, 0}, {94, 0, 1, 0}, {94, 0, 1, 0}},
    {{84, 122, 166, 255}, {84, 122, 166, 255}, {84, 122, 166, 255}},
    {{180, 255, 0, 255}, {180, 255, 0, 255}, {180, 255, 0, 255}},
}};

// A colour index outside the table has no colour.
inline const PaintColor* FindPaintColor(int index) {
    if (index < 0 || index >= static_cast<int>(kPaintColors.size())) return nullptr;
    return &kPaintColors[static_cast<std::size_t>(index)];
}

}  // namespace coachline::garage
