#include <gtest/gtest.h>

#include <map>

#include "desktop/SurfaceVariant.hpp"

namespace coachline {
namespace {

constexpr SurfaceKind kKinds[] = {SurfaceKind::Standard, SurfaceKind::Road,    SurfaceKind::Building,
                                  SurfaceKind::Grass,    SurfaceKind::Foliage, SurfaceKind::Glass};

SurfaceVariant::Needs Everything() { return {true, true, true, true, true}; }

// A kind keeps the features its program reads and drops the rest, so items that draw alike
// share one program: glass never reads the sun's map or the lamps, only the standard surface
// mirrors, the road and the facades paint their own colours.
TEST(SurfaceVariant, KindsKeepOnlyTheFeaturesTheyRead) {
    struct Case {
        SurfaceKind kind;
        bool shadows, lamps, textured, mirror, far;
    };
    const Case cases[] = {
        {SurfaceKind::Standard, true, true, true, true, true},
        {SurfaceKind::Road, true, true, false, false, true},
        {SurfaceKind::Building, true, true, false, false, true},
        {SurfaceKind::Grass, true, true, false, false, true},
        {SurfaceKind::Foliage, true, true, false, false, true},
        {SurfaceKind::Glass, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        const SurfaceVariant v = SurfaceVariant::For(c.kind, FogKind::Linear, Everything());
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.fog, FogKind::Linear);
        EXPECT_EQ(v.shadows, c.shadows);
        EXPECT_EQ(v.lamps, c.lamps);
        EXPECT_EQ(v.textured, c.textured);
        EXPECT_EQ(v.mirror, c.mirror);
        EXPECT_EQ(v.far, c.far);
        // Nothing asked for, nothing compiled in.
        EXPECT_EQ(SurfaceVariant::For(c.kind, FogKind::None, {}), (SurfaceVariant{c.kind}));
    }
}

// Every variant For can return has its own program slot in range: two variants sharing a slot
// would draw one with the other's program.
TEST(SurfaceVariant, EveryVariantHasItsOwnSlot) {
    std::map<std::size_t, SurfaceVariant> slots;
    for (SurfaceKind kind : kKinds)
        for (FogKind fog : {FogKind::None, FogKind::Linear, FogKind::Exponential})
            for (int bits = 0; bits < 32; ++bits) {
                const SurfaceVariant::Needs needs{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                                                  (bits & 16) != 0};
                const SurfaceVariant v = SurfaceVariant::For(kind, fog, needs);
                ASSERT_LT(v.Index(), SurfaceVariant::kCount);
                const auto [at, fresh] = slots.emplace(v.Index(), v);
                EXPECT_TRUE(fresh || at->second == v) << "slot " << v.Index();
            }
}

}  // namespace
}  // namespace coachline
