#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// Shows on the engine button whether the engine runs: its colour and its status line
// follow the level controller's engine flag. While an ad's card still covers the screen the
// button cannot be pressed, and says so ("WAIT") rather than look ready.
class EngineButtonLook : public cl::Component {
public:
    static constexpr const char* TypeName = "EngineButtonLook";

    cl::Ref<cl::Image> face;                 // the engine button's image, coloured after the engine flag
    cl::Ref<cl::Text> status;                // the button's status line
    cl::Color32 offColor{150, 30, 30, 230};  // the face while the engine is off
    cl::Color32 onColor{30, 130, 60, 230};   // the face while it runs
    std::string offText = "OFF";             // the status line while the engine is off
    std::string onText = "ON";               // the status line while it runs
    cl::Color32 waitColor{70, 70, 70, 230};   // the face while an ad covers the screen
    std::string waitText = "WAIT";           // the status line then

    void OnEnable() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<EngineButtonLook>& t);

private:
    void Show();
};

}  // namespace coachline
