#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace coachline {

// The ad manager's banner slots, in the order it creates them.
enum class BannerSlot {
    Smart,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    TopLeftLarge,
    TopRightLarge,
    BottomLeftLarge,
    BottomRightLarge,
};

// By slot, the suffix of its ShowBanner/HideBanner operations, as scenes and scenarios name it.
inline constexpr std::array<std::string_view, 9> kBannerSlotNames = {
    "Smart",        "TopLeft",       "TopRight",        "BottomLeft",       "BottomRight",
    "TopLeftLarge", "TopRightLarge", "BottomLeftLarge", "BottomRightLarge",
};

constexpr std::string_view BannerSlotName(BannerSlot slot) { return kBannerSlotNames[static_cast<std::size_t>(slot)]; }

constexpr std::optional<BannerSlot> BannerSlotNamed(std::string_view name) {
    for (std::size_t i = 0; i < kBannerSlotNames.size(); ++i)
        if (kBannerSlotNames[i] == name) return static_cast<BannerSlot>(i);
    return std::nullopt;
}

}  // namespace coachline
