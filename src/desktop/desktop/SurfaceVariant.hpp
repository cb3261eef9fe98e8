#pragma once
#include <cstddef>

#include "desktop/ShaderSources.hpp"

namespace coachline {

// How the camera being drawn fogs what it sees: each mode is a program of its own.
enum class FogKind { None, Linear, Exponential };
constexpr std::size_t kFogKinds = 3;

// Which scene program draws a surface: its kind and the features compiled into it. A software
// rasteriser runs both sides of every per-pixel branch, so each feature a surface may lack is a
// program without it rather than a test in the shader.
struct SurfaceVariant {
    // What an item asks for, worked out per camera.
    struct Needs {
        bool shadowed = false;  // the sun's map reaches it
        bool lamplit = false;   // a lamp reaches it
        bool textured = false;  // its material has a texture
        bool mirror = false;    // metallic: it mirrors the sky
        bool far = false;       // all of it beyond the distance fine detail shows at
    };

    SurfaceKind kind = SurfaceKind::Standard;
    FogKind fog = FogKind::None;
    bool shadows = false;
    bool lamps = false;
    bool textured = false;
    bool mirror = false;
    bool far = false;

    // The program for an item: features its kind has no use for are left out, so items that
    // draw alike share a program.
    static SurfaceVariant For(SurfaceKind kind, FogKind fog, const Needs& needs);
    // A distinct slot below kCount for every variant For can return.
    std::size_t Index() const;
    static constexpr std::size_t kCount = kSurfaceKinds * kFogKinds * 32;

    bool operator==(const SurfaceVariant&) const = default;
};

}  // namespace coachline
