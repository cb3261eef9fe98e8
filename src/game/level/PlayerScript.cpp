#include "level/PlayerScript.hpp"

#include <string>

#include "level/Conductor.hpp"
#include "level/Gameplay.hpp"
#include "level/LevelLedger.hpp"
#include "level/SitChar.hpp"
#include "level/TrafficSignal.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "roadstops/fuelbar.hpp"
#include "state/Assists.hpp"
#include "state/Modes.hpp"
#include "state/OneAction.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"
#include "state/SignalTags.hpp"
#include "state/CoinBalance.hpp"

namespace coachline {

namespace {

// Upper bound given to the random pick in OnCollisionEnter.
constexpr std::size_t kNotesShown = 4;
// Number of leading entries noteOff hides, so indexes 0 to 4.
constexpr std::size_t kNotesHidden = 5;

}  // namespace

const PlayerScript::TagReaction PlayerScript::kTagReactions[] = {
    {signals::kRedTag, &PlayerScript::RedLight},
    {signals::kNotRedTag, &PlayerScript::NotRedLight},
    {"startchat", &PlayerScript::StartChat},
    {"CityFov", &PlayerScript::EnterCity},
    {"OffroadFov", &PlayerScript::EnterOffroad},
    {"p1", &PlayerScript::EnterBayFront},
    {"p2", &PlayerScript::EnterBayBack},
    {"complete", &PlayerScript::ArriveAtDropOff},
};

void PlayerScript::Awake() { Instance = this; }

void PlayerScript::Start() {
    engine().SetTimeScale(assists::LevelTimeScale(engine().hasStore() ? &engine().store() : nullptr));
    lvldummycount = PassengersOfLevel();
    stay1_ = false;
    stay2_ = false;
    Move = false;
    ConductorMove = false;
    offroadmapHeight = false;
    complete = false;
    nots_ = false;
    rightsignal_ = false;
    // A level left while passengers were boarding would otherwise carry its seated count over
    // and end the next level's boarding that many passengers early.
    SitChar::Count = 0;
    if (MainMenu::LevelNumber >= 1) SetShown(chat, true);
}

// The bus is parked only while both ends of the bay are touched at once; one flag alone does
// nothing.
void PlayerScript::Update() {
    if (stay1_ && stay2_) StopAtPickUp();
}

void PlayerScript::OnTriggerEnter(cl::Collider& other) {
    cl::GameObject& trigger = other.gameObject();
    for (const TagReaction& r : kTagReactions) {
        if (trigger.tag == r.tag) {
            (this->*r.react)(trigger);
            // StartChat destroys its trigger, so the search ends here without reading the tag
            // again.
            return;
        }
    }
}

// Leaving either end takes back its half of the parking test. A bus that enters "p1" and leaves it
// before reaching "p2" therefore does not count as parked.
void PlayerScript::OnTriggerExit(cl::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "p1") stay1_ = false;
    if (tag == "p2") stay2_ = false;
}

void PlayerScript::OnCollisionEnter(const cl::Collision& collision) {
    // Only untagged objects count as a bump, and nots_ turns further hits away while a note is up,
    // so a long scrape does not pile up notes.
    if (!collision.gameObject || collision.gameObject->tag != "Untagged" || nots_) return;
    nots_ = true;
    const int pick = engine().random().Range(0, static_cast<int>(kNotesShown));
    if (static_cast<std::size_t>(pick) < note.size())
        SetShown(note[static_cast<std::size_t>(pick)], true);
    else
        engine().log().Error("PlayerScript: 'note' has no element " + std::to_string(pick) + " to show");
    // Scheduled even when the pick had no element, because noteOff is also what lowers nots_ and
    // lets the next hit count.
    Invoke("noteOff", kNoteSeconds);
}

// Hides all the candidates instead of remembering which one was picked; a list shorter than five
// is handled by the size test.
void PlayerScript::noteOff() {
    for (std::size_t i = 0; i < note.size() && i < kNotesHidden; ++i) SetShown(note[i], false);
    nots_ = false;
}

// ---------------------------------------------------------------- the tag table

