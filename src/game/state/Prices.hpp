#pragma once
#include <limits>
#include <string_view>

namespace coachline {

// A fuel panel button: at `fullFrom` fuel or more it tops the tank up, below it adds `partial`.
struct FuelOffer {
    std::string_view operation;
    int price;
    float fullFrom;
    float partial;
};

inline constexpr float kFullTank = 100.0f;
inline constexpr FuelOffer kFuel100{"Fuel100", 100, 70.0f, 25.0f};
inline constexpr FuelOffer kFuel300{"Fuel300", 300, 45.0f, 50.0f};
inline constexpr FuelOffer kFuel500{"Fuel500", 500, -std::numeric_limits<float>::infinity(), 0.0f};
inline constexpr FuelOffer kFuelOffers[] = {kFuel500, kFuel300, kFuel100};

// The garage: each item of a family costs the same; an upgrade step costs 1000 more than the last.
inline constexpr int kSkinPrice = 15000;
inline constexpr int kColorPrice = 10000;
inline constexpr int kSeatPrice = 20000;
inline constexpr int kTyrePrice = 10000;
inline constexpr int kRimPrice = 10000;
inline constexpr int kLogoPrice = 10000;
inline constexpr int kDesignPrice = 10000;
inline constexpr int kUpgradeStep = 1000;

}  // namespace coachline
