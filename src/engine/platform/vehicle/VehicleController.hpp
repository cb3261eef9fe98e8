#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/vehicle/Drivetrain.hpp"
#include "platform/vehicle/VehicleInput.hpp"

class btRaycastVehicle;
class btRigidBody;

namespace cl {

class AudioSource;
class BulletPhysics;
class OnScreenControls;
class Rigidbody;
class WheelRaycaster;

// Drives its object's Rigidbody as a bus on four raycast wheels: suspension, an automatic
// gearbox with reverse, speed-sensitive steering, brakes and a governed top speed. A frozen
// (kinematic) body is left alone; the body's drag is the physics system's and slows the bus
// on top of what the kit does. Engine sounds follow the revs only in physics steps whose
// `soundGate` says yes.
class VehicleController : public Component {
public:
    static constexpr const char* TypeName = "VehicleController";

    // Wheels ahead of the centre of mass steer, those behind it drive.
    std::vector<Ref<GameObject>> wheels;
    float wheelRadius = 0.55f;
    float suspensionRestLength = 0.4f;
    float suspensionTravel = 0.25f;     // metres either side of the rest length
    float suspensionStiffness = 30.0f;  // per kilogram of the body
    float suspensionDamping = 4.5f;
    float rideHeight = 0.3f;  // how high the object's origin rides above the road, at rest
    float grip = 2.0f;
    float rollInfluence = 0.1f;      // below 1 keeps a cornering bus from leaning over
    float topSpeed = 80.0f;          // km/h
    float reverseSpeed = 15.0f;      // km/h
    float fullLock = 35.0f;          // degrees of the front wheels at walking pace
    float lockAt60 = 4.0f;           // degrees at 60 km/h
    float steerSpeed = 90.0f;        // degrees a second the front wheels turn
    // A steering key is all or nothing: it asks for more of the lock the speed allows (never past
    // full lock), turns the wheels faster and lets them back to centre faster, so a junction taken
    // by keys at town speed stays on the road. The on-screen controls steer the same way.
    float keyLockGain = 1.35f;
    float keySteerSpeed = 150.0f;   // degrees a second, a key held
    float keyReturnSpeed = 220.0f;  // degrees a second back to centre once the key is let go
    float brakeDeceleration = 5.0f;  // m/s² at full brake
    float maxAcceleration = 1.3f;    // m/s² the drive may give at most
    float pull = 1.0f;               // the engine's force over what its torque curve gives (tuning)
    Ref<OnScreenControls> controls;
    Ref<AudioSource> idleSound;
    Ref<AudioSource> revSound;
    Ref<AudioSource> hornSound;
    float idleVolume = 0.6f;
    float revVolume = 0.8f;
    // The game's sound volume over the loops' own, 0 to 1: silent at 0.
    float soundVolume = 1.0f;
    // The loops' playback speed from idle to full revs, so the engine's note rises with them.
    Vec2 idlePitch{0.9f, 1.5f};
    Vec2 revPitch{0.75f, 1.3f};
    // Cruise control: set, it holds the speed it was set at until the brake, a pedal pressed anew
    // (GO, the drive keys, the trigger), a frozen bus or more drag on the body (the game holding the
    // bus at a stop) lets go of it. A pedal held when it was set
    // drives on as before until it is let go; the steering never lets go of it.
    bool cruising = false;
    float cruiseKmh = 0.0f;       // the speed held, whole km/h
    float cruiseMinKmh = 5.0f;    // slower than this it does not set
    // Read-outs for dashboards and scenarios, written by every physics step.
    float speedKmh = 0.0f;  // signed: negative while reversing
    int gearNumber = 0;     // -1 reverse, 0 neutral, 1..
    float odometer = 0.0f;  // metres driven, either way

    // A driving aid's brake, 0 to 1, on top of what the player asks (a stop assist). While it brakes
    // the drive ahead is taken off, so a held pedal does not push against it; reversing is left alone.
    float assistBrake = 0.0f;

