#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace cl {
enum class MaterialShader;
}  // namespace cl

namespace coachline {

struct SurfaceVariant;

// The procedural surfaces a material picks by its shader name.
enum class SurfaceKind { Standard, Road, Building, Grass, Foliage, Glass };

// False for a shader no surface draws (the sky's).
bool SurfaceKindOf(cl::MaterialShader shader, SurfaceKind& out);
bool IsTransparentSurface(SurfaceKind kind);
constexpr std::size_t kSurfaceKinds = 6;
// Metres from the eye beyond which a whole object is drawn without fine detail (noise,
// highlights); nearer programs fade that detail out over the 15 m before it.
constexpr float kFarFrom = 70.0f;

// GLSL ES 3.00 sources of the scene pass and the sun's shadow pass.
// The variant's features are compiled in or left out.
std::string SceneVertexSource(const SurfaceVariant& variant);
// A mesh's vertex and per-instance (MeshInstance) inputs, for any program drawing the scene's
// meshes, with the functions that read them: InstanceModel, AxisScale and WorldNormal.
std::string MeshInputs();
std::string SceneFragmentSource(const SurfaceVariant& variant);
// The sun's depth map: positions only.
std::string DepthVertexSource();
std::string DepthFragmentSource();
// Depth-only cover of a whole viewport at the near plane; DepthFragmentSource is its fragment.
std::string CoverVertexSource();

}  // namespace coachline
