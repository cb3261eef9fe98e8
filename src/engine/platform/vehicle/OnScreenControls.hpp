#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace cl {

class Button;
class Image;

// The touch-screen driving controls in both layouts: pedal and steering buttons, or a
// steering wheel turned by dragging it, with pedals. Shows the layout the kit is set to
// (neither while a pad is in use, until the screen is touched again) and turns what is held
// into a VehicleInput for the VehicleController.
class OnScreenControls : public Component {
public:
    static constexpr const char* TypeName = "OnScreenControls";

    Ref<GameObject> buttonsLayout;  // shown in the buttons layout
    Ref<GameObject> wheelLayout;    // shown in the steering-wheel layout
    Ref<Button> throttleButton;
    Ref<Button> brakeButton;  // brakes only, as the keyboard's brake key does
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    Ref<Image> wheel;
    Ref<Button> wheelThrottleButton;
    Ref<Button> wheelBrakeButton;
    // The R gear beside the pedals, in each layout: while it is in, GO drives backwards.
    Ref<Button> reverseButton;
    Ref<Button> wheelReverseButton;
    bool reverseGear = false;
    Color32 reverseLitColor{230, 150, 20, 235};
    Color32 reverseUnlitColor{40, 40, 40, 200};
    float wheelTurn = 180.0f;         // degrees of the wheel from centre to full lock
    // A let-go wheel and the steering buttons are back as fast as a key let go (the wheels follow at
    // the key's return rate).
    float wheelReturnSpeed = 1440.0f;  // degrees a second a let-go wheel turns back
    float buttonSteerSpeed = 10.0f;    // steer a second the steering buttons build up
    // A finger (or the mouse) held on GO and slid sideways steers: full lock this far from where
    // it landed, nothing within the dead zone (pixels of the 720-line reference screen).
    float slideSteerRange = 90.0f;
    float slideDeadZone = 8.0f;
    // How much of GO's pull is left at a full slide: a driver eases off through a turn, and a
    // pointer holding GO could not otherwise.
    float slideThrottle = 0.35f;
    // Shown while GO is held by a finger that has not yet steered by sliding; once one has, the
    // progress key `slideLearnedKey` is set to 1 and the hint shows no more.
    Ref<GameObject> slideHint;
    std::string slideLearnedKey;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    // The R buttons' click: puts the reverse gear in, or takes it out.
    void ToggleReverse() { reverseGear = !reverseGear; }

    const VehicleInput& input() const { return input_; }
    ControlLayout shownLayout() const { return shown_; }
    float wheelAngle() const { return wheelAngle_; }  // degrees, clockwise on screen

    static void Describe(TypeBuilder<OnScreenControls>& t);

private:
    void ShowLayout(ControlLayout layout);
    void TurnWheel(float dt, std::optional<float> slide);
    // The steer asked by the finger holding `go` from how far it slid sideways; none when no finger holds it.
    std::optional<float> Slide(const Ref<Button>& go) const;
    void ShowSlideHint(const std::optional<float>& slide);
    bool Held(const Ref<Button>& b) const;
    void LightReverse();

    VehicleInput input_;
    ControlLayout shown_ = kDefaultControlLayout;
    bool layoutApplied_ = false;
    bool padHides_ = false;  // both layouts hidden: the player drives with a pad
    float buttonSteer_ = 0.0f;
    float wheelAngle_ = 0.0f;
    float grabAngle_ = 0.0f;
    bool grabbing_ = false;
    int grabFinger_ = 0;             // the finger holding the wheel
    std::vector<int> fingersSeen_;  // down at the last update: a finger not among them just landed
    bool slideLearned_ = false;
};

}  // namespace cl
