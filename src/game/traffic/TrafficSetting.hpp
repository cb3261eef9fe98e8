#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The "Traffic" choice of the menu's settings and the pause panel: each press steps Off, Light,
// Normal, Heavy and round again, saves it under the key "Traffic" and writes it on the button.
// A level's traffic takes up a new choice within a second.
class TrafficSetting : public cl::Component {
public:
    static constexpr const char* TypeName = "TrafficSetting";
    static constexpr const char* kNames[4] = {"Off", "Light", "Normal", "Heavy"};

    cl::Ref<cl::Text> Label;

    // The saved choice, 0 to 3: normal when it was never made or is out of range.
    static int Saved(cl::Engine& engine);

    void OnEnable() override;
    void NextTraffic();
    static void Describe(cl::TypeBuilder<TrafficSetting>& t);

private:
    void ShowChoice();
};

}  // namespace coachline
