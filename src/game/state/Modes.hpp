#pragma once
#include <array>

// The game's modes and levels, as the menu offers them and the command line takes them.
namespace coachline::modes {

inline constexpr int kModes = 3;
// The free mode: the only one with rain and the conductor's introduction in the level.
inline constexpr int kFreeMode = 0;

// The modes bought with coins, each saved as bought under its key ("m" and its number).
struct BuyableMode {
    int mode;
    const char* key;
};
inline constexpr std::array<BuyableMode, 2> kBuyableModes = {{{1, "m1"}, {2, "m2"}}};

// The buyable mode of that number, or none.
inline constexpr const BuyableMode* FindBuyableMode(int mode) {
    for (const BuyableMode& m : kBuyableModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

// Levels are numbered from 0; the level scene's per-level arrays hold this many
// (content/scenes/scenes.json's "levels").
inline constexpr int kLevels = 10;

}  // namespace coachline::modes
