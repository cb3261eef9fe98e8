/*
 * Keeps a camera on an orbit around target, described by yaw x, pitch y and distance. OnGUI()
 * follows the press and decides isDrag; Update() lets ReturnMove() and PresetMove() change the
 * orbit values; LateUpdate() adds the drag or the idle turn and has Place() write the transform. A
 * preset is requested through the shared VehicleSelection::target, and backtargrtcount remembers
 * which one a later return has to undo. isDrag is static, so all instances share it.
 */
#include "menu/RG_RotateAround.hpp"

#include <algorithm>
#include <cmath>

#include "garage/VehicleSelection.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/ui/Ui.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

// Multiplied by xSpeed or ySpeed this gives degrees per pixel: at xSpeed 250, a finger moving 10
// pixels turns the yaw by 10 * 250 * 0.008 = 20 degrees.
constexpr float kTouchFactor = 0.008f;
constexpr float kMouseFactor = 0.02f;
// An input axis "Mouse X" / "Mouse Y" reads a tenth of the pixels moved, up positive.
constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kLimitDelay = 1.5f;
constexpr float kLoweredPitchLimit = 20.0f;
constexpr float kCountingRate = 0.02f;
constexpr float kCountingEnd = 0.01f;
constexpr float kDragPixels = 5.0f;
constexpr float kDistanceStep = 0.1f;
constexpr float kFarDistance = 18.45f;

// Euler angles of a transform read 0 to 360.
float Unwrapped(float degrees) {
    // fmod keeps the sign of its input, so a negative remainder needs one more turn: -30 becomes
    // 330, and 390 becomes 30.
    const float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

void RG_RotateAround::Start() {
    isDrag = false;
    const cl::Vec3 angles = transform().eulerAngles();
    x = Unwrapped(angles.y);
    y = Unwrapped(angles.x);
    // Keeps physics from turning the body, since this class sets the rotation itself.
    if (auto* body = gameObject().GetComponent<cl::Rigidbody>()) body->freezeRotation = true;
    rotation = cl::QuatFromEuler({y, x, 0.0f});
    // Stepping back by distance along the rotated z axis leaves the target straight ahead on that
    // axis. Without a target the origin stands in for it.
    position = rotation * cl::Vec3(0.0f, 0.0f, -distance) + (target ? target->transform().position() : cl::Vec3(0.0f));
    transform().SetRotation(rotation);
    transform().SetPosition(position);
    // The configured yMaxLimit holds for the first 1.5 seconds only. After that the limit is 20,
    // and the next Place() pulls a steeper pitch down to it.
    Invoke("limitcall", kLimitDelay);
}

void RG_RotateAround::LateUpdate() {
    if (target && isDrag) {
        const auto* ui = engine().Service<cl::EventSystem>();
        const std::optional<cl::Touch> first = FirstTouch();
        if (Mobile()) {
            if (first) {
                // Screen pixels grow downwards; a finger moving up pitches the camera down.
                x += first->delta.x * xSpeed * kTouchFactor;
                y -= -first->delta.y * ySpeed * kTouchFactor;
            }
        } else if (ui) {
            // The mouse moves its axes held or not; a finger on a desktop's screen moves them too.
            const cl::Vec2 d = first ? first->delta : ui->pointer().delta;
            // The same 10 pixels that turn the yaw by 20 degrees with a finger on mobile give 10 *
            // 0.1 * 250 * 0.02 = 5 degrees here.
            x += d.x * kMouseAxisPerPixel * xSpeed * kMouseFactor;
            y -= -d.y * kMouseAxisPerPixel * ySpeed * kMouseFactor;
        }
    } else {
        // Place() dereferences target, so a missing one has to end the call here.
        if (!target) return;
        // The idle turn, replaced by the drag while isDrag holds. With rotationSpeed 1 and xSpeed
        // 250 it makes 5 degrees per second; with the default 0 the camera stands still.
        x += rotationSpeed * engine().time().deltaTime * xSpeed * kMouseFactor;
    }
    Place();
}

// Needs a target. The pitch is clamped on every call, but x must stay unwrapped, because
// PresetMove() compares it with values beyond a full turn, such as 400 and 500.
void RG_RotateAround::Place() {
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    rotation = cl::QuatFromEuler({y, x, 0.0f});
    position = rotation * cl::Vec3(0.0f, 0.0f, -distance) + target->transform().position();
    transform().SetRotation(rotation);
    transform().SetPosition(position);
}

// Takes off or adds one turn at most before limiting. With limits -20 and 80, 370 becomes 10,
// while 800 becomes 440 and ends at 80.
float RG_RotateAround::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle < min ? min : (angle > max ? max : angle);
}

