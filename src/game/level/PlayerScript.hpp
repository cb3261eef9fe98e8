/*
 * Declares the bus's scene references, tuning values and progress flags. Trigger callbacks lead to
 * private handlers that share one signature, while the public methods and coroutines are the steps
 * of the station stops. A pick-up runs through StopAtPickUp, doorOpen and AfterCharSit; a drop-off
 * through ArriveAtDropOff, doorOpen, CompleteCall and CompleteEnd. The public statics are shared
 * state that outlives one bus, and the private flags belong to the instance.
 */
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

    static inline cl::Ref<PlayerScript> Instance;
    // Raised by ConductorCall once the doors have been open for the delay.
    static inline bool ConductorMove = false;
    static inline bool Move = false;
    static inline bool offroadmapHeight = false;
    // True from the arrival at the drop-off until CompleteCall.
    static inline bool complete = false;
    // Passenger count of the chosen level, copied in Start so that lvlCount itself stays
    // unchanged.
    static inline int lvldummycount = 0;

    // Per level, indexed by MainMenu::LevelNumber.
    std::vector<int> lvlCount;
    // Shown when the bus leaves the pick-up and hidden at the drop-off.
    std::vector<cl::Ref<cl::GameObject>> MapRoad;
    std::vector<cl::Ref<cl::GameObject>> Park;
    std::vector<CharSettingother> DropChar;

    // Bump pictures; a hit shows one of them for kNoteSeconds.
    std::vector<cl::Ref<cl::GameObject>> note;
    cl::Ref<cl::GameObject> DoorOpenBtn;
    cl::Ref<cl::GameObject> door;
    cl::Ref<cl::GameObject> doorclose;
    cl::Ref<cl::GameObject> laugage;
    cl::Ref<cl::GameObject> laugageclose;
    cl::Ref<cl::GameObject> pickcam;
    cl::Ref<cl::GameObject> Mountain;
    cl::Ref<cl::GameObject> dropstopcube;
    cl::Ref<cl::GameObject> Luagagebags;
    cl::Ref<cl::GameObject> chat;
    cl::Ref<cl::GameObject> ControlerButtons;
    cl::Ref<cl::GameObject> Map;
    cl::Ref<cl::GameObject> sitchar;
    cl::Ref<cl::GameObject> FineValue;
    cl::Ref<cl::Camera> myCamera;
    cl::Ref<cl::AudioSource> Takeseats;
    cl::Ref<cl::AudioSource> Safejorney;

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
