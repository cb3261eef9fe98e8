#pragma once
#include <algorithm>
#include <string>

#include "platform/store/ProgressStore.hpp"
#include "state/GarageCatalogue.hpp"

// The four performance upgrades: their keys, read by the garage and by the level's bus.
namespace coachline::upgrades {

// The upgrade panel's rows, in order.
enum Category : int { kEngine = 0, kNitro = 1, kHandling = 2, kSpeed = 3 };
inline constexpr int kCategories = 4;

// Key stems by category: "Lvl" + stem + N holds the level, "price" + stem + N the next step's
// price, N the bus number.
inline constexpr const char* kStems[kCategories] = {"Engine", "Nitro", "Handle", "Speed"};

inline std::string LevelKey(int category, int carNumber) {
    return std::string("Lvl") + kStems[category] + std::to_string(carNumber);
}

inline std::string PriceKey(int category, int carNumber) {
    return std::string("price") + kStems[category] + std::to_string(carNumber);
}

// The saved level, within 0 and the top: a damaged save cannot drive past the top level.
inline int Level(const cl::ProgressStore& store, int category, int carNumber) {
    return std::clamp(store.GetInt(LevelKey(category, carNumber)), 0, garage::kMaxUpgradeLevel);
}

// How far along a category is: 0 at level 0, 1 at the top.
inline float Share(int level) {
    return static_cast<float>(std::clamp(level, 0, garage::kMaxUpgradeLevel)) /
           static_cast<float>(garage::kMaxUpgradeLevel);
}

}  // namespace coachline::upgrades
