#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "state/CoinBalance.hpp"

namespace coachline {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(CoinBalance, ChangesAreExactInsideTheRangeAndStopAtItsEnds) {
    struct Case {
        std::int64_t balance, change;
        int kept;
    };
    const Case cases[] = {
        {5000, 3000, 8000},
        {150, -200, -50},                  // a fine may leave a negative balance
        {kMax - 100, 9000, kMax},          // a drop-off pay near the top
        {kMin + 150, -200, kMin},          // a fine near the bottom
        {kMax, -static_cast<std::int64_t>(kMin), kMax},  // a hostile saved price
        {kMin, kMin, kMin},
        {kMax, kMin, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CoinBalance(c.balance, c.change), c.kept) << c.balance << " + " << c.change;
}

}  // namespace
}  // namespace coachline
