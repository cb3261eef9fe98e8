#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// On a rain object: steps the rain up through its four intensity stages each time it is
// shown, and down again once when the sky says the rain will stop.
class rainSpeed : public cl::Component {
public:
    static constexpr const char* TypeName = "rainSpeed";
    static constexpr int kStages = 4;
    static constexpr float kStepSeconds = 1.0f;

    std::vector<cl::Ref<cl::GameObject>> Rain;  // stage 0 (lightest) to 3 (heaviest)
    bool juststop = false;                      // the ramp-down has been started

    void OnEnable() override;
    void Start() override;
    void Update() override;
    cl::Coroutine RainCall();
    cl::Coroutine RainStop();

    static void Describe(cl::TypeBuilder<rainSpeed>& t);

private:
    void ShowStage(int stage, bool shown);
    // Hides one stage and shows the next, after a step's wait.
    void Step(int from, int to);
};

}  // namespace coachline
