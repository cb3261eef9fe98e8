#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Lets a button open or close the panel it sits on (settings, exit dialog, drivers list).
class MenuPanel : public cl::Component {
public:
    static constexpr const char* TypeName = "MenuPanel";

    void Show();
    void Hide();
    static void Describe(cl::TypeBuilder<MenuPanel>& t);
};

}  // namespace coachline
