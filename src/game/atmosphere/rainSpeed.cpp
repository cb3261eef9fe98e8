/*
 * Steps the rain through its stages one object at a time: up from 0 after each enable, and back
 * down once SkyController raises its stop signal. RainStop ends on stage 0 without hiding it;
 * SkyController hides the rain objects it holds.
 */
#include "atmosphere/rainSpeed.hpp"

#include <string>

#include "atmosphere/SkyController.hpp"
#include "platform/Engine.hpp"

namespace coachline {

void rainSpeed::OnEnable() {
    StartCoroutine("RainCall");
    ShowStage(0, true);
    for (int stage = 1; stage < kStages; ++stage) ShowStage(stage, false);
}

void rainSpeed::Start() { juststop = false; }

void rainSpeed::Update() {
    if (!SkyController::Raingoingtostop) return;
    if (!juststop) {
        StartCoroutine("RainStop");
        juststop = true;
    }
    SkyController::Raingoingtostop = false;
}

cl::Coroutine rainSpeed::RainCall() {
    // The loop stops one short of kStages because each step moves to stage + 1.
    for (int stage = 0; stage + 1 < kStages; ++stage) {
        co_await cl::WaitForSeconds{kStepSeconds};
        Step(stage, stage + 1);
    }
}

cl::Coroutine rainSpeed::RainStop() {
    // Counts down from the last stage whatever is showing, so RainCall must have finished its
    // kStages - 1 steps first.
    for (int stage = kStages - 1; stage > 0; --stage) {
        co_await cl::WaitForSeconds{kStepSeconds};
        Step(stage, stage - 1);
    }
    engine().log().Info("Rain Stop1");
}

void rainSpeed::Step(int from, int to) {
    ShowStage(from, false);
    ShowStage(to, true);
}

void rainSpeed::ShowStage(int stage, bool shown) {
    const std::size_t at = static_cast<std::size_t>(stage);
    // A missing stage is logged and skipped, so the remaining steps still run.
    if (cl::GameObject* o = at < Rain.size() ? Rain[at].get() : nullptr)
        o->SetActive(shown);
    else
        engine().log().Error("rainSpeed: '" + gameObject().Path() + "' has no rain stage " + std::to_string(stage));
}

void rainSpeed::Describe(cl::TypeBuilder<rainSpeed>& t) {
    t.Field("Rain", &rainSpeed::Rain).Field("juststop", &rainSpeed::juststop);
    t.Routine("RainCall", &rainSpeed::RainCall).Routine("RainStop", &rainSpeed::RainStop);
}

}  // namespace coachline
