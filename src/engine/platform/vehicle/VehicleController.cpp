/*
 * Turns driver input into forces on a Bullet raycast vehicle and shows the result on the scene's
 * wheel objects and engine sounds. FixedUpdate gathers the input, makes sure a vehicle exists on
 * the current body, then lets cruise control and Drive set engine force, brake and steering for
 * each wheel; Update afterwards poses the wheel objects from the suspension lengths and angles
 * that left behind. The wheel rests, the spin angles and Bullet's wheels share one index, so they
 * must keep the same order and length. The vehicle is a world action only while the body is
 * released, and must leave the world before it is destroyed.
 */
#include "platform/vehicle/VehicleController.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/input/DrivingKeys.hpp"
#include "platform/physics/BulletPhysics.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/WheelRaycaster.hpp"

namespace cl {

namespace {

// The sag, the spring limit and the rolling resistance are worked out from this figure, not from
// the physics world, so the ride height comes out right only under the same gravity there.
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kKmh60 = 60.0f / 3.6f;
// Below this the bus counts as standing: the pedal that was braking now selects the other way.
constexpr float kStandstill = 0.5f;
// The governor eases the drive off over this last stretch below the top speed (m/s).
constexpr float kGovernorBand = 0.5f;
// A standing bus with no pedal pressed holds itself like an automatic in drive with the brake on.
constexpr float kParkingBrake = 0.5f;
// Cruise control opens the throttle fully this many km/h below the speed it holds, and brakes
// gently (at most kCruiseBrake of the pedal) when the bus runs faster, downhill.
constexpr float kCruiseBand = 3.0f;
constexpr float kCruiseBrake = 0.3f;
// More drag than this over what the body had when cruise was set is the game holding the bus.
constexpr float kCruiseDragRise = 0.1f;
// The body's drag stands for the air; the kit adds only the tyres' rolling resistance.
constexpr float kRollingResistance = 0.012f;
// Each wheel can carry this many times its share of the bus's weight before the spring gives out.
constexpr float kSuspensionReserve = 3.0f;
// The settling cast reaches this far below where the wheels would touch.
constexpr float kSettleReach = 1.0f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

}  // namespace

// Defined here because the header only forward-declares the Bullet vehicle and the raycaster, and
// their unique_ptrs need the complete types to destroy them.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::Describe(TypeBuilder<VehicleController>& t) {
    t.Field("wheels", &VehicleController::wheels)
        .Field("wheelRadius", &VehicleController::wheelRadius)
        .Field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .Field("suspensionTravel", &VehicleController::suspensionTravel)
        .Field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .Field("suspensionDamping", &VehicleController::suspensionDamping)
        .Field("rideHeight", &VehicleController::rideHeight)
        .Field("grip", &VehicleController::grip)
        .Field("rollInfluence", &VehicleController::rollInfluence)
        .Field("topSpeed", &VehicleController::topSpeed)
        .Field("reverseSpeed", &VehicleController::reverseSpeed)
        .Field("fullLock", &VehicleController::fullLock)
        .Field("lockAt60", &VehicleController::lockAt60)
        .Field("steerSpeed", &VehicleController::steerSpeed)
        .Field("keyLockGain", &VehicleController::keyLockGain)
        .Field("keySteerSpeed", &VehicleController::keySteerSpeed)
        .Field("keyReturnSpeed", &VehicleController::keyReturnSpeed)
        .Field("brakeDeceleration", &VehicleController::brakeDeceleration)
        .Field("assistBrake", &VehicleController::assistBrake)
        .Field("maxAcceleration", &VehicleController::maxAcceleration)
        .Field("pull", &VehicleController::pull)
        .Field("controls", &VehicleController::controls)
        .Field("idleSound", &VehicleController::idleSound)
        .Field("revSound", &VehicleController::revSound)
        .Field("hornSound", &VehicleController::hornSound)
        .Field("idleVolume", &VehicleController::idleVolume)
        .Field("revVolume", &VehicleController::revVolume)
        .Field("soundVolume", &VehicleController::soundVolume)
        .Field("idlePitch", &VehicleController::idlePitch)
        .Field("revPitch", &VehicleController::revPitch)
        .Field("cruising", &VehicleController::cruising)
        .Field("cruiseKmh", &VehicleController::cruiseKmh)
        .Field("cruiseMinKmh", &VehicleController::cruiseMinKmh)
        .Field("speedKmh", &VehicleController::speedKmh)
        .Field("gearNumber", &VehicleController::gearNumber)
        .Field("odometer", &VehicleController::odometer)
        .Method("Cruise", &VehicleController::Cruise)
        .Method("Horn", &VehicleController::Horn)
        .Method("HornStart", &VehicleController::HornStart)
        .Method("HornEnd", &VehicleController::HornEnd);
}