    // Asked in every physics step; the engine sounds change with the revs only when it
    // answers true (the game's volume reaches them either way). Without one they always follow.
    std::function<bool()> soundGate;

    VehicleController();
    ~VehicleController() override;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A driver that overrides the player's controls until released (scenarios, the autopilot).
    void Hold(const VehicleInput& input) {
        hold_ = input;
        held_ = true;
    }
    void ReleaseHold() { held_ = false; }
    bool held() const { return held_; }

    // The cruise button: sets cruise control at the speed driven now, or lets go of it.
    void Cruise();

    // Plays the horn once; the click that ends a HornStart..HornEnd press plays nothing more.
    void Horn();
    // An on-screen horn button held down and let go: it sounds from the press, as the horn key does.
    void HornStart();
    void HornEnd();

    float speed() const { return speed_; }  // m/s along the bus's forward axis
    int gear() const { return drivetrain_.gear(); }
    float rpm() const { return drivetrain_.rpm(); }
    float revs() const { return drivetrain_.revs(); }
    // Degrees of front-wheel lock the steering allows at a road speed in m/s.
    float LockAt(float speedMs) const;
    float steerAngle() const { return steerAngle_; }  // degrees, positive to the right
    const VehicleInput& input() const { return input_; }
    bool driving() const { return inWorld_; }  // released and on the road's physics
    int wheelsOnGround() const;
    float wheelbase() const;
    // Midpoint of the driven axle in world space: pure-pursuit drivers steer about it.
    Vec3 rearAxle() const;

    static void Describe(TypeBuilder<VehicleController>& t);

private:
    struct WheelRest {
        Ref<GameObject> wheel;
        Vec3 position{0.0f};  // in the bus object's frame
        Quat rotation{1, 0, 0, 0};
        bool steered = false;
    };

    // A Bullet vehicle on the bus's current body, built again when the body or its centre of
    // mass changed; false (logged once) when there is nothing to drive.
    bool EnsureVehicle();
    // Each wheel's place and turn in the bus's frame, as the scene set them; false without any.
    bool RecordWheelRests(const Vec3& com);
    // The vehicle on `body`, its wheels hung from their rests.
    void Build(BulletPhysics& physics, btRigidBody& body, Rigidbody& rb, const Vec3& com);
    void DropVehicle();
    void AddToWorld();
    void RemoveFromWorld();
    void SettleOnSuspension();
    VehicleInput GatherInput(const DrivingInput& asked) const;
    // The input with cruise control's throttle in place of none, or as it was once cruise lets go.
    VehicleInput Cruised(VehicleInput in);
    void Drive(const VehicleInput& in, float dt);
    // Turns steerAngle_ towards what the input asks, at the rate its kind of control turns.
    void SteerWheels(const VehicleInput& in, float dt);
    void UpdateSounds();
    void FollowSoundVolume();
    void UpdateHorn(bool held);
    void PlaceWheels();

    Drivetrain drivetrain_;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    BulletPhysics* physics_ = nullptr;
    btRigidBody* chassis_ = nullptr;  // the body vehicle_ was built on
    Ref<Rigidbody> body_;
    Vec3 com_{0.0f};
    std::vector<WheelRest> rest_;
    std::vector<float> spin_;
    bool inWorld_ = false;
    bool wasKinematic_ = true;
    bool warned_ = false;
    bool held_ = false;
    bool hornHeld_ = false;
    bool hornButton_ = false;  // an on-screen horn is held
    std::uint64_t hornLetGoFrame_ = ~std::uint64_t{0};
    // The loops' loudness from the revs, before the game's sound volume.
    float idleOwn_ = 0.0f;
    float revOwn_ = 0.0f;
    VehicleInput hold_;
    VehicleInput input_;
    float speed_ = 0.0f;
    float steerAngle_ = 0.0f;
    bool keySteered_ = false;  // the wheels were last turned by a key and are not yet back
    bool cruisePedal_ = false;  // the pedal held when cruise was set, not yet let go
    float cruiseDrag_ = 0.0f;   // the body's drag when cruise was set

};

}  // namespace cl
