/*
 * Describes a mesh renderer's fields, limiting mesh names to the built-in list.
 */
#include "platform/render/Render.hpp"

#include "platform/render/BuiltinMeshes.hpp"

namespace cl {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.OneOf("mesh", &MeshRenderer::mesh, kBuiltinMeshes).Field("material", &MeshRenderer::material);
}

}  // namespace cl