// ---------------------------------------------------------------- building the vehicle

bool VehicleController::EnsureVehicle() {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    auto* physics = dynamic_cast<BulletPhysics*>(engine().physics());
    if (!rb || !physics) {
        // This runs in every physics step, so the flag keeps the log to one line. RecordWheelRests
        // shares it for its missing-wheels error, and nothing resets it.
        if (!warned_)
            engine().log().Error("VehicleController on '" + gameObject().Path() +
                                 (rb ? "' needs the Bullet physics system" : "' has no Rigidbody to drive"));
        warned_ = true;
        DropVehicle();
        return false;
    }
    btRigidBody* body = physics->BulletBody(*rb);
    if (!body) {
        // The Rigidbody is not in the world (disabled): its old Bullet body may be gone.
        DropVehicle();
        return false;
    }
    const Vec3 com = physics->CenterOfMass(*rb);
    // The wheel mounts are stored relative to the centre of mass, so a shifted centre makes the
    // vehicle as stale as a new body does.
    if (vehicle_ && body == chassis_ && com == com_ && physics == physics_) return true;
    DropVehicle();

    // Rests are recorded once and kept through rebuilds: by then PlaceWheels has steered and spun
    // the wheel objects, and reading them again would take those poses for the scene's own.
    if (rest_.empty() && !RecordWheelRests(com)) return false;
    Build(*physics, *body, *rb, com);
    return true;
}

bool VehicleController::RecordWheelRests(const Vec3& com) {
    const Transform& bus = transform();
    const Quat toBus = glm::inverse(bus.rotation());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        GameObject* w = wheels[i].get();
        // An empty slot is skipped, not kept as a gap, so later wheels move down: with wheels[1]
        // empty, wheels[2] becomes rest_[1]. Code after this must index by rest_, not by wheels.
        if (!w) {
            engine().log().Error("VehicleController on '" + gameObject().Path() + "': wheel " + std::to_string(i) +
                                 " is empty; the bus rolls on the others");
            continue;
        }
        WheelRest r;
        r.wheel = w;
        r.position = toBus * (w->transform().position() - bus.position());
        r.rotation = toBus * w->transform().rotation();
        // A wheel exactly level with the centre of mass counts as driven, not steered.
        r.steered = r.position.z > com.z;
        rest_.push_back(r);
    }
    if (!rest_.empty()) return true;
    if (!warned_) engine().log().Error("VehicleController on '" + gameObject().Path() + "' has no wheels");
    warned_ = true;
    return false;
}

