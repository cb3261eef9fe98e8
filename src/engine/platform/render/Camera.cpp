/*
 * Works out a camera's aspect, picks the main camera and projects an object's hierarchy to a pixel
 * rectangle. ScreenBox takes its aspect from the width and height it is given, not from aspect(),
 * and shares the lens shift through Shifted.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"

namespace cl {

float Camera::aspect() const {
    if (aspectOverride > 0.0f) return aspectOverride;
    const Screen& s = engine().screen;
    // The viewport's z and w scale the screen size: 1920 x 1080 with z = 0.5 and w = 1 gives 960 /
    // 1080, about 0.89.
    const float w = static_cast<float>(s.width) * viewport.z;
    const float h = static_cast<float>(s.height) * viewport.w;
    // A collapsed viewport still needs a usable projection.
    return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

// The translation is applied after the projection, so the offset grows with w and the divide
// cancels it: lensShift.x = 0.25 moves everything by 0.5 in NDC, a quarter of the view, at any
// depth.
Mat4 Camera::Shifted(const Mat4& projection) const {
    // Clip-space x and y run -w to w across the view: a view width is 2 w.
    return glm::translate(Mat4(1.0f), Vec3(2.0f * lensShift.x, 2.0f * lensShift.y, 0.0f)) * projection;
}

// The first active camera tagged MainCamera wins; failing that, the first active one in component
// order, or null.
Camera* Camera::main(Engine& engine) {
    Camera* first = nullptr;
    for (Component* c : engine.components()) {
        auto* cam = CastTo<Camera>(c);
        if (!cam || cam->destroyed() || !cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().tag == "MainCamera") return cam;
        if (!first) first = cam;
    }
    return first;
}

glm::vec4 ScreenBox(const Camera& camera, const GameObject& object, float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return glm::vec4(0.0f);
    const float aspect = width / height;
    // Keeps near above zero and far beyond near, or the projection would divide by zero.
    const float nearClip = std::max(camera.nearClipPlane, 0.01f);
    const float farClip = std::max(camera.farClipPlane, nearClip + 0.01f);
    const float s = camera.orthographicSize;
    const Mat4 proj = camera.Shifted(
        camera.orthographic ? glm::ortho(-s * aspect, s * aspect, -s, s, nearClip, farClip)
                            : glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect,
                                               nearClip, farClip));
    const Transform& t = camera.transform();
    const Mat4 camWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The scene looks down +z; the projection looks down -z.
    const Mat4 viewProj = proj * glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(camWorld);
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    std::vector<const GameObject*> stack{&object};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here also skips the children, which are pushed only below.
        if (!o->activeInHierarchy()) continue;
        stack.insert(stack.end(), o->children().begin(), o->children().end());
        if (!o->GetComponent<MeshRenderer>()) continue;
        const Mat4 world = viewProj * o->transform().LocalToWorld();
        for (int k = 0; k < 8; ++k) {
            // The bits of k pick the signs: k = 5 gives (0.5, -0.5, 0.5).
            const glm::vec4 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f, 1.0f);
            const glm::vec4 clip = world * corner;
            // A corner at or behind the eye plane would divide by zero or come out mirrored.
            if (clip.w <= 0.0f) continue;
            const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
            // Pixel y runs down from the top, so NDC y = 1 maps to 0.
            const Vec2 px((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height);
            lo = glm::min(lo, px);
            hi = glm::max(hi, px);
        }
    }
    // lo and hi start inverted and stay so when no corner was projected.
    if (hi.x < lo.x) return glm::vec4(0.0f);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("viewport", &Camera::viewport)
        .Field("background", &Camera::background)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("lensShift", &Camera::lensShift);
}

}  // namespace cl
