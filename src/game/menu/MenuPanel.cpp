/*
 * Switches the component's own object on and off through two methods registered by name.
 */
#include "menu/MenuPanel.hpp"

namespace coachline {

void MenuPanel::Show() { gameObject().SetActive(true); }

void MenuPanel::Hide() { gameObject().SetActive(false); }

void MenuPanel::Describe(cl::TypeBuilder<MenuPanel>& t) {
    t.Method("Show", &MenuPanel::Show).Method("Hide", &MenuPanel::Hide);
}

}  // namespace coachline