void VehicleController::Build(BulletPhysics& physics, btRigidBody& body, Rigidbody& rb, const Vec3& com) {
    physics_ = &physics;
    chassis_ = &body;
    com_ = com;
    body_ = &rb;
    // The vehicle keeps a plain pointer to the raycaster, so the raycaster is made first and has
    // to outlive it.
    raycaster_ = std::make_unique<WheelRaycaster>(physics.world(), body);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &body, raycaster_.get());
    // Right is x, up is y and forward is z; Drive reads column 2 of the body's basis as forward to
    // match.
    vehicle_->setCoordinateSystem(0, 1, 2);

    const float n = static_cast<float>(rest_.size());
    // Bullet multiplies the stiffness by the body's mass, so mass cancels out of the sag: four
    // wheels at stiffness 30 settle 9.81 / (4 * 30) = 0.082 m. The floor of 1 avoids dividing by
    // zero.
    const float sag = kGravity / (n * std::max(1.0f, suspensionStiffness));
    const float mass = std::max(1.0f, rb.mass);
    for (const WheelRest& r : rest_) {
        // Hung so that, settled under the bus's weight, the origin rides at rideHeight.
        const Vec3 mount(r.position.x, wheelRadius - rideHeight + suspensionRestLength - sag, r.position.z);
        // Only x and z come from the scene's wheel; the height is computed. With the default sizes
        // and four wheels the mount sits 0.55 - 0.3 + 0.4 - 0.082 = 0.568 m above the origin;
        // 0.318 m of spring and 0.55 m of wheel below it reach the road 0.3 m under the origin.
        btWheelInfo& info = vehicle_->addWheel(ToBt(mount - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               suspensionRestLength, wheelRadius, tuning, r.steered);
        info.m_suspensionStiffness = suspensionStiffness;
        info.m_wheelsDampingCompression = suspensionDamping * 0.8f;
        info.m_wheelsDampingRelaxation = suspensionDamping;
        info.m_frictionSlip = grip;
        info.m_rollInfluence = rollInfluence;
        // Bullet takes this travel in centimetres: 0.25 m becomes 25.
        info.m_maxSuspensionTravelCm = suspensionTravel * 100.0f;
        info.m_maxSuspensionForce = kSuspensionReserve * mass * kGravity / n;
    }
    spin_.assign(rest_.size(), 0.0f);
    inWorld_ = false;
    // Makes the next released step settle the new vehicle on its springs before it joins the
    // world.
    wasKinematic_ = true;
}

// Called in every released step, so it does nothing once the vehicle is in. Resetting the
// suspension drops lengths and speeds left from before the bus was frozen.
void VehicleController::AddToWorld() {
    if (inWorld_ || !vehicle_) return;
    physics_->world().addAction(vehicle_.get());
    vehicle_->resetSuspension();
    inWorld_ = true;
}

void VehicleController::RemoveFromWorld() {
    if (!inWorld_) return;
    physics_->world().removeAction(vehicle_.get());
    inWorld_ = false;
}

// The action leaves the world first, or the world would go on stepping a freed vehicle; the
// vehicle goes before the raycaster it points to. The wheel rests stay for the next Build.
void VehicleController::DropVehicle() {
    RemoveFromWorld();
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
}

void VehicleController::SettleOnSuspension() {
    // A bus frozen with its body on the road would jump when released; lift it onto its springs.
    Transform& t = transform();
    const Quat rotation = t.rotation();
    const Vec3 up = rotation * Vec3(0, 1, 0);
    float lift = 0.0f;
    int hits = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        // Bullet's connection point is measured from the centre of mass; adding com_ brings it
        // back to the object's frame.
        const Vec3 mount = t.position() + rotation * (FromBt(info.m_chassisConnectionPointCS) + com_);
        // Distance from mount to road once settled: 0.318 + 0.55 = 0.868 m with the default sizes
        // and four wheels.
        const float settled =
            suspensionRestLength - kGravity / (vehicle_->getNumWheels() * suspensionStiffness) + wheelRadius;
        const btVector3 from = ToBt(mount);
        const btVector3 to = ToBt(mount - up * (settled + kSettleReach));
        btVehicleRaycaster::btVehicleRaycasterResult hit;
        if (!raycaster_->castRay(from, to, hit)) continue;
        // Positive when the mount is too low. The cast is 1.868 m long at the defaults, so a hit
        // at fraction 0.4 is 0.747 m down and asks for 0.121 m of lift. Wheels that find no road
        // are left out of the average.
        lift += settled - hit.m_distFraction * (settled + kSettleReach);
        ++hits;
    }
    if (hits == 0) return;
    lift /= static_cast<float>(hits);
    // The bus is only ever raised; one that stands too high drops onto its springs by itself.
    if (lift > 0.001f && lift < kSettleReach) t.SetPosition(t.position() + up * lift);
}

// ---------------------------------------------------------------- each step

void VehicleController::Start() { EnsureVehicle(); }

