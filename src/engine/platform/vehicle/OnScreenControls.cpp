/*
 * Turns the held driving buttons, or the dragged wheel, into one VehicleInput per frame. Update
 * first brings the visible layout in line with the engine's setting and the pad, then reads the
 * pedals and the sideways slide of the finger on GO. That one slide value steers, eases the
 * throttle and drives the hint. The button steer and the wheel angle are kept between frames, so
 * steering builds up and returns gradually.
 */
#include "platform/vehicle/OnScreenControls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/ControlLayout.hpp"

namespace cl {

namespace {

// Screen angle of `p` about `centre` in degrees; screen y points down, so it grows clockwise.
float AngleAbout(Vec2 centre, Vec2 p) { return glm::degrees(std::atan2(p.y - centre.y, p.x - centre.x)); }

// Brings an angle difference to its shortest equivalent: 350 becomes -10 and -350 becomes 10.
float Wrap180(float degrees) { return std::remainder(degrees, 360.0f); }

// Moves by at most `step` and lands exactly on the target without overshooting; `step` must not be
// negative, since it forms both clamp bounds.
float Approach(float value, float target, float step) { return value + std::clamp(target - value, -step, step); }

}  // namespace

void OnScreenControls::Describe(TypeBuilder<OnScreenControls>& t) {
    t.Field("buttonsLayout", &OnScreenControls::buttonsLayout)
        .Field("wheelLayout", &OnScreenControls::wheelLayout)
        .Field("throttleButton", &OnScreenControls::throttleButton)
        .Field("brakeButton", &OnScreenControls::brakeButton)
        .Field("leftButton", &OnScreenControls::leftButton)
        .Field("rightButton", &OnScreenControls::rightButton)
        .Field("wheel", &OnScreenControls::wheel)
        .Field("wheelThrottleButton", &OnScreenControls::wheelThrottleButton)
        .Field("wheelBrakeButton", &OnScreenControls::wheelBrakeButton)
        .Field("reverseButton", &OnScreenControls::reverseButton)
        .Field("wheelReverseButton", &OnScreenControls::wheelReverseButton)
        .Field("reverseGear", &OnScreenControls::reverseGear)
        .Field("reverseLitColor", &OnScreenControls::reverseLitColor)
        .Field("reverseUnlitColor", &OnScreenControls::reverseUnlitColor)
        .Field("wheelTurn", &OnScreenControls::wheelTurn)
        .Field("wheelReturnSpeed", &OnScreenControls::wheelReturnSpeed)
        .Field("buttonSteerSpeed", &OnScreenControls::buttonSteerSpeed)
        .Field("slideSteerRange", &OnScreenControls::slideSteerRange)
        .Field("slideDeadZone", &OnScreenControls::slideDeadZone)
        .Field("slideThrottle", &OnScreenControls::slideThrottle)
        .Field("slideHint", &OnScreenControls::slideHint)
        .Field("slideLearnedKey", &OnScreenControls::slideLearnedKey)
        .Method("ToggleReverse", &OnScreenControls::ToggleReverse);
}

void OnScreenControls::Start() { ShowLayout(cl::ControlLayoutOf(engine())); }

// Records the layout and the pad state it applied, which Update compares against so that the
// objects are switched only on a change.
void OnScreenControls::ShowLayout(ControlLayout layout) {
    const bool wheelShown = layout == ControlLayout::SteeringWheel;
    const auto* pad = engine().Service<Gamepad>();
    padHides_ = pad && pad->inUse;
    if (GameObject* b = buttonsLayout.get()) b->SetActive(!wheelShown && !padHides_);
    if (GameObject* w = wheelLayout.get()) w->SetActive(wheelShown && !padHides_);
    shown_ = layout;
    layoutApplied_ = true;
}

// The pressed flag alone is not enough: a button that is hidden, disabled or not interactable
// counts as let go.
bool OnScreenControls::Held(const Ref<Button>& b) const {
    const Button* button = b.get();
    return button && button->pressed && button->isActiveAndEnabled() && button->interactable;
}

void OnScreenControls::Update() {
    const auto* pad = engine().Service<Gamepad>();
    const bool padHides = pad && pad->inUse;
    if (!layoutApplied_ || cl::ControlLayoutOf(engine()) != shown_ || padHides != padHides_)
        ShowLayout(cl::ControlLayoutOf(engine()));
    // The controls answer the finger in real time, also while the level runs slowed down.
    const float dt = engine().time().unscaledDeltaTime;
    VehicleInput in;
    // The reverse gear flips only the sign of the throttle; the brake stays positive in either
    // gear.
    const float ahead = reverseGear ? -1.0f : 1.0f;
    std::optional<float> slide;
    if (shown_ == ControlLayout::Buttons) {
        // Left and right held together cancel to 0. At the default speed of 10, a frame of 0.05 s
        // moves the steer by 0.5, so full lock takes two such frames.
        const float target = (Held(rightButton) ? 1.0f : 0.0f) - (Held(leftButton) ? 1.0f : 0.0f);
        buttonSteer_ = Approach(buttonSteer_, target, buttonSteerSpeed * dt);
        slide = Slide(throttleButton);
        // Within the dead zone the slide is exactly 0, and the steering buttons keep their say.
        in.steer = slide && *slide != 0.0f ? *slide : buttonSteer_;
        in.throttle = Held(throttleButton) ? ahead : 0.0f;
        // The STOP pedal brakes and holds a standing bus; it never backs it away.
        in.brake = Held(brakeButton) ? 1.0f : 0.0f;
        // Drops any hold on the wheel, so a return to the wheel layout does not carry on an old
        // drag.
        grabbing_ = false;
    } else {
        slide = Slide(wheelThrottleButton);
        // Must run before the steer is read, as it updates wheelAngle_ for this frame.
        TurnWheel(dt, slide);
        in.steer = wheelTurn > 0.0f ? std::clamp(wheelAngle_ / wheelTurn, -1.0f, 1.0f) : 0.0f;
        in.throttle = Held(wheelThrottleButton) ? ahead : 0.0f;
        in.brake = Held(wheelBrakeButton) ? 1.0f : 0.0f;
        buttonSteer_ = 0.0f;
    }
    // With slideThrottle at 0.35, half a slide leaves 1 - 0.65 * 0.5 = 0.675 of the pull and a
    // full slide 0.35. The factor is never negative, so reverse keeps its sign.
    if (slide) in.throttle *= 1.0f - (1.0f - std::clamp(slideThrottle, 0.0f, 1.0f)) * std::abs(*slide);
    input_ = in;
    ShowSlideHint(slide);
    LightReverse();
}

// No value means no finger holds GO, as when a key does; 0 means a finger holds it but is still
// within the dead zone. Callers rely on the difference.
std::optional<float> OnScreenControls::Slide(const Ref<Button>& go) const {
    const Button* button = go.get();
    const auto* events = engine().Service<EventSystem>();
    if (!button || !events || !Held(go)) return std::nullopt;
    const std::optional<Touch> finger = events->HolderOf(*button);
    if (!finger) return std::nullopt;
    // Scales screen pixels to the 720-line reference. On a screen 1440 high, a slide of 98 pixels
    // counts as 49, and with the defaults gives (49 - 8) / 82 = 0.5.
    const float reference = engine().screen.height > 0 ? 720.0f / static_cast<float>(engine().screen.height) : 1.0f;
    const float dx = (finger->position.x - finger->pressedAt.x) * reference;
    // The floor of 1 keeps the division valid when the range is no larger than the dead zone.
    const float reach = std::max(slideSteerRange - slideDeadZone, 1.0f);
    const float amount = std::clamp((std::abs(dx) - slideDeadZone) / reach, 0.0f, 1.0f);
    return dx < 0.0f ? -amount : amount;
}

void OnScreenControls::ShowSlideHint(const std::optional<float>& slide) {
    GameObject* hint = slideHint.get();
    if (!hint) return;
    // The flag makes the store write happen once per component, and keeps the hint away even when
    // there is no key or store.
    if (slide && *slide != 0.0f && !slideLearned_) {
        slideLearned_ = true;
        if (!slideLearnedKey.empty() && engine().hasStore()) engine().store().SetInt(slideLearnedKey, 1);
    }
    const bool learned =
        slideLearned_ || (!slideLearnedKey.empty() && engine().hasStore() && engine().store().GetInt(slideLearnedKey) == 1);
    const bool show = slide.has_value() && !learned;
    if (hint->activeSelf() != show) hint->SetActive(show);
}

// Runs every frame for the buttons of both layouts, so they agree with reverseGear however it was
// changed.
void OnScreenControls::LightReverse() {
    for (const Ref<Button>* b : {&reverseButton, &wheelReverseButton})
        if (Button* button = b->get())
            if (auto* face = button->gameObject().GetComponent<Image>())
                face->color = reverseGear ? reverseLitColor : reverseUnlitColor;
}

// Works out who holds the wheel by comparing this frame's touches with those of the last update,
// then turns it by the drag, by the slide on GO or back towards centre, in that order of
// precedence.
void OnScreenControls::TurnWheel(float dt, std::optional<float> slide) {
    Image* image = wheel.get();
    const auto* events = engine().Service<EventSystem>();
    const auto* rt = image ? image->gameObject().GetComponent<RectTransform>() : nullptr;
    const bool usable = image && rt && events && image->isActiveAndEnabled();
    const std::vector<Touch> touches = events ? events->touches() : std::vector<Touch>{};
    const auto seen = [&](int id) { return std::find(fingersSeen_.begin(), fingersSeen_.end(), id) != fingersSeen_.end(); };
    const Touch* holder = nullptr;
    for (const Touch& t : touches)
        if (grabbing_ && t.id == grabFinger_ && seen(t.id)) holder = &t;
    if (usable) {
        const glm::vec4 r = rt->ScreenRect(engine().screen.width, engine().screen.height);
        // The pivot's y is measured upwards but screen y downwards, hence the flip: a pivot y of
        // 0.25 in a rect 200 high lies 150 below its top.
        const Vec2 centre(r.x + rt->pivot.x * r.z, r.y + (1.0f - rt->pivot.y) * r.w);
        if (holder) {
            const float now = AngleAbout(centre, holder->position);
            // Adds the change since the last frame, not the absolute angle, so a finger crossing
            // from 179 to -179 degrees turns the wheel by 2, not by -358.
            wheelAngle_ = std::clamp(wheelAngle_ + Wrap180(now - grabAngle_), -wheelTurn, wheelTurn);
            // Also follows the finger while the wheel is stopped at full lock, so dragging back
            // turns it at once.
            grabAngle_ = now;
        } else {
            // A finger that lands on the wheel takes hold of it.
            const float radius = 0.5f * std::min(r.z, r.w);
            // Only a finger that was not down at the last update can take hold; one that slides
            // onto the wheel from elsewhere is ignored.
            for (const Touch& t : touches) {
                if (seen(t.id) || glm::length(t.position - centre) > radius) continue;
                holder = &t;
                grabFinger_ = t.id;
                // The drag is measured from the landing point, so the wheel does not jump to the
                // finger.
                grabAngle_ = AngleAbout(centre, t.position);
                break;
            }
        }
    }
    grabbing_ = usable && holder;
    // Refreshed only after the searches above, which need the previous frame's list to tell a new
    // finger from an old one.
    fingersSeen_.clear();
    for (const Touch& t : touches) fingersSeen_.push_back(t.id);
    // A finger held on GO turns the wheel as far as it slid; a let-go wheel turns back.
    if (!grabbing_ && slide)
        wheelAngle_ = *slide * wheelTurn;
    else if (!grabbing_)
        wheelAngle_ = Approach(wheelAngle_, 0.0f, wheelReturnSpeed * dt);
    // The UI turns positive angles anticlockwise.
    if (image) image->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -wheelAngle_));
}

// Clears the published input, so a pedal held at that moment does not stay down for whoever reads
// input() afterwards. The wheel's angle and the reverse gear are kept.
void OnScreenControls::OnDisable() {
    input_ = VehicleInput{};
    grabbing_ = false;
    buttonSteer_ = 0.0f;
}

}  // namespace cl
