#include "platform/render/Render.hpp"

namespace cl {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material);
}

}  // namespace cl
