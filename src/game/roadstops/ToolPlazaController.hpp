#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/anim/Animation.hpp"

namespace cl {
class Collider;
class Rigidbody;
}  // namespace cl

namespace coachline {

// Sits on the bus: holds it at toll stops until the toll is paid in coins or by a video,
// shows the fuel button at fuel stops, swings gates open while the bus is inside them, and
// applies the level's rewarded-video results.
class ToolPlazaController : public cl::Component {
public:
    static constexpr const char* TypeName = "ToolPlazaController";
    static constexpr int kTollPrice = 500;

    // Rewarded-video requests and results at the toll plaza and the fuel panel.
    static inline bool ToolAd = false;
    static inline bool FuelAd = false;    // a rewarded video for fuel finished: the panel fills the tank
    static inline bool justfuel = false;  // the video asked for is the fuel panel's, not the toll's

    cl::Ref<cl::GameObject> Toolpanel;  // the toll panel with the pay and watch-video buttons
    cl::Ref<cl::GameObject> Fuelpanel;  // kept for the scene files; the fuel panel belongs to Gameplay
    cl::Ref<cl::GameObject> BetaVersion;  // hidden while the toll panel is up, shown again when the toll is settled
    cl::Ref<cl::GameObject> FuelBtn;      // the fuel button shown at fuel stops (the same object as Gameplay's)
    cl::Ref<cl::GameObject> nocoins;      // the message object shown when coins are too few
    // The leaves of the last gate entered and the last toll or fuel stop entered.
    cl::Ref<cl::Animator> Gate1;
    // The two leaves of the last gate entered; filled in when the bus enters an "openGate" volume.
    cl::Ref<cl::Animator> Gate2;
    cl::Ref<cl::GameObject> Sound;  // the last toll stop or fuel stop entered; filled in by the trigger handler

    void Start() override;
    void Update() override;
    void OnTriggerEnter(cl::Collider& other) override;
    void OnTriggerExit(cl::Collider& other) override;

    void ToolplazaCoins();
    void WatchVedio();
    void WatchVedioFuel();

    static void Describe(cl::TypeBuilder<ToolPlazaController>& t);

private:
    using Handler = void (ToolPlazaController::*)(cl::GameObject& volume);
    struct VolumeKind {
        const char* tag;
        Handler enter;
        Handler exit;
    };
    static const VolumeKind kVolumes[];

    void EnterTollStop(cl::GameObject& stop);
    void ExitTollStop(cl::GameObject& stop);
    void EnterFuelStop(cl::GameObject& stop);
    void ExitFuelStop(cl::GameObject& stop);
    void EnterTollLane(cl::GameObject& lane);
    void ExitTollLane(cl::GameObject& lane);
    void EnterGate(cl::GameObject& gate);
    void ExitGate(cl::GameObject& gate);

    // The barrier of the toll stop the bus is held at; null, with a log line, when there is none.
    cl::Animator* Barrier(const char* why);
    void SettleToll(cl::Animator& barrier);
    void SetBusFrozen(bool frozen);
    void SetColliderEnabled(cl::GameObject* holder, bool enabled, const char* what);
    void SetGate(bool open);
};

}  // namespace coachline
