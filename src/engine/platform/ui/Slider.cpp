/*
 * Clamps a new slider value, stores it and then tells the listeners, so a listener that reads the
 * slider already finds the new value.
 */
#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {

void Slider::SetValue(float v) {
    // The bounds may be given in reverse: with minValue 10 and maxValue 0, a v of 12 becomes 10.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::min(std::max(v, lo), hi);
    if (v == value) return;
    value = v;
    // A listener may change the list; call a copy.
    const std::vector<UiBinding> listeners = onValueChanged;
    for (UiBinding b : listeners) {
        b.arg = v;
        b.Invoke(engine());
    }
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("value", &Slider::value)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("onPointerDown", &Slider::onPointerDown)
        .Method("SetValue", &Slider::SetValue);
}

}  // namespace cl