VehicleInput VehicleController::GatherInput(const DrivingInput& asked) const {
    // A held driver replaces everything, the touch controls, the horn and assistBrake included.
    if (held_) return hold_;
    VehicleInput in{asked.throttle, asked.steer, asked.brake ? 1.0f : 0.0f, asked.horn, asked.steerKey};
    if (const OnScreenControls* touch = controls.get(); touch && touch->isActiveAndEnabled()) {
        const VehicleInput& t = touch->input();
        // Keys and touch add up, so full ahead on one and full reverse on the other cancel to
        // zero.
        in.throttle = std::clamp(in.throttle + t.throttle, -1.0f, 1.0f);
        // A finger on the controls (the steering buttons, a slide on GO, the wheel) steers as a key
        // does: its full turn is as deliberate as a key held, and the lock at town speed must take a
        // junction as a key's would.
        if (t.steer != 0.0f) in.keySteer = true;
        in.steer = std::clamp(in.steer + t.steer, -1.0f, 1.0f);
        in.brake = std::max(in.brake, t.brake);
        in.horn = in.horn || t.horn;
    }
    if (assistBrake > 0.0f) {
        // The stronger brake wins and the two do not add: a pedal at 0.3 with an assist of 0.6
        // brakes at 0.6.
        in.brake = std::max(in.brake, std::min(assistBrake, 1.0f));
        in.throttle = std::min(in.throttle, 0.0f);
    }
    return in;
}

void VehicleController::FixedUpdate() {
    const float dt = Time::fixedDeltaTime;
    const DrivingInput asked = DrivingKeys::Read(engine());
    input_ = GatherInput(asked);
    // Handled before the vehicle check so that the horn works on a frozen bus too.
    UpdateHorn(input_.horn || hornButton_);
    const bool ready = EnsureVehicle();
    Rigidbody* rb = body_.get();
    if (!ready || !rb || rb->isKinematic) {
        // Frozen: the physics system holds the body; the engine idles.
        cruising = false;
        RemoveFromWorld();
        wasKinematic_ = true;
        speed_ = 0.0f;
        drivetrain_.Update(0.0f, 0.0f, dt);
    } else {
        // Settling moves the transform, so it comes before the vehicle joins the world and starts
        // pressing its springs against the road.
        if (wasKinematic_) SettleOnSuspension();
        wasKinematic_ = false;
        AddToWorld();
        // Bullet puts slow bodies to sleep, and engine force does not wake them; without this a
        // bus that had stood for a while would not pull away.
        if (chassis_->getActivationState() != DISABLE_DEACTIVATION)
            chassis_->forceActivationState(DISABLE_DEACTIVATION);
        // The result is stored back, so input() reports the throttle cruise control chose, not
        // just the driver's.
        input_ = Cruised(input_);
        Drive(input_, dt);
    }
    speedKmh = speed_ * 3.6f;
    // Driving ahead on the keys or the pad takes the touch controls out of reverse.
    if (OnScreenControls* touch = controls.get(); touch && !held_ && asked.throttle > 0.0f && speedKmh > 0.5f)
        touch->reverseGear = false;
    gearNumber = drivetrain_.gear();
    odometer += std::abs(speed_) * dt;
    if (!soundGate || soundGate())
        UpdateSounds();
    else
        FollowSoundVolume();
}

void VehicleController::Cruise() {
    // The same call sets and releases. Below the minimum speed it only releases, so pressing it in
    // a slow or reversing bus sets nothing.
    if (cruising || speedKmh < cruiseMinKmh) {
        cruising = false;
        return;
    }
    cruising = true;
    cruiseKmh = std::round(speedKmh);
    // Remembers a pedal already down, so that Cruised does not take it for a new press and let go
    // at once.
    cruisePedal_ = input_.throttle != 0.0f;
    const Rigidbody* rb = body_.get();
    cruiseDrag_ = rb ? rb->drag : 0.0f;
}

