/*
 * Pairs Button members with text names for the type builder; renaming a C++ member leaves its
 * field name as the string says.
 */
#include "platform/ui/Ui.hpp"

namespace cl {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp)
        .Field("pressed", &Button::pressed)
        .Field("keepsFinger", &Button::keepsFinger)
        .Field("latches", &Button::latches);
}

}  // namespace cl
