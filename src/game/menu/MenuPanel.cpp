/*
 * Turns the panel's object on and off, and puts out its tab's highlight whenever the panel is
 * disabled, so Hide need not deal with the highlight itself.
 */
#include "menu/MenuPanel.hpp"

#include "platform/GameObject.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void MenuPanel::Show() { gameObject().SetActive(true); }

void MenuPanel::Hide() { gameObject().SetActive(false); }

void MenuPanel::OnDisable() {
    // A scene going away takes the highlight with it.
    if (gameObject().destroyed() || (tabGlow && tabGlow->destroyed())) return;
    SetShown(tabGlow, false);
}

void MenuPanel::Describe(cl::TypeBuilder<MenuPanel>& t) {
    t.Field("tabGlow", &MenuPanel::tabGlow).Method("Show", &MenuPanel::Show).Method("Hide", &MenuPanel::Hide);
}

}  // namespace coachline
