#include "desktop/SurfaceVariant.hpp"

#include <array>

namespace coachline {

namespace {

// Which features each kind's program reads, in SurfaceKind's order.
struct KindFeatures {
    bool shadows, lamps, textured, mirror, far;
};
constexpr std::array<KindFeatures, kSurfaceKinds> kFeatures{{
    {true, true, true, true, true},       // Standard
    {true, true, false, false, true},     // Road: its own paint, no texture
    {true, true, false, false, true},     // Building
    {true, true, false, false, true},     // Grass
    {true, true, false, false, true},     // Foliage
    {false, false, true, false, false},   // Glass: the sky's mirror and the sun's glint only
}};

}  // namespace

SurfaceVariant SurfaceVariant::For(SurfaceKind kind, FogKind fog, const Needs& needs) {
    const KindFeatures& f = kFeatures[static_cast<std::size_t>(kind)];
    SurfaceVariant v;
    v.kind = kind;
    v.fog = fog;
    v.shadows = f.shadows && needs.shadowed;
    v.lamps = f.lamps && needs.lamplit;
    v.textured = f.textured && needs.textured;
    v.mirror = f.mirror && needs.mirror;
    v.far = f.far && needs.far;
    return v;
}

std::size_t SurfaceVariant::Index() const {
    const std::size_t bits = (shadows ? 1u : 0u) | (lamps ? 2u : 0u) | (textured ? 4u : 0u) | (mirror ? 8u : 0u) |
                             (far ? 16u : 0u);
    return (static_cast<std::size_t>(kind) * kFogKinds + static_cast<std::size_t>(fog)) * 32 + bits;
}

}  // namespace coachline
