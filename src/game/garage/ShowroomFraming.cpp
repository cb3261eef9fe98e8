/*
 * Slides the picture with the camera's lens shift so that the subject sits in the middle of the
 * space the panels leave free, and moves the camera to a close-up while a focus entry is active.
 * LateUpdate runs Focus before Goal, because Goal measures the subject as seen from the camera's
 * new place. Both movements ease by unscaled time, so they go on when game time is stopped.
 */
#include "garage/ShowroomFraming.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

namespace {

constexpr float kReferenceLines = 720.0f;

}  // namespace

// Gives the wanted shift as a fraction of the screen's width. On 1280 by 720 with margin 20 and
// one panel from x 880 to the right edge, the free space is 0 to 860; a subject centred at 640
// then asks for (430 - 640) / 1280, about -0.164, on top of the present shift.
float ShowroomFraming::Goal(const cl::Camera& camera) const {
    const float width = static_cast<float>(engine().screen.width);
    const float height = static_cast<float>(engine().screen.height);
    if (width <= 0.0f || height <= 0.0f) return 0.0f;
    const float gap = margin * height / kReferenceLines;
    float left = 0.0f, right = width;
    for (const auto& panel : panels) {
        if (!panel || !panel->activeInHierarchy()) continue;
        const auto* rt = panel->GetComponent<cl::RectTransform>();
        if (!rt) continue;
        const glm::vec4 r = rt->ScreenRect(engine().screen.width, engine().screen.height);
        if (r.x + r.z * 0.5f > width * 0.5f)
            right = std::min(right, r.x - gap);
        else
            left = std::max(left, r.x + r.z + gap);
    }
    // No room between them: the coach stays in the middle.
    if (right <= left) return 0.0f;
    const cl::GameObject* piece = Subject();
    if (!piece) return ((left + right) * 0.5f - width * 0.5f) / width;
    const glm::vec4 box = cl::ScreenBox(camera, *piece, width, height);
    if (box.z <= 0.0f) return camera.lensShift.x;
    return camera.lensShift.x + ((left + right) * 0.5f - (box.x + box.z * 0.5f)) / width;
}

const cl::GameObject* ShowroomFraming::Subject() const {
    // Past the halfway point of the blend the framing aims at the close-up's point instead of the
    // whole showpiece.
    if (closeUp_ > 0.5f && focus_ >= 0) return focusPoints[static_cast<std::size_t>(focus_)].get();
    return showpiece.get();
}

int ShowroomFraming::ActiveFocus() const {
    // The shortest list bounds k, so one index is valid in all five; the first match wins.
    const std::size_t n =
        std::min({focusPanels.size(), focusShown.size(), focusPoints.size(), focusDistance.size(), focusLift.size()});
    for (std::size_t k = 0; k < n; ++k) {
        const auto& panel = focusPanels[k];
        const auto& shown = focusShown[k];
        if (panel && shown && focusPoints[k] && panel->activeInHierarchy() && shown->activeInHierarchy())
            return static_cast<int>(k);
    }
    return -1;
}

// After the orbit has placed the camera: blends it from there to the close-up and back.
void ShowroomFraming::Focus(float dt) {
    const int active = ActiveFocus();
    // The last entry is remembered after its panel closes, so the camera can blend back from it.
    if (active >= 0) focus_ = active;
    const float goal = active >= 0 ? 1.0f : 0.0f;
    closeUp_ += (goal - closeUp_) * std::min(1.0f, dt * focusRate);
    // Easing alone only creeps towards 0; the snap lets the return below leave the orbit's camera
    // untouched.
    if (active < 0 && closeUp_ < 0.001f) closeUp_ = 0.0f;
    if (closeUp_ == 0.0f || focus_ < 0) return;
    const auto k = static_cast<std::size_t>(focus_);
    const cl::GameObject* subject = focusPoints[k].get();
    if (!subject) return;
    const cl::Vec3 eye = transform().position();
    const cl::Vec3 ahead = transform().forward();
    const cl::Vec3 point = subject->transform().position();
    const cl::Vec3 closeEye = point - ahead * focusDistance[k] + cl::Vec3(0.0f, focusLift[k], 0.0f);
    const cl::Vec3 at = glm::mix(eye, closeEye, closeUp_);
    // On the orbit it looks the orbit's way; at the close-up, at the subject.
    const cl::Vec3 look = glm::mix(eye + ahead * glm::length(point - eye), point, closeUp_) - at;
    if (glm::length(look) < 1e-4f) return;
    const cl::Vec3 d = glm::normalize(look);
    // Yaw 0 faces +z and 90 faces +x; y is negated for pitch, so looking down is positive.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
    transform().SetPosition(at);
    transform().SetRotation(cl::QuatFromEuler({pitch, yaw, 0.0f}));
}

void ShowroomFraming::LateUpdate() {
    auto* cam = gameObject().GetComponent<cl::Camera>();
    if (!cam) return;
    const float dt = engine().time().unscaledDeltaTime;
    Focus(dt);
    const float step = std::min(1.0f, dt * followRate);
    cam->lensShift.x += (Goal(*cam) - cam->lensShift.x) * step;
}

void ShowroomFraming::Describe(cl::TypeBuilder<ShowroomFraming>& t) {
    t.Field("showpiece", &ShowroomFraming::showpiece)
        .Field("panels", &ShowroomFraming::panels)
        .Field("margin", &ShowroomFraming::margin)
        .Field("followRate", &ShowroomFraming::followRate)
        .Field("focusPanels", &ShowroomFraming::focusPanels)
        .Field("focusShown", &ShowroomFraming::focusShown)
        .Field("focusPoints", &ShowroomFraming::focusPoints)
        .Field("focusDistance", &ShowroomFraming::focusDistance)
        .Field("focusLift", &ShowroomFraming::focusLift)
        .Field("focusRate", &ShowroomFraming::focusRate);
}

}  // namespace coachline
