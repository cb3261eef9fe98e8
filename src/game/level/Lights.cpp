#include "level/Lights.hpp"

namespace coachline {

void Lights::OnEnable() { Invoke("BlinkOn", kHalfPeriod); }

// A hidden carrier stops its chain, so showing it again runs one chain, never two.
void Lights::OnDisable() { CancelInvoke(); }

void Lights::BlinkOn() {
    if (light) light->SetActive(false);
    Invoke("BlinkOff", kHalfPeriod);
}

void Lights::BlinkOff() {
    if (light) light->SetActive(true);
    Invoke("BlinkOn", kHalfPeriod);
}

void Lights::Describe(cl::TypeBuilder<Lights>& t) {
    t.Field("light", &Lights::light).Method("BlinkOn", &Lights::BlinkOn).Method("BlinkOff", &Lights::BlinkOff);
}

}  // namespace coachline
