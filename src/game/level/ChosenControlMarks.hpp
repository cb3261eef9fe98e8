#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Marks, on the level's dashboard, the driving controls in use (PEDALS or WHEEL) and the
// headlight setting in force (LOW or HIGH): of each pair it shows the chosen one's mark,
// every frame, so a choice made by a button, a key or a saved game shows at once.
class ChosenControlMarks : public cl::Component {
public:
    static constexpr const char* TypeName = "ChosenControlMarks";

    std::vector<cl::Ref<cl::GameObject>> layoutMarks;  // the buttons layout, the steering wheel
    std::vector<cl::Ref<cl::GameObject>> lightMarks;   // the low beam, the high beam
    // The bus's lamps: child k lit while light setting k is in force (Gameplay's Buslight).
    cl::Ref<cl::GameObject> busLights;

    void OnEnable() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<ChosenControlMarks>& t);

private:
    void Show();
};

}  // namespace coachline
