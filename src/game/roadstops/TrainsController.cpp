/*
 * Drives four level crossings and the train's halts from the markers the train runs into. A
 * marker's tag selects one reaction from kTagReactions, which sets the down and up parameters on
 * pairs of arms and switches the markers' children. Arms are numbered 0 to 7, so crossing n,
 * counted from 0, owns arms 2n and 2n+1. Start has to fill the Propanim fields before a reaction
 * can move an arm. Stopping and restarting the train means disabling and enabling the Animator two
 * levels above this object.
 */
#include "roadstops/TrainsController.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "state/CrossingNames.hpp"

namespace coachline {

namespace {

constexpr const char* kDown = crossing::kTrainDown;
constexpr const char* kUp = crossing::kTrainUp;

// A marker's first child shows while the train is between it and the next marker, the second once it has passed on.
void ShowMarker(const cl::Ref<cl::GameObject>& marker, bool between) {
    // Null when the train has not entered that marker yet, for example when Approach2 runs before
    // any Approach1.
    cl::GameObject* m = marker.get();
    if (!m) return;
    if (cl::GameObject* first = m->Child(0)) first->SetActive(between);
    if (cl::GameObject* second = m->Child(1)) second->SetActive(!between);
}

}  // namespace

// Tested in this order; the first tag that matches runs.
const TrainsController::TagReaction TrainsController::kTagReactions[] = {
    {"TrainStop1", &TrainsController::Approach1}, {"TrainStop2", &TrainsController::Approach2},
    {"TrainStop3", &TrainsController::Approach3}, {"TrainStop4", &TrainsController::Approach4},
    {"TrainStop5", &TrainsController::Passed4},   {"TrainStop", &TrainsController::Halt},
    {"TrainStop123", &TrainsController::OpenFirstCrossing},
};

// Lets the code reach the eight separate fields by arm index. The order must follow Prop, because
// Start stores the Animator of Prop[i] through entry i.
cl::Ref<cl::Animator> TrainsController::*const TrainsController::kPropanims[kArms] = {
    &TrainsController::Propanim0, &TrainsController::Propanim1, &TrainsController::Propanim2,
    &TrainsController::Propanim3, &TrainsController::Propanim4, &TrainsController::Propanim5,
    &TrainsController::Propanim6, &TrainsController::Propanim7,
};

void TrainsController::Start() {
    for (int i = 0; i < kArms; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // A Prop list shorter than kArms counts as missing arms and is not read past its end.
        cl::GameObject* arm = at < Prop.size() ? Prop[at].get() : nullptr;
        cl::Animator* animator = arm ? arm->GetComponent<cl::Animator>() : nullptr;
        if (!animator)
            engine().log().Error("TrainsController: barrier arm " + std::to_string(i) +
                                 (arm ? " ('" + arm->Path() + "') has no Animator" : std::string(" is missing from Prop")) +
                                 "; that arm stays as it is");
        // Written even when null, replacing whatever the field held; SetArm later skips such an
        // arm.
        this->*kPropanims[i] = animator;
    }
    SetRunning(true);
}

// Whole tags are compared, so "TrainStop" does not catch "TrainStop1" although it is a prefix of
// it.
void TrainsController::OnTriggerEnter(cl::Collider& other) {
    cl::GameObject& marker = other.gameObject();
    for (const TagReaction& r : kTagReactions) {
        if (marker.tag == r.tag) {
            (this->*r.react)(marker);
            return;
        }
    }
}

// The first crossing has none behind it, so this only lowers arms 0 and 1 instead of going through
// MoveOn.
void TrainsController::Approach1(cl::GameObject& marker) {
    Sound1 = &marker;
    SetArms(0, 1, kDown, true);
    ShowMarker(Sound1, true);
    if (cl::AudioSource* h = horn.get()) h->Play();
}

void TrainsController::Approach2(cl::GameObject& marker) {
    Sound2 = &marker;
    // Raises arms 0 and 1 and lowers 2 and 3. The next approaches shift both numbers by two.
    MoveOn(0, 2);
    ShowMarker(Sound1, false);
    ShowMarker(Sound2, true);
}

void TrainsController::Approach3(cl::GameObject& marker) {
    Sound3 = &marker;
    MoveOn(2, 4);
    ShowMarker(Sound2, false);
    ShowMarker(Sound3, true);
}

void TrainsController::Approach4(cl::GameObject& marker) {
    Sound4 = &marker;
    MoveOn(4, 6);
    ShowMarker(Sound3, false);
    ShowMarker(Sound4, true);
}

// The last crossing has none ahead, so this does only the raising half of MoveOn, on arms 6 and 7.
void TrainsController::Passed4(cl::GameObject&) {
    SetArms(6, 7, kDown, false);
    SetArms(6, 7, kUp, true);
    ShowMarker(Sound4, false);
}

// Stops the train and schedules its restart. The routine is started by its name, which must match
// the one registered in Describe.
void TrainsController::Halt(cl::GameObject&) {
    StartCoroutine("Nextcall");
    SetRunning(false);
    // Visits the pairs 0-1, 2-3, 4-5 and 6-7 and clears both parameters, so no arm carries an old
    // up request into the next approach.
    for (int first = 0; first < kArms; first += 2) {
        SetArms(first, first + 1, kDown, false);
        SetArms(first, first + 1, kUp, false);
    }
}

void TrainsController::OpenFirstCrossing(cl::GameObject&) {
    SetArm(0, kDown, false);
    SetArm(3, kUp, true);
    engine().log().Info("train barriers open");
}

cl::Coroutine TrainsController::Nextcall() {
    // The wait comes before the restart, so the train stays halted for the full 5 seconds, and it
    // runs on real time even if game time is slowed or paused.
    co_await cl::WaitForSecondsRealtime{kHaltSeconds};
    SetRunning(true);
}

// Both arguments are the even index of a pair: MoveOn(2, 4) clears down and sets up on arms 2 and
// 3, then sets down on 4 and 5.
void TrainsController::MoveOn(int behind, int ahead) {
    SetArms(behind, behind + 1, kDown, false);
    SetArms(behind, behind + 1, kUp, true);
    SetArms(ahead, ahead + 1, kDown, true);
}

void TrainsController::SetArms(int first, int second, const char* parameter, bool value) {
    SetArm(first, parameter, value);
    SetArm(second, parameter, value);
}

// Skips an arm without an Animator silently, since Start has already logged it.
void TrainsController::SetArm(int index, const char* parameter, bool value) {
    if (cl::Animator* arm = Arm(index)) arm->SetBool(parameter, value);
}

// An index outside 0 to 7 gives null, as does an arm whose Animator was not found.
cl::Animator* TrainsController::Arm(int index) const {
    return index >= 0 && index < kArms ? (this->*kPropanims[index]).get() : nullptr;
}

// Climbs from this object to the train and on to the train's parent. A missing level or Animator
// gives null, which SetRunning logs.
cl::Animator* TrainsController::TrainRunner() const {
    cl::GameObject* train = gameObject().parent();
    cl::GameObject* line = train ? train->parent() : nullptr;
    return line ? line->GetComponent<cl::Animator>() : nullptr;
}

void TrainsController::SetRunning(bool running) {
    cl::Animator* runner = TrainRunner();
    if (!runner) {
        engine().log().Error("TrainsController: '" + gameObject().Path() +
                             "' needs an Animator on the train's parent to " + (running ? "run" : "halt") +
                             " the train");
        return;
    }
    runner->SetEnabled(running);
}

void TrainsController::Describe(cl::TypeBuilder<TrainsController>& t) {
    t.Field("Prop", &TrainsController::Prop)
        .Field("horn", &TrainsController::horn)
        .Field("Propanim0", &TrainsController::Propanim0)
        .Field("Propanim1", &TrainsController::Propanim1)
        .Field("Propanim2", &TrainsController::Propanim2)
        .Field("Propanim3", &TrainsController::Propanim3)
        .Field("Propanim4", &TrainsController::Propanim4)
        .Field("Propanim5", &TrainsController::Propanim5)
        .Field("Propanim6", &TrainsController::Propanim6)
        .Field("Propanim7", &TrainsController::Propanim7)
        .Field("Sound1", &TrainsController::Sound1)
        .Field("Sound2", &TrainsController::Sound2)
        .Field("Sound3", &TrainsController::Sound3)
        .Field("Sound4", &TrainsController::Sound4);
    // Halt starts the routine through this string, so the two must change together.
    t.Routine("Nextcall", &TrainsController::Nextcall);
}

}  // namespace coachline
