#pragma once
#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Audio.hpp"

#include <vector>

namespace cl {
class Collider;
}  // namespace cl

namespace coachline {

// Rides on a child of the train: lowers and raises the barrier arms of four level crossings
// as the train passes the markers along the track, and halts the train at its stop markers.
class TrainsController : public cl::Component {
public:
    static constexpr const char* TypeName = "TrainsController";
    static constexpr int kArms = 8;
    static constexpr float kHaltSeconds = 5.0f;  // real time

    std::vector<cl::Ref<cl::GameObject>> Prop;  // two arms per crossing, in crossing order
    cl::Ref<cl::AudioSource> horn;              // the train's horn
    // Taken from Prop[0] to Prop[7] on the first frame, index for index.
    cl::Ref<cl::Animator> Propanim0, Propanim1, Propanim2, Propanim3, Propanim4, Propanim5, Propanim6, Propanim7;
    // The marker of the last "TrainStop1" to "TrainStop4" volume entered.
    cl::Ref<cl::GameObject> Sound1, Sound2, Sound3, Sound4;

    void Start() override;
    void OnTriggerEnter(cl::Collider& other) override;
    cl::Coroutine Nextcall();

    // The animator that runs the train along the line: on the parent of the train this rides on.
    cl::Animator* TrainRunner() const;
    cl::Animator* Arm(int index) const;

    static void Describe(cl::TypeBuilder<TrainsController>& t);

private:
    using Reaction = void (TrainsController::*)(cl::GameObject& marker);
    struct TagReaction {
        const char* tag;
        Reaction react;
    };
    static const TagReaction kTagReactions[];
    static cl::Ref<cl::Animator> TrainsController::*const kPropanims[kArms];

    void Approach1(cl::GameObject& marker);
    void Approach2(cl::GameObject& marker);
    void Approach3(cl::GameObject& marker);
    void Approach4(cl::GameObject& marker);
    void Passed4(cl::GameObject& marker);
    void Halt(cl::GameObject& marker);
    void OpenFirstCrossing(cl::GameObject& marker);

    // Raises the arms of the crossing behind and lowers those of the crossing ahead.
    void MoveOn(int behind, int ahead);
    void SetArms(int first, int second, const char* parameter, bool value);
    void SetArm(int index, const char* parameter, bool value);
    void SetRunning(bool running);
};

}  // namespace coachline