VehicleInput VehicleController::Cruised(VehicleInput in) {
    if (!cruising) return in;
    const bool pedal = in.throttle != 0.0f;
    const Rigidbody* rb = body_.get();
    const bool heldBack = rb && rb->drag > cruiseDrag_ + kCruiseDragRise;
    // A pedal counts as pressed anew only after cruisePedal_ has been cleared, which happens in
    // the first step without throttle.
    if (held_ || heldBack || in.brake > 0.0f || (pedal && !cruisePedal_)) {
        cruising = false;
        return in;
    }
    if (pedal) return in;
    cruisePedal_ = false;
    // Holding 50 km/h, a bus at 48.5 gets throttle 0.5, and one at 52 would get -0.67 but is held
    // to -0.3. Drive turns the negative throttle into braking while the bus rolls ahead.
    in.throttle = std::clamp((cruiseKmh - speed_ * 3.6f) / kCruiseBand, -kCruiseBrake, 1.0f);
    return in;
}

void VehicleController::Drive(const VehicleInput& in, float dt) {
    const btVector3 forward = chassis_->getWorldTransform().getBasis().getColumn(2);
    speed_ = chassis_->getLinearVelocity().dot(forward);
    // The scripts' mass: in the step that releases the body, Bullet still holds it as kinematic.
    const float mass = std::max(1.0f, body_->mass);

    float demand = std::clamp(in.throttle, -1.0f, 1.0f);
    float brake = std::clamp(in.brake, 0.0f, 1.0f);
    // The pedal against the motion brakes; only a standing bus changes direction.
    if (demand > 0.0f && speed_ < -kStandstill) {
        // Rolling back at 2 m/s with the throttle at 0.6 brakes at 0.6; the drive comes in only
        // once the speed is within kStandstill of zero.
        brake = std::max(brake, demand);
        demand = 0.0f;
    } else if (demand < 0.0f && speed_ > kStandstill) {
        brake = std::max(brake, -demand);
        demand = 0.0f;
    }
    if (brake > 0.0f) demand = 0.0f;
    // Runs after the brake has cleared the demand, so a light touch of the brake at under 0.25 m/s
    // also holds at least at kParkingBrake.
    if (demand == 0.0f && std::abs(speed_) < kStandstill * 0.5f) brake = std::max(brake, kParkingBrake);

    // Road speed as wheel revolutions a minute: 10 m/s on a 0.55 m wheel is 10 / 3.456 * 60, about
    // 174. It is negative in reverse.
    drivetrain_.Update(speed_ / (kTwoPi * wheelRadius) * 60.0f, demand, dt);
    float drive = drivetrain_.Force(wheelRadius) * std::max(pull, 0.0f);
    const float limit = (drive >= 0.0f ? topSpeed : reverseSpeed) / 3.6f;
    const float along = drive >= 0.0f ? speed_ : -speed_;
    // At 80 km/h (22.22 m/s) the drive is full up to 21.72, half at 21.97 and gone at the limit.
    // It never turns negative, so a bus pushed faster downhill is not braked here.
    if (along > limit - kGovernorBand) drive *= std::clamp((limit - along) / kGovernorBand, 0.0f, 1.0f);

    // A city bus's controller keeps its pull gentle, whatever the engine could give.
    drive = std::clamp(drive, -maxAcceleration * mass, maxAcceleration * mass);
    const float resist = std::abs(speed_) > 0.05f ? kRollingResistance * mass * kGravity : 0.0f;
    const int n = vehicle_->getNumWheels();
    int driven = 0;
    for (const WheelRest& r : rest_) driven += r.steered ? 0 : 1;
    // With every wheel steered, none would be left to pull, so all of them drive.
    if (driven == 0) driven = n;
    for (int i = 0; i < n; ++i) {
        const bool drives = !rest_[static_cast<std::size_t>(i)].steered || driven == n;
        if (drive != 0.0f) {
            const float moving = std::abs(speed_) > 0.2f ? Sign(speed_) : 0.0f;
            // The driven wheels share the whole rolling resistance: 12000 N of drive on a 10000 kg
            // bus loses 1177 N, and two driven wheels push 5411 N each.
            vehicle_->applyEngineForce(drives ? (drive - moving * resist) / static_cast<float>(driven) : 0.0f, i);
            vehicle_->setBrake(0.0f, i);
        } else {
            // Bullet reads a wheel's brake as the most impulse its rolling may lose in a step.
            vehicle_->applyEngineForce(0.0f, i);
            // Force times the step gives the impulse, shared by all wheels: full brake on 10000 kg
            // at 5 m/s² plus 1177 N of resistance, over four wheels and a 0.02 s step, is about
            // 256 N·s each.
            vehicle_->setBrake((brake * brakeDeceleration * mass + resist) / static_cast<float>(n) * dt, i);
        }
    }

    SteerWheels(in, dt);
    for (int i = 0; i < n; ++i)
        if (rest_[static_cast<std::size_t>(i)].steered) vehicle_->setSteeringValue(glm::radians(steerAngle_), i);
    // The spin is for show and comes from the road speed, so all wheels turn alike. Wrapping at a
    // full turn keeps the float precise on long drives.
    for (float& s : spin_) s = std::fmod(s + speed_ * dt / wheelRadius, kTwoPi);
}