void PlayerScript::RedLight(cl::GameObject& trigger) {
    if (rightsignal_) return;
    const cl::GameObject* holder = trigger.parent();
    const TrafficSignal* signal = holder ? holder->GetComponent<TrafficSignal>() : nullptr;
    if (signal && signal->redTrigger == &trigger && signal->TurnedRedAroundBodies()) return;
    StartCoroutine(signalfalsecall());
    StartCoroutine(warningcall());
    AddCoins(-kFine);
    LevelLedger::fines += kFine;
    SetShown(FineValue, true);
    rightsignal_ = true;
}

// Raises the same guard without a charge, so a red trigger touched straight afterwards is not
// fined.
void PlayerScript::NotRedLight(cl::GameObject&) {
    rightsignal_ = true;
    StartCoroutine(signalfalsecall());
}

void PlayerScript::StartChat(cl::GameObject& trigger) {
    engine().Destroy(&trigger);
    if (MainMenu::mode == modes::kFreeMode) SetShown(chat, true);
}

void PlayerScript::EnterCity(cl::GameObject&) { SetZone(false, kCityFarClip); }

void PlayerScript::EnterOffroad(cl::GameObject&) { SetZone(true, kOffroadFarClip); }

void PlayerScript::EnterBayFront(cl::GameObject&) { stay1_ = true; }

void PlayerScript::EnterBayBack(cl::GameObject& trigger) {
    // The trigger's first child is hidden on arrival at this end, even if the other end has not
    // been reached yet.
    if (cl::GameObject* marker = trigger.Child(0)) marker->SetActive(false);
    stay2_ = true;
}

void PlayerScript::ArriveAtDropOff(cl::GameObject& trigger) {
    complete = true;
    SetDrag(kStoppedDrag);
    SetShown(dropstopcube, true);
    // The holder goes with the trigger in it, so the drop-off pays once.
    if (cl::GameObject* holder = trigger.parent() ? trigger.parent()->parent() : nullptr)
        holder->SetActive(false);
    else
        engine().log().Error("PlayerScript: the drop-off trigger '" + trigger.Path() + "' has no holder to hide");
    SetShown(ControlerButtons, false);
    SetShown(pickcam, true);
    SetShown(DoorOpenBtn, true);
    if (cl::GameObject* road = AtLevel(MapRoad, "MapRoad")) road->SetActive(false);
    {
        const OneAction arrival(engine());  // the fare and the tank saved together
        AddCoins(kDropOffPay);
        LevelLedger::earned += kDropOffPay;
        SaveFuel();
    }
    SetShown(Map, false);
}

// ---------------------------------------------------------------- stations

void PlayerScript::StopAtPickUp() {
    if (cl::GameObject* park = AtLevel(Park, "Park")) park->SetActive(false);
    // Raises the drag so the bus loses its speed gradually; AfterCharSit must lower it again or
    // the bus would stay sluggish.
    SetDrag(kStoppedDrag);
    SetShown(DoorOpenBtn, true);
    SetShown(pickcam, true);
    if (Takeseats) Takeseats->Play();
    SetShown(ControlerButtons, false);
    SetShown(Map, false);
    // The bus still stands in both triggers, so the flags are lowered by hand; otherwise Update
    // would repeat the stop on the next frame.
    stay1_ = false;
    stay2_ = false;
}

// Serves both the pick-up and the drop-off. Open and closed doors are separate objects, so each
// pair is swapped, and CloseDoors must mirror any change made here.
void PlayerScript::doorOpen() {
    engine().log().Info("door open");
    SetShown(DoorOpenBtn, false);
    SetShown(door, true);
    SetShown(doorclose, false);
    SetShown(laugageclose, false);
    SetShown(laugage, true);
    StartCoroutine(ConductorCall());
}

// Ends the pick-up by undoing StopAtPickUp: camera, drag, controls and map return to driving. It
// also shows the level's MapRoad object, which ArriveAtDropOff hides again.
void PlayerScript::AfterCharSit() {
    SetShown(pickcam, false);
    SetDrag(kDrivingDrag);
    CloseDoors();
    if (cl::GameObject* road = AtLevel(MapRoad, "MapRoad")) road->SetActive(true);
    if (Conductor::Instance)
        Conductor::Instance->Conductorchange();
    else
        engine().log().Error("PlayerScript: no conductor to take the bus");
    SetShown(ControlerButtons, true);
    SetShown(Map, true);
    if (Safejorney) Safejorney->Play();
    Move = false;
}