void RG_RotateAround::OnGUI() {
    const auto* ui = engine().Service<cl::EventSystem>();
    if (!ui || (!movementStart && !releaseOwed_)) return;
    const std::vector<cl::Touch> touches = ui->touches();
    if (touches.size() >= 2) isDrag = false;
    // The finger's id is remembered so that another finger's movement or lift is not taken for
    // this press.
    if (!touches.empty() && touches.front().pressedThisFrame) {
        pressed_ = true;
        pressedFinger_ = touches.front().id;
        mouseDownPosition = touches.front().pressedAt;
    }
    const auto pressedOne = [this](const cl::Touch& t) { return pressed_ && t.id == pressedFinger_; };
    const auto held = std::find_if(touches.begin(), touches.end(), pressedOne);
    if (held != touches.end() && (held->delta.x != 0.0f || held->delta.y != 0.0f)) {
        // Stops the countdown left by an earlier release, which would otherwise end this new drag.
        CancelInvoke("StartCounting");
        counter = 0.0f;
        isDrag = true;
    }
    const auto& lifted = ui->lifted();
    if (const auto up = std::find_if(lifted.begin(), lifted.end(), pressedOne); up != lifted.end()) {
        pressed_ = false;
        releaseOwed_ = false;
        mouseUpPosition = up->position;
        xMouseMoved = std::abs(mouseDownPosition.x - mouseUpPosition.x);
        yMouseMoved = std::abs(mouseDownPosition.y - mouseUpPosition.y);
        // Both axes must have moved at least 5 pixels for the drag to end through StartCounting().
        // A press that ends 40 pixels across and 3 down clears isDrag at once.
        if (xMouseMoved >= kDragPixels && yMouseMoved >= kDragPixels)
            InvokeRepeating("StartCounting", kCountingRate, kCountingRate);
        else
            isDrag = false;
    }
}

// Adds one frame's time per call. At 60 frames per second the first call adds about 0.017 and
// already passes 0.01; at 250 it takes three calls of 0.004. The repeat itself runs on until
// OnGUI() cancels it.
void RG_RotateAround::StartCounting() {
    counter += engine().time().deltaTime;
    if (counter > kCountingEnd) isDrag = false;
}

void RG_RotateAround::Update() {
    // Only fingers come two at a time, on a phone or on a desktop's touch screen.
    if (TouchCount() >= 2) isDrag = false;
    // Scales the preset speeds by frame time. With xSpeed 250 and a frame of 0.02 seconds k is
    // 0.1, so a rate of 90 moves the yaw by 9 degrees.
    const float k = engine().time().deltaTime * xSpeed * kMouseFactor;
    if (backTarget) ReturnMove(k);
    PresetMove(k);
}

void RG_RotateAround::EndReturn() {
    backtargrtcount = 0;
    backTarget = false;
}

// Undoes the preset remembered in backtargrtcount, one step per call. Preset 1 lowered the yaw, so
// its return raises it; 2, 5 and 6 raised it, so theirs lower it and move the camera out again.
void RG_RotateAround::ReturnMove(float k) {
    const auto farther = [this] {
        // The test comes before the step, so the distance can end slightly beyond the limit: 18.4
        // still grows to 18.5.
        if (distance < kFarDistance) distance += kDistanceStep;
    };
    switch (backtargrtcount) {
        case 1:
            x += 90.0f * k;
            // From 310 in steps of 9 the yaw reaches 364 on the sixth call and the return ends
            // there; it is not set back to exactly 360.
            if (x >= 360.0f) EndReturn();
            break;
        case 2:
            x -= 90.0f * k;
            farther();
            if (x <= 358.0f) EndReturn();
            break;
        case 3:
        case 4:
            EndReturn();
            break;
        case 5:
            x -= 120.0f * k;
            farther();
            if (y > 0.0f) y -= 20.0f * k;
            if (x <= 362.0f) EndReturn();
            break;
        case 6:
            x -= 120.0f * k;
            farther();
            if (x <= 362.0f) EndReturn();
            break;
        case 7:
            // The seat camera's return leaves the request standing.
            SetSeatCam(false);
            backtargrtcount = 0;
            break;
        default:
            break;
    }
}

