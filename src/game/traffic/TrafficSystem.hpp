#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "traffic/TrafficSim.hpp"

namespace cl {
class AudioClip;
class AudioSource;
class Camera;
class Material;
class Rigidbody;
}  // namespace cl

namespace coachline {

class TrafficCar;
class TrafficRoads;

// The level's traffic: reads the chosen level's TrafficRoads, keeps the saved number of cars on
// them out of the player's sight, steps them on every physics step and shows them with the pool of
// car objects. The bus is a car among them. docs/traffic.md has the rules and the car's contract.
class TrafficSystem : public cl::Component {
public:
    static constexpr const char* TypeName = "TrafficSystem";
    // Cars alive at most for each "Traffic" setting: off, light, normal, heavy.
    static constexpr int kCarsFor[4] = {0, 6, 12, 20};
    static constexpr int kNormal = 2;
    static constexpr float kSpawnFrom = 60.0f;  // m from the bus, at least, and out of the camera's view
    static constexpr float kVanishAt = 120.0f;  // m from the bus
    static constexpr float kStuckFor = 60.0f;   // s standing before a car out of sight is taken away
    // Engines heard at once: the nearest cars' only, so a full road never takes the mixer's
    // channels from the game's own sounds.
    static constexpr int kEngineVoices = 4;

    std::vector<cl::Ref<TrafficCar>> cars;  // the pool
    std::vector<cl::Material*> paints;
    cl::AudioClip* horn = nullptr;

    static inline cl::Ref<TrafficSystem> Instance;

    void Awake() override;
    void FixedUpdate() override;

    // The running level's traffic, or null outside a level.
    static TrafficSystem* Active(cl::Engine& engine);

    // A car on the bus's route (`ahead`, `behind`) or in the lane beside it the other way
    // (`oncoming`), `metres` from the bus; kmh < 0 keeps the road's speed, 0 is a broken-down car.
    bool SpawnOnRoute(const std::string& where, float metres, float kmh, std::string& error);
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // The nearest car ahead in the bus's lane: gap from the bus's front to its rear, and its speed.
    TrafficSim::Ahead CarAheadOfBus() const { return busAhead_; }
    // Metres from the bus's front to a car just before its nose on any lane, or 1e6.
    float CarBeforeNose() const;
    // Metres from the bus's front to a junction it must wait at (cars in it), or 1e6.
    float JunctionWaitForBus() const { return busJunctionWait_; }

    int alive() const { return static_cast<int>(sim_.cars().size() + knocked_.size()); }
    // How many of the pool's engines are playing now: at most kEngineVoices.
    int enginesPlaying() const;
    int setting() const { return setting_; }
    int collisions = 0;
    int crashes = 0;
    int redRuns = 0;
    int barrierRuns = 0;
    int horns = 0;

    // A pool car met something: the bus knocks it off its lane, another car is a crash.
    void CarHit(TrafficCar& car, cl::GameObject& other);

    const TrafficSim& sim() const { return sim_; }
    TrafficSim& sim() { return sim_; }

    static void Describe(cl::TypeBuilder<TrafficSystem>& t);

private:
    struct Bus {
        bool present = false;
        RoadBox box;
        cl::Vec2 front{0.0f};
        bool heldAtStop = false;
        int routeIndex = -1;
        float routeS = 0.0f;  // of its front, along route()[routeIndex]
    };
    bool Init();
    void ReadSetting();
    void FindBus();
    TrafficSim::World MakeWorld();
    StopSignal Reads(const LaneStop& stop) const;
    void LookAheadOfBus(TrafficSim::World& world);
    bool BusWayClear() const;
    float StopLineBefore(std::size_t k) const;
    void Populate();
    bool TrySpawn();
    void Cull();
    void TakeAway(std::size_t index);
    bool InView(cl::Vec2 p, float radius) const;
    int FreeSlot() const;
    void Show(const Car& c, float dt);
    void ShowKnocked();
    void Lamp(cl::GameObject* lamp, bool on);
    bool RouteWalk(int& index, float& s, float metres) const;
    void UpdateBus();
    void HearNearestEngines();
    void Paint(int slot);

    TrafficSim sim_;
    bool ready_ = false;
    bool noRoads_ = false;
    bool paused_ = false;
    int setting_ = kNormal;
    int savedSetting_ = -100;
    float clock_ = 0.0f;
    float lookups_ = 1e9f;
    float populateIn_ = 0.0f;
    float roadSpeed_ = 10.5f;
    bool busBlocked_ = false;  // a red light, a lowered arm or a waiting junction within reach ahead of the bus
    bool dark_ = false;
    Bus bus_;
    cl::Ref<cl::GameObject> busObject_;
    cl::Ref<cl::Rigidbody> busBody_;
    cl::Ref<cl::Camera> camera_;
    TrafficSim::Ahead busAhead_;
    float busJunctionWait_ = 1e6f;
    int busTurn_ = -1;  // the square the bus has taken to turn through, kept until its tail is out
    std::vector<int> knocked_;          // pool slots moved by physics
    std::vector<float> wheelTurn_;      // per slot, radians
    std::vector<float> knockedStill_;   // per slot, seconds a knocked car has stood
    std::vector<int> spawnable_;        // lanes within reach of the bus, for this spawn
    std::vector<cl::Ref<cl::AudioSource>> engines_;  // per slot, the looks' child `Engine`
};

}  // namespace coachline
