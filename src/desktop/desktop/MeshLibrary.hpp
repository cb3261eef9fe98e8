#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <string_view>

#include "desktop/GlGeneration.hpp"
#include "platform/Math.hpp"
#include "platform/render/BuiltinMeshes.hpp"

namespace coachline {

// A mesh on the GPU: positions, normals and uvs interleaved, 16-bit indices.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    cl::Vec3 halfExtent{0.5f};        // of the unscaled mesh, for culling and the procedural shaders
    const GpuMesh* coarse = nullptr;  // fewer triangles for far, small or shadow-only copies
    const GpuMesh* medium = nullptr;  // between the two, for a shape of middling size on screen
};

// One drawn copy of a mesh, as the scene shaders read it per instance.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 uvRect;  // offset and size within the texture
    glm::vec4 params;  // seed, glossiness, metallic, unused
};

// The engine's built-in meshes (cl::kBuiltinMeshes), built once, sized as the scene files expect.
class MeshLibrary {
public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    void Build();
    // Null for a name that is no primitive.
    const GpuMesh* Find(std::string_view name) const;
    // Binds the mesh for an instanced draw of the instances from `first` on in `instances`
    // (a buffer of MeshInstance); ES 3.0 has no base instance, so the attributes move instead.
    static void Bind(const GpuMesh& mesh, GLuint instances, std::size_t first);

private:
    std::array<GpuMesh, cl::kBuiltinMeshes.size()> meshes_{};
    std::array<GpuMesh, cl::kBuiltinMeshes.size()> coarse_{};  // the round shapes only
    std::array<GpuMesh, cl::kBuiltinMeshes.size()> medium_{};  // the round shapes only
    GlStamp names_;
};

}  // namespace coachline
