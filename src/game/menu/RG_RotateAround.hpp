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

    static inline bool isDrag = false;
    static inline bool isMousePressed = false;

    cl::Ref<cl::GameObject> target;
    float distance = 10.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float rotationSpeed = 0.0f;
    float x = 0.0f;  // yaw, never wrapped
    float y = 0.0f;  // pitch
    cl::Vec3 position{0.0f};
    cl::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float counter = 0.0f;
    cl::Vec2 mouseUpPosition{0.0f};
    cl::Vec2 mouseDownPosition{0.0f};
    float xMouseMoved = 0.0f;
    float yMouseMoved = 0.0f;
    bool backTarget = false;
    int backtargrtcount = 0;
    cl::Ref<cl::GameObject> SeatCam;
    bool movementStart = false;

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
