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

}  // namespace coachline
