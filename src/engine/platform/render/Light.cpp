/*
 * Describes a light's fields to the type builder, pairing each text key with the member that holds
 * it.
 */
#include "platform/render/Render.hpp"

namespace cl {

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("kind", &Light::kind)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("spotCutoff", &Light::spotCutoff);
}

}  // namespace cl
