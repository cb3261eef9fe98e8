#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {
class Engine;
}

namespace coachline {

// The settings panel's render scale and eco mode: each press steps the choice, saves it and
// hands it to the window through the engine's display options; the captions say what is set.
class DisplaySettings : public cl::Component {
public:
    static constexpr const char* TypeName = "DisplaySettings";
    // The render scales offered, in per cent of the screen's width and height, largest first.
    static constexpr int kScales[] = {100, 85, 70, 50};

    cl::Ref<cl::Text> ScaleText;  // says the render scale chosen
    cl::Ref<cl::Text> EcoText;    // says whether eco mode is on

    // Puts the saved choice into the engine's display options: at boot, before any frame.
    static void Restore(cl::Engine& engine);

    void OnEnable() override;
    // The next smaller scale, from the smallest back to full size.
    void NextRenderScale();
    void EcoMode();
    static void Describe(cl::TypeBuilder<DisplaySettings>& t);

private:
    void ShowChoice();
};

}  // namespace coachline
