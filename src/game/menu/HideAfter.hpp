#pragma once
#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Hides its object a while after each time it is shown: the menu's popups close themselves.
class HideAfter : public cl::Component {
public:
    static constexpr const char* TypeName = "HideAfter";

    float seconds = 2.0f;  // real time, so a popup also closes at time scale 0

    void OnEnable() override;
    void OnDisable() override;
    void Hide();
    static void Describe(cl::TypeBuilder<HideAfter>& t);

private:
    cl::Coroutine HideLater();
};

}  // namespace coachline