void VehicleController::SteerWheels(const VehicleInput& in, float dt) {
    float lock = LockAt(std::abs(speed_));
    float rate = steerSpeed;
    if (in.keySteer) {
        keySteered_ = true;
        // At 60 km/h the default lock of 4 degrees becomes 5.4 for a key; at walking pace the cap
        // keeps it at fullLock.
        lock = std::min(fullLock, lock * keyLockGain);
        rate = keySteerSpeed;
    } else if (in.steer != 0.0f) {
        keySteered_ = false;
    } else if (keySteered_) {
        rate = keyReturnSpeed;
    }
    const float target = std::clamp(in.steer, -1.0f, 1.0f) * lock;
    const float most = rate * dt;
    // A key at 150 degrees a second moves the wheels at most 3 degrees in a 0.02 s step. The last
    // step adds exactly what is missing, so the angle lands on 0 and the comparison below can be
    // exact.
    steerAngle_ += std::clamp(target - steerAngle_, -most, most);
    if (keySteered_ && !in.keySteer && steerAngle_ == 0.0f) keySteered_ = false;
}

float VehicleController::LockAt(float speedMs) const {
    // Also keeps the formula valid: past this point the ratio is above 1, so the root is of a
    // positive number and v0 is finite.
    if (lockAt60 <= 0.0f || lockAt60 >= fullLock) return fullLock;
    // lock = full / sqrt(1 + (v / v0)⁴): flat at walking pace, and at speed falling as 1/v²,
    // as a steady sideways pull would; v0 makes 60 km/h give lockAt60.
    const float ratio = fullLock / lockAt60;
    // With 35 and 4 degrees the ratio is 8.75 and v0 about 5.65 m/s; at 10 m/s the lock is then
    // about 10.7 degrees.
    const float v0 = kKmh60 / std::sqrt(std::sqrt(ratio * ratio - 1.0f));
    const float r = speedMs / v0;
    return fullLock / std::sqrt(1.0f + r * r * r * r);
}

// ---------------------------------------------------------------- sound

void VehicleController::UpdateSounds() {
    const float r = revs();
    auto* backend = engine().Service<AudioBackend>();
    const float scale = std::clamp(soundVolume, 0.0f, 1.0f);
    const auto follow = [&](AudioSource* src, float own, float& kept, Vec2 pitch) {
        if (!src || !src->isActiveAndEnabled()) return;
        // Kept without the game's volume, so FollowSoundVolume can rescale it while the gate is
        // shut.
        kept = own;
        const float volume = scale * own;
        if (src->volume != volume) {
            src->volume = volume;
            // A muted source sends 0 to the backend but keeps its real volume in the field.
            if (backend && src->isPlaying()) backend->SetVolume(*src, src->mute ? 0.0f : volume);
        }
        src->SetPitch(pitch.x + (pitch.y - pitch.x) * r);
        if (!src->isPlaying()) {
            src->loop = true;
            src->Play();
        }
    };
    // As revs rise the idle loop fades from 0.6 to 0.15 while the rev loop grows from 0.12 to 0.8,
    // at the default volumes.
    follow(idleSound.get(), idleVolume * (1.0f - 0.75f * r), idleOwn_, idlePitch);
    follow(revSound.get(), revVolume * (0.15f + 0.85f * r), revOwn_, revPitch);
}

