#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Fits the menu's view to the screen shape: narrower screens get a wider field of view.
class MenuCamera : public cl::Component {
public:
    static constexpr const char* TypeName = "MenuCamera";
    static constexpr float kWideAspect = 1.9f;
    static constexpr float kNarrowFieldOfView = 72.0f;
    static constexpr float kWideFieldOfView = 60.0f;

    void Start() override;
    static void Describe(cl::TypeBuilder<MenuCamera>& t);
};

}  // namespace coachline
