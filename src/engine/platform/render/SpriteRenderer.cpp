/*
 * Registers the sprite and color members as fields under those names.
 */
#include "platform/render/Render.hpp"

namespace cl {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
}

}  // namespace cl
