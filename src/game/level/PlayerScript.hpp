#pragma once
#include <string_view>
#include <vector>

#include "level/CharSettingother.hpp"
#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

// The bus the player drives: turns the route's triggers and the bodies it hits into game
// events (fines, zones, the two station stops) and runs the door sequence around them.
class PlayerScript : public cl::Component {
public:
    static constexpr const char* TypeName = "PlayerScript";
    static constexpr int kFine = 200;
    static constexpr int kDropOffPay = 9000;
    // 250 times kDrivingDrag; SetDrag switches between the two at each stop.
    static constexpr float kStoppedDrag = 2.5f;
    static constexpr float kDrivingDrag = 0.01f;
    // Wait before signalfalsecall lowers rightsignal_ and red triggers can fine again.
    static constexpr float kSignalGuardSeconds = 7.5f;
    static constexpr float kFineShownSeconds = 1.5f;
    // Measured in real time, unaffected by the time scale.
    static constexpr float kConductorDelaySeconds = 2.5f;
    static constexpr float kCompleteEndSeconds = 5.9f;
    static constexpr float kNoteSeconds = 2.0f;
    static constexpr float kCityFarClip = 250.0f;
    static constexpr float kOffroadFarClip = 400.0f;

    static inline cl::Ref<PlayerScript> Instance;  // the bus's trigger and collision handler of the running level
    static inline bool ConductorMove = false;      // the conductor is to start walking
    static inline bool Move = false;               // the waiting passengers walk to the bus
    static inline bool offroadmapHeight = false;   // the bus is in the off-road part of the map
    static inline bool complete = false;           // the bus has reached the drop-off and the drop-off sequence runs
    static inline int lvldummycount = 0;           // passengers to be seated in the running level

    // Per level, indexed by MainMenu::LevelNumber.
    std::vector<int> lvlCount;                     // passengers boarding in each level, and alighting at its drop-off
    std::vector<cl::Ref<cl::GameObject>> MapRoad;  // the route marking from the pick-up to the drop-off of each level
    // The parking marker of each level's pick-up bay; hidden when the bus has stopped in the bay.
    std::vector<cl::Ref<cl::GameObject>> Park;
    std::vector<CharSettingother> DropChar;  // the alighting passengers of each level

    std::vector<cl::Ref<cl::GameObject>> note;  // short notes shown after a collision
    cl::Ref<cl::GameObject> DoorOpenBtn;        // the door button
    cl::Ref<cl::GameObject> door;               // the bus door shown open
    cl::Ref<cl::GameObject> doorclose;          // the bus door shown closed
    cl::Ref<cl::GameObject> laugage;            // the luggage hatch shown open
    cl::Ref<cl::GameObject> laugageclose;       // the luggage hatch shown closed
    cl::Ref<cl::GameObject> pickcam;            // the camera that shows the station during boarding and alighting
    cl::Ref<cl::GameObject> Mountain;           // the off-road scenery, shown only in the off-road zone
    cl::Ref<cl::GameObject> dropstopcube;       // the drop-off marker shown while the passengers alight
    cl::Ref<cl::GameObject> Luagagebags;        // the luggage bags at the station, hidden at the end of the level
    cl::Ref<cl::GameObject> chat;               // the in-bus music panel
    // The on-screen control buttons, hidden while the bus stands at a station.
    cl::Ref<cl::GameObject> ControlerButtons;
    cl::Ref<cl::GameObject> Map;          // the mini-map, hidden while the bus stands at a station
    cl::Ref<cl::GameObject> sitchar;      // the group of seated passengers inside the bus
    cl::Ref<cl::GameObject> FineValue;    // the fine message, shown for 1.5 seconds after a red light
    cl::Ref<cl::Camera> myCamera;         // the driving camera whose far clipping distance follows the zone
    cl::Ref<cl::AudioSource> Takeseats;   // announcement played when the bus has stopped at the pick-up
    cl::Ref<cl::AudioSource> Safejorney;  // announcement played when boarding is complete

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(cl::Collider& other) override;
    void OnTriggerExit(cl::Collider& other) override;
    void OnCollisionEnter(const cl::Collision& collision) override;

    void doorOpen();
    void AfterCharSit();
    void CompleteCall();
    void CompleteEnd();
    void noteOff();

    cl::Coroutine signalfalsecall();
    cl::Coroutine warningcall();
    cl::Coroutine ConductorCall();

    static void Describe(cl::TypeBuilder<PlayerScript>& t);

private:
    using Reaction = void (PlayerScript::*)(cl::GameObject& trigger);
    struct TagReaction {
        // A view does not own its text, so rows must use string literals or other text that lasts
        // as long as the table.
        std::string_view tag;
        Reaction react;
    };
    static const TagReaction kTagReactions[];

    void RedLight(cl::GameObject& trigger);
    void NotRedLight(cl::GameObject& trigger);
    void StartChat(cl::GameObject& trigger);
    void EnterCity(cl::GameObject& trigger);
    void EnterOffroad(cl::GameObject& trigger);
    void EnterBayFront(cl::GameObject& trigger);
    void EnterBayBack(cl::GameObject& trigger);
    void ArriveAtDropOff(cl::GameObject& trigger);

    void StopAtPickUp();
    void SetZone(bool offroad, float farClip);
    void SetDrag(float drag);
    void CloseDoors();
    void AddCoins(int amount);
    void SaveFuel();
    void ShowDropChars(bool shown);
    // The chosen level's element of a per-level array; null, with a log line, when it has none.
    cl::GameObject* AtLevel(const std::vector<cl::Ref<cl::GameObject>>& list, const char* field);
    // Null, with a log line, when the level has no record.
    const CharSettingother* DropCharsOfLevel();
    int PassengersOfLevel();

    // Set while the bus is in the "p1" trigger, as stay2_ is for "p2"; StopAtPickUp clears both.
    bool stay1_ = false;
    bool stay2_ = false;
    // True while a bump note is up, holding back the next one.
    bool nots_ = false;
    // While true, red triggers are ignored.
    bool rightsignal_ = false;
};

}  // namespace coachline
