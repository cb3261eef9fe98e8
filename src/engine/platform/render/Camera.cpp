#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"

namespace cl {

float Camera::aspect() const {
    if (aspectOverride > 0.0f) return aspectOverride;
    const Screen& s = engine().screen;
    const float w = static_cast<float>(s.width) * viewport.z;
    const float h = static_cast<float>(s.height) * viewport.w;
    // A collapsed viewport still needs a usable projection.
    return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

Camera* Camera::main(Engine& engine) {
    Camera* first = nullptr;
    for (Component* c : engine.components()) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (!cam || cam->destroyed() || !cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().tag == "MainCamera") return cam;
        if (!first) first = cam;
    }
    return first;
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("viewport", &Camera::viewport)
        .Field("background", &Camera::background)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize);
}

}  // namespace cl