// Advances the requested preset by one step and sets the shared request to 0 on arrival. Presets
// 1, 2 and 5 record their number on every step, so a return asked for midway knows what to undo.
void RG_RotateAround::PresetMove(float k) {
    int& t = VehicleSelection::target;
    int& last = backtargrtcount;
    switch (t) {
        case 1:
            x -= 90.0f * k;
            last = 1;
            if (x <= 310.0f) t = 0;
            break;
        case 2:
            x += 90.0f * k;
            if (distance > 14.0f) distance -= kDistanceStep;
            last = 2;
            if (x >= 400.0f) t = 0;
            break;
        case 3:
        case 4:
            SetSeatCam(false);
            // The number 5 or 6 must stay in last until the yaw arrives. Writing 3 sooner would
            // send the next call to the other branch and stop the turn halfway.
            if (last == 5 || last == 6) {
                x -= 90.0f * k;
                if (distance < 16.0f) distance += kDistanceStep;
                if (x <= 358.0f) {
                    t = 0;
                    last = 3;
                }
            } else {
                // Without a close-up to leave there is nothing to turn: the request stands.
                last = t;
            }
            break;
        case 5:
            x += 120.0f * k;
            SetSeatCam(false);
            if (distance > 13.0f) distance -= kDistanceStep;
            if (y < 9.0f) y += 20.0f * k;
            last = 5;
            if (x >= 500.0f) t = 0;
            break;
        case 6:
            SetSeatCam(false);
            // Preset 5 finishes at 500 or more, so 6 is reached downwards from there and upwards
            // otherwise. last stays 5 until arrival; with 6 the next call would take the upward
            // branch, find the yaw already past 450 and stop.
            if (last == 5) {
                x -= 120.0f * k;
                if (distance > 16.0f) distance += kDistanceStep;
                if (y > 0.0f) y -= 20.0f * k;
                if (x <= 450.0f) {
                    t = 0;
                    last = 6;
                }
            } else {
                x += 120.0f * k;
                if (distance > 13.0f) distance -= kDistanceStep;
                last = 6;
                if (x >= 450.0f) t = 0;
            }
            break;
        case 7:
            // Nothing turns here, so the request is finished in one call. The 7 left in last lets
            // ReturnMove() hide the seat camera again.
            SetSeatCam(true);
            t = 0;
            last = 7;
            break;
        default:
            break;
    }
}

void RG_RotateAround::SetSeatCam(bool shown) { SetShown(SeatCam, shown); }

void RG_RotateAround::DragStart() {
    movementStart = true;
    releaseOwed_ = true;
}

void RG_RotateAround::DragEnd() { movementStart = false; }

void RG_RotateAround::backTargetFun() { backTarget = true; }

void RG_RotateAround::limitcall() { yMaxLimit = kLoweredPitchLimit; }

bool RG_RotateAround::Mobile() const {
    const auto* ui = engine().Service<cl::EventSystem>();
    return ui && ui->mobile;
}

int RG_RotateAround::TouchCount() const {
    const auto* ui = engine().Service<cl::EventSystem>();
    return ui ? static_cast<int>(ui->touches().size()) : 0;
}

std::optional<cl::Touch> RG_RotateAround::FirstTouch() const {
    const auto* ui = engine().Service<cl::EventSystem>();
    if (!ui) return std::nullopt;
    const std::vector<cl::Touch> touches = ui->touches();
    if (touches.empty()) return std::nullopt;
    return touches.front();
}

void RG_RotateAround::Describe(cl::TypeBuilder<RG_RotateAround>& t) {
    using R = RG_RotateAround;
    t.Field("target", &R::target)
        .Field("distance", &R::distance)
        .Field("xSpeed", &R::xSpeed)
        .Field("ySpeed", &R::ySpeed)
        .Field("yMinLimit", &R::yMinLimit)
        .Field("yMaxLimit", &R::yMaxLimit)
        .Field("rotationSpeed", &R::rotationSpeed)
        .Field("x", &R::x)
        .Field("y", &R::y)
        .Field("counter", &R::counter)
        .Field("xMouseMoved", &R::xMouseMoved)
        .Field("yMouseMoved", &R::yMouseMoved)
        .Field("backTarget", &R::backTarget)
        .Field("backtargrtcount", &R::backtargrtcount)
        .Field("SeatCam", &R::SeatCam)
        .Field("movementStart", &R::movementStart);
    // Invoke, InvokeRepeating and CancelInvoke name limitcall and StartCounting by string, so
    // these entries must match the strings used there.
    t.Method("DragStart", &R::DragStart)
        .Method("DragEnd", &R::DragEnd)
        .Method("backTargetFun", &R::backTargetFun)
        .Method("limitcall", &R::limitcall)
        .Method("StartCounting", &R::StartCounting);
}

}  // namespace coachline
