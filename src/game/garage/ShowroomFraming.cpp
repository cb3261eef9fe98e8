/*
 * Slides the camera's horizontal lens shift, frame by frame, towards the value Goal works out.
 * Goal narrows the screen to the span left free by the shown panels, then turns the distance from
 * the coach's centre to the middle of that span into a fraction of the screen width.
 */
#include "garage/ShowroomFraming.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

namespace {

constexpr float kReferenceLines = 720.0f;

}  // namespace

float ShowroomFraming::Goal(const cl::Camera& camera) const {
    const float width = static_cast<float>(engine().screen.width);
    const float height = static_cast<float>(engine().screen.height);
    if (width <= 0.0f || height <= 0.0f) return 0.0f;
    // The margin grows with the screen: 16 at 1080 lines becomes 24 pixels.
    const float gap = margin * height / kReferenceLines;
    float left = 0.0f, right = width;
    for (const auto& panel : panels) {
        if (!panel || !panel->activeInHierarchy()) continue;
        const auto* rt = panel->GetComponent<cl::RectTransform>();
        if (!rt) continue;
        const glm::vec4 r = rt->ScreenRect(engine().screen.width, engine().screen.height);
        // The panel's centre decides its side. On a 1600 pixel screen, a panel from 1200 to 1600
        // has its centre at 1400, past 800, so it pulls the right edge in.
        if (r.x + r.z * 0.5f > width * 0.5f)
            right = std::min(right, r.x - gap);
        else
            left = std::max(left, r.x + r.z + gap);
    }
    // No room between them: the coach stays in the middle.
    if (right <= left) return 0.0f;
    if (!showpiece) return ((left + right) * 0.5f - width * 0.5f) / width;
    const glm::vec4 box = cl::ScreenBox(camera, *showpiece, width, height);
    if (box.z <= 0.0f) return camera.lensShift.x;
    return camera.lensShift.x + ((left + right) * 0.5f - (box.x + box.z * 0.5f)) / width;
}

void ShowroomFraming::LateUpdate() {
    auto* cam = gameObject().GetComponent<cl::Camera>();
    if (!cam) return;
    // Capped at 1 so a long frame lands on the goal instead of overshooting: at rate 8, 0.05 s
    // covers 40% of the distance.
    const float step = std::min(1.0f, engine().time().unscaledDeltaTime * followRate);
    cam->lensShift.x += (Goal(*cam) - cam->lensShift.x) * step;
}

void ShowroomFraming::Describe(cl::TypeBuilder<ShowroomFraming>& t) {
    t.Field("showpiece", &ShowroomFraming::showpiece)
        .Field("panels", &ShowroomFraming::panels)
        .Field("margin", &ShowroomFraming::margin)
        .Field("followRate", &ShowroomFraming::followRate);
}

}  // namespace coachline
