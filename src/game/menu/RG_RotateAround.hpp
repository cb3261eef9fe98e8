#pragma once
#include <optional>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The garage's showroom camera: orbits the bus, follows drags, turns slowly by itself and
// flies the preset moves the garage's tabs ask for, and their returns.
class RG_RotateAround : public cl::Component {
public:
    static constexpr const char* TypeName = "RG_RotateAround";

    static inline bool isDrag = false;          // the showroom camera is being dragged
    static inline bool isMousePressed = false;  // the pointer is held down on the showroom

    cl::Ref<cl::GameObject> target;  // the point the camera orbits (the bus)
    float distance = 10.0f;          // orbit radius; default 10
    float xSpeed = 250.0f;           // yaw speed factor; default 250
    float ySpeed = 120.0f;           // pitch speed factor; default 120
    float yMinLimit = -20.0f;        // lowest pitch in degrees; default -20
    float yMaxLimit = 80.0f;         // highest pitch in degrees; default 80, lowered to 20 after 1.5 seconds
    float rotationSpeed = 0.0f;      // idle turning factor; default 0 (no idle turning)
    float x = 0.0f;  // yaw, never wrapped
    float y = 0.0f;  // pitch
    cl::Vec3 position{0.0f};                    // the last computed camera position
    cl::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the last computed camera rotation
    float counter = 0.0f;                       // time counted after a release, ends the drag
    cl::Vec2 mouseUpPosition{0.0f};             // screen position of the last release
    cl::Vec2 mouseDownPosition{0.0f};           // screen position of the last press
    float xMouseMoved = 0.0f;                   // horizontal travel between that press and release, in pixels
    float yMouseMoved = 0.0f;                   // vertical travel between that press and release, in pixels
    bool backTarget = false;                    // a return move was requested
    int backtargrtcount = 0;                    // the last preset move: 0 none, 1 to 7
    cl::Ref<cl::GameObject> SeatCam;            // the seat close-up camera
    bool movementStart = false;                 // the pointer is down on the drag area

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;

    void DragStart();
    void DragEnd();
    void backTargetFun();
    void limitcall();
    void StartCounting();
    static float ClampAngle(float angle, float min, float max);

    static void Describe(cl::TypeBuilder<RG_RotateAround>& t);

private:
    bool Mobile() const;
    int TouchCount() const;
    // The first finger down (the mouse while its button is held), if any.
    std::optional<cl::Touch> FirstTouch() const;
    void Place();
    void ReturnMove(float k);
    void PresetMove(float k);
    void EndReturn();
    void SetSeatCam(bool shown);

    // The drag area's release reaches OnGUI after DragEnd: the press that started on the
    // area still owns that release.
    bool releaseOwed_ = false;
    // The finger the press went down with; its lift is the release.
    int pressedFinger_ = 0;
    bool pressed_ = false;
};

}  // namespace coachline
