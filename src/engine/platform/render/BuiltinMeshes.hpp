#pragma once
#include <array>
#include <string_view>

namespace cl {

// The meshes every renderer draws, by the names `MeshRenderer::mesh` takes: a unit cube, a
// 10 x 10 plane facing up, a unit quad facing -z, a cylinder and a capsule of radius 0.5 and
// height 2, a sphere of radius 0.5.
inline constexpr std::array<std::string_view, 6> kBuiltinMeshes{"cube",     "plane",  "quad",
                                                                "cylinder", "sphere", "capsule"};

}  // namespace cl