// Replaces the seated figures with the drop-off figures and leaves them in view for 5.9 seconds
// before CompleteEnd. Lowering complete marks the arrival as dealt with.
void PlayerScript::CompleteCall() {
    SetShown(sitchar, false);
    ShowDropChars(true);
    Invoke("CompleteEnd", kCompleteEndSeconds);
    complete = false;
}

// The tidying below runs even when there is no level controller, so the doors, camera and figures
// are not left in their drop-off state.
void PlayerScript::CompleteEnd() {
    if (Gameplay::Instance)
        Gameplay::Instance->LevelComplete();
    else
        engine().log().Error("PlayerScript: no level controller to complete the level");
    SetShown(pickcam, false);
    ShowDropChars(false);
    CloseDoors();
    SetShown(dropstopcube, false);
    SetShown(Luagagebags, false);
}

cl::Coroutine PlayerScript::signalfalsecall() {
    co_await cl::WaitForSeconds{kSignalGuardSeconds};
    rightsignal_ = false;
}

// Hides the fine label after 1.5 seconds, well before the 7.5 second wait of the signal guard is
// over.
cl::Coroutine PlayerScript::warningcall() {
    co_await cl::WaitForSeconds{kFineShownSeconds};
    SetShown(FineValue, false);
}

cl::Coroutine PlayerScript::ConductorCall() {
    // Counts real time, so a slowed time scale does not stretch it: at Gameplay's paused scale of
    // 0.1 a scaled wait of 2.5 seconds would take 25.
    co_await cl::WaitForSecondsRealtime{kConductorDelaySeconds};
    ConductorMove = true;
}

// ---------------------------------------------------------------- helpers

void PlayerScript::SetZone(bool offroad, float farClip) {
    offroadmapHeight = offroad;
    SetShown(Mountain, offroad);
    if (myCamera) myCamera->farClipPlane = farClip;
}

// Acts on the object carrying this component, so the Rigidbody must sit on that same object and
// not on a child.
void PlayerScript::SetDrag(float drag) {
    if (auto* body = gameObject().GetComponent<cl::Rigidbody>())
        body->drag = drag;
    else
        engine().log().Error("PlayerScript: the bus '" + gameObject().Path() + "' has no Rigidbody to slow");
}

void PlayerScript::CloseDoors() {
    SetShown(doorclose, true);
    SetShown(door, false);
    SetShown(laugageclose, true);
    SetShown(laugage, false);
}

// Takes a signed amount, such as -200 for a fine or 9000 for the drop-off. Callers enter the
// ledger separately, so a new kind of charge needs both steps.
void PlayerScript::AddCoins(int amount) {
    if (!engine().hasStore()) return;
    cl::ProgressStore& store = engine().store();
    store.SetInt(keys::kCoins, CoinBalance(store.GetInt(keys::kCoins), amount));
}

void PlayerScript::SaveFuel() {
    if (engine().hasStore()) engine().store().SetFloat(keys::kFuelValue, fuelbar::health);
}

// Touches the first figures up to the smaller of the passenger count and the list size. With 6
// passengers and 4 figures, 4 change and an error is logged; with 3 passengers, the first 3
// change. Hiding uses the same limit, so it covers the figures that were shown.
void PlayerScript::ShowDropChars(bool shown) {
    const CharSettingother* record = DropCharsOfLevel();
    if (!record) return;
    const int count = PassengersOfLevel();
    if (static_cast<std::size_t>(count) > record->LevelCharacters.size())
        engine().log().Error("PlayerScript: 'DropChar' of level " + std::to_string(MainMenu::LevelNumber) + " has " +
                             std::to_string(record->LevelCharacters.size()) + " figures for " + std::to_string(count) +
                             " passengers; the rest are not shown");
    for (std::size_t i = 0; i < record->LevelCharacters.size() && i < static_cast<std::size_t>(count); ++i)
        SetShown(record->LevelCharacters[i], shown);
}

