#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace coachline {

// The balance after a coin change: computed in 64 bits and kept within the range the store's
// int holds, so a balance near either end stops there instead of wrapping to the other.
constexpr int CoinBalance(std::int64_t balance, std::int64_t change) {
    return static_cast<int>(std::clamp<std::int64_t>(balance + change, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace coachline
