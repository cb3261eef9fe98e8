#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace cl {
class Button;
class Rigidbody;
class VehicleController;
}  // namespace cl

namespace coachline {

class RoutePath;

// The built-in driver. Plays a level as a careful player would, through the bus's real
// physics and the level's real buttons: starts the engine, follows the level's RoutePath
// (pure pursuit for the wheel, a speed profile for the pedals), waits at red lights and
// closed level crossings, stops in the pick-up bay and at the drop-off, and presses
// whatever the scripts show it there. It drives with the headlights on while the sky is dark
// (high beam) or it rains (low beam), and off by day, through the dashboard's light buttons.
// It sits on the bus, beside the VehicleController it drives.
class Autopilot : public cl::Component {
public:
    static constexpr const char* TypeName = "Autopilot";

    enum class Phase { StartEngine, ToPickUp, AtPickUp, Boarding, ToDropOff, AtDropOff, Done, Any };
    // Its two tables, in Autopilot.cpp: what it stops before, and what it presses at stops.
    struct Hazard;
    struct StopEvent;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    Phase phase() const { return phase_; }
    float targetSpeed() const { return targetSpeed_; }  // m/s the pedals aim at now
    bool stoppingForHazard() const { return static_cast<bool>(hazard_); }

    static void Describe(cl::TypeBuilder<Autopilot>& t) {}

private:
    // The level's RoutePath as the bus drives it: sharp corners rounded, points close together.
    struct Route {
        cl::Ref<RoutePath> source;
        std::vector<cl::Vec3> points;
        std::vector<float> along;        // path length from the first point
        std::vector<float> curvature;    // signed, 1/m, positive bending right
        std::vector<float> cornerSpeed;  // m/s it takes each point at
        float pickAt = 0.0f;             // path length to where the bus stands in the pick-up bay
        float dropAt = 0.0f;             // ... and at the drop-off
        float cruise = 12.0f;
        float end() const { return along.back(); }
    };
    bool Acquire();
    bool FindRoute();
    // Path length at the bus's position, searched near where it was last.
    float Project(const cl::Vec3& p);
    int SegmentAt(float s) const;
    cl::Vec3 PointAt(float s) const;
    cl::Vec3 DirectionAt(float s) const;
    float SpeedLimitAt(float s) const;
    float HazardStop(float sBus, float speed, float before);

    void StartEngine();
    void DriveTo(float stopAt, Phase arrived, const char* arrivalLine);
    float MindTheTraffic(float v, float target) const;
    void Stand();
    void ReactToStops();
    void WaitForBoarding();
    void MindTheLights();
    void RefreshLookups();
    cl::Button* ShownButtonFor(const char* operation) const;
    bool Affordable(const char* operation) const;
    bool Press(cl::Button& button, const char* line);
    void Say(const std::string& line);
    void SayOnce(const std::string& line);

    Phase phase_ = Phase::StartEngine;
    cl::Ref<cl::VehicleController> kit_;
    cl::Ref<cl::Rigidbody> body_;
    Route route_;
    int segment_ = -1;          // of the bus's last projection; -1 searches the whole path
    float frontOffset_ = 6.0f;  // from the bus's origin to its front, along its length
    float halfWidth_ = 1.25f;
    float targetSpeed_ = 0.0f;
    float throttleTrim_ = 0.0f;  // the speed controller's integral part
    float standingFor_ = 0.0f;
    bool heldAtStop_ = false;
    cl::Ref<cl::GameObject> hazard_;  // the red light or closed crossing it is stopping for
    const Hazard* hazardKind_ = nullptr;
    std::vector<cl::Ref<cl::GameObject>> runThrough_;  // lights that turned red too close to stop for
    std::string lastOnce_;
    // What it looks for in the scene, gathered once a second rather than searched every step.
    struct Tagged {
        cl::Ref<cl::GameObject> object;
        const Hazard* kind;
        cl::Vec3 centre;  // of its trigger box, in the world
        cl::Vec3 half;    // the box's half size
        cl::Quat rotation;
    };
    std::vector<Tagged> tagged_;

public:
    // Every car of every train in the scene, shown or hidden.
    class Trains {
    public:
        const std::vector<cl::Ref<cl::GameObject>>& Cars(const cl::Engine& engine);

    private:
        std::uint64_t madeAt_ = ~std::uint64_t{0};
        std::vector<cl::Ref<cl::GameObject>> cars_;
    };

private:
    Trains trains_;
    std::vector<cl::Ref<cl::Button>> buttons_;
    struct Bearer {
        cl::Ref<cl::GameObject> object;
        const Hazard* kind;
    };
    std::vector<Bearer> bearers_;  // every object with a hazard's tag, as of taggedMadeAt_
    std::uint64_t taggedMadeAt_ = ~std::uint64_t{0};
    std::vector<cl::Ref<cl::Button>> allButtons_;  // every button, as of buttonsAddedAt_
    std::uint64_t buttonsAddedAt_ = ~std::uint64_t{0};
    std::string lastAnyPress_;  // the last stop button pressed outside the stations, and when
    double lastAnyPressAt_ = -1e9;
    float lookupsAge_ = 1e9f;
    float lightsAge_ = 0.0f;      // since it last looked at the sky or pressed a light button
    bool darkForLights_ = false;  // it last found the sky dark enough for headlights
};

}  // namespace coachline