// An index outside the list and an empty slot are logged differently, which tells a list that is
// too short from an entry left unset. Callers test the result and carry on without the object.
cl::GameObject* PlayerScript::AtLevel(const std::vector<cl::Ref<cl::GameObject>>& list, const char* field) {
    const int level = MainMenu::LevelNumber;
    if (level < 0 || static_cast<std::size_t>(level) >= list.size()) {
        engine().log().Error("PlayerScript: level " + std::to_string(level) + " is outside '" + field + "' (" +
                             std::to_string(list.size()) + " entries); skipped");
        return nullptr;
    }
    cl::GameObject* o = list[static_cast<std::size_t>(level)].get();
    if (!o)
        engine().log().Error("PlayerScript: '" + std::string(field) + "' has no object for level " +
                             std::to_string(level) + "; skipped");
    return o;
}

const CharSettingother* PlayerScript::DropCharsOfLevel() {
    const int level = MainMenu::LevelNumber;
    if (level < 0 || static_cast<std::size_t>(level) >= DropChar.size()) {
        engine().log().Error("PlayerScript: level " + std::to_string(level) + " is outside 'DropChar' (" +
                             std::to_string(DropChar.size()) + " entries); skipped");
        return nullptr;
    }
    // Points into DropChar itself, so the result must not be kept across a change to that vector.
    return &DropChar[static_cast<std::size_t>(level)];
}

int PlayerScript::PassengersOfLevel() {
    const int level = MainMenu::LevelNumber;
    if (level < 0 || static_cast<std::size_t>(level) >= lvlCount.size()) {
        engine().log().Error("PlayerScript: level " + std::to_string(level) + " is outside 'lvlCount' (" +
                             std::to_string(lvlCount.size()) + " entries); no passengers counted");
        // Zero lets the level go on: ShowDropChars then shows no figures.
        return 0;
    }
    return lvlCount[static_cast<std::size_t>(level)];
}

void PlayerScript::Describe(cl::TypeBuilder<PlayerScript>& t) {
    // PerLevel is used for the lists indexed by MainMenu::LevelNumber; note is a plain field
    // because it is picked from at random.
    t.PerLevel("lvlCount", &PlayerScript::lvlCount)
        .PerLevel("MapRoad", &PlayerScript::MapRoad)
        .PerLevel("Park", &PlayerScript::Park)
        .PerLevel("DropChar", &PlayerScript::DropChar)
        .Field("note", &PlayerScript::note)
        .Field("DoorOpenBtn", &PlayerScript::DoorOpenBtn)
        .Field("door", &PlayerScript::door)
        .Field("doorclose", &PlayerScript::doorclose)
        .Field("laugage", &PlayerScript::laugage)
        .Field("laugageclose", &PlayerScript::laugageclose)
        .Field("pickcam", &PlayerScript::pickcam)
        .Field("Mountain", &PlayerScript::Mountain)
        .Field("dropstopcube", &PlayerScript::dropstopcube)
        .Field("Luagagebags", &PlayerScript::Luagagebags)
        .Field("chat", &PlayerScript::chat)
        .Field("ControlerButtons", &PlayerScript::ControlerButtons)
        .Field("Map", &PlayerScript::Map)
        .Field("sitchar", &PlayerScript::sitchar)
        .Field("FineValue", &PlayerScript::FineValue)
        .Field("myCamera", &PlayerScript::myCamera)
        .Field("Takeseats", &PlayerScript::Takeseats)
        .Field("Safejorney", &PlayerScript::Safejorney);
    // Invoke names "noteOff" and "CompleteEnd" as strings, so a renamed method must be changed
    // here and at those calls together.
    t.Method("doorOpen", &PlayerScript::doorOpen)
        .Method("AfterCharSit", &PlayerScript::AfterCharSit)
        .Method("CompleteCall", &PlayerScript::CompleteCall)
        .Method("CompleteEnd", &PlayerScript::CompleteEnd)
        .Method("noteOff", &PlayerScript::noteOff)
        .Routine("signalfalsecall", &PlayerScript::signalfalsecall)
        .Routine("warningcall", &PlayerScript::warningcall)
        .Routine("ConductorCall", &PlayerScript::ConductorCall);
}

}  // namespace coachline