void VehicleController::FollowSoundVolume() {
    // Shut, the loops keep their revs' loudness, but the game's volume still reaches them.
    const float scale = std::clamp(soundVolume, 0.0f, 1.0f);
    // Pitch stays as it was. Until the gate has first opened the kept loudness is 0, so a loop
    // already playing is silenced.
    for (const auto& [src, own] : {std::pair{idleSound.get(), idleOwn_}, std::pair{revSound.get(), revOwn_}})
        if (src && src->isPlaying()) src->SetVolume(scale * own);
}

void VehicleController::Horn() {
    // A click's release can call HornEnd and then Horn in one frame; the press has already
    // sounded, so the second call is dropped. The starting value matches no real frame.
    if (hornLetGoFrame_ == engine().time().frameCount) return;
    if (AudioSource* h = hornSound.get()) h->Play();
}

void VehicleController::HornStart() {
    hornButton_ = true;
    // Sounds at once instead of waiting for the next physics step, which then finds the horn
    // already held and does not restart it.
    UpdateHorn(true);
}

void VehicleController::HornEnd() {
    hornButton_ = false;
    hornLetGoFrame_ = engine().time().frameCount;
}

void VehicleController::UpdateHorn(bool held) {
    AudioSource* h = hornSound.get();
    // Starts on the press and again whenever the clip runs out while held. Letting go stops
    // nothing; the clip plays to its end.
    if (held && h && (!hornHeld_ || !h->isPlaying())) h->Play();
    hornHeld_ = held;
}

// ---------------------------------------------------------------- wheels and queries

void VehicleController::Update() { PlaceWheels(); }

void VehicleController::PlaceWheels() {
    // While the bus is frozen the wheel objects are not touched here.
    if (!vehicle_ || !inWorld_) return;
    const Transform& bus = transform();
    const Quat rotation = bus.rotation();
    const Vec3 origin = bus.position();
    for (std::size_t i = 0; i < rest_.size(); ++i) {
        GameObject* w = rest_[i].wheel.get();
        if (!w) continue;
        const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        const Vec3 mount = FromBt(info.m_chassisConnectionPointCS) + com_;
        const Vec3 hub = mount - Vec3(0, 1, 0) * info.m_raycastInfo.m_suspensionLength;
        // Applied from right to left: the scene's rotation, then the spin about the axle, then the
        // steering. Steering before the spin would make a turned wheel wobble about the bus's
        // axis.
        Quat local = glm::angleAxis(spin_[i], Vec3(1, 0, 0)) * rest_[i].rotation;
        if (rest_[i].steered) local = glm::angleAxis(glm::radians(steerAngle_), Vec3(0, 1, 0)) * local;
        w->transform().SetPosition(origin + rotation * hub);
        w->transform().SetRotation(rotation * local);
    }
}

int VehicleController::wheelsOnGround() const {
    if (!vehicle_ || !inWorld_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

float VehicleController::wheelbase() const {
    if (rest_.empty()) return 0.0f;
    // Measured between the foremost and rearmost wheels as the scene placed them, so suspension
    // and steering do not change it.
    float lo = rest_.front().position.z, hi = lo;
    for (const WheelRest& r : rest_) {
        lo = std::min(lo, r.position.z);
        hi = std::max(hi, r.position.z);
    }
    return hi - lo;
}

Vec3 VehicleController::rearAxle() const {
    Vec3 sum(0.0f);
    int n = 0;
    for (const WheelRest& r : rest_) {
        if (r.steered) continue;
        sum += Vec3(r.position.x, 0.0f, r.position.z);
        ++n;
    }
    // Taken at the height of the object's origin, not the hubs'. With no driven wheel it falls
    // back to the origin itself.
    const Vec3 local = n > 0 ? sum / static_cast<float>(n) : Vec3(0.0f);
    return transform().position() + transform().rotation() * local;
}

// Only takes the vehicle out of the world; it is kept, and the next released step puts it back if
// the body is still the same.
void VehicleController::OnDisable() { RemoveFromWorld(); }

void VehicleController::OnDestroy() { DropVehicle(); }

}  // namespace cl
