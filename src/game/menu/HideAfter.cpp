/*
 * Hides its own object a set time after it is shown, measured in real time rather than game time.
 */
#include "menu/HideAfter.hpp"

#include "platform/Engine.hpp"

namespace coachline {

// Each showing starts a full new wait.
void HideAfter::OnEnable() { StartCoroutine(HideLater()); }

// Ends a wait cut short by an early Hide, so it can't carry over and hide the next showing too
// soon.
void HideAfter::OnDisable() { StopAllCoroutines(); }

void HideAfter::Hide() { gameObject().SetActive(false); }

cl::Coroutine HideAfter::HideLater() {
    co_await cl::WaitForSecondsRealtime{seconds};
    Hide();
}

void HideAfter::Describe(cl::TypeBuilder<HideAfter>& t) {
    t.Field("seconds", &HideAfter::seconds).Method("Hide", &HideAfter::Hide);
}

}  // namespace coachline
