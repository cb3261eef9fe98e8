#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Lets a button open or close the panel it sits on (settings, exit dialog, drivers list).
class MenuPanel : public cl::Component {
public:
    static constexpr const char* TypeName = "MenuPanel";

    // The highlight of the tab that opens this panel, if one does: it goes out when the panel
    // closes, however it closes (its Close, a key), so no tab stays lit over the plain menu.
    cl::Ref<cl::GameObject> tabGlow;

    void Show();
    void Hide();
    void OnDisable() override;
    static void Describe(cl::TypeBuilder<MenuPanel>& t);
};

}  // namespace coachline
