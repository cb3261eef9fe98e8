#include "platform/ui/Ui.hpp"

namespace cl {

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSelect", &InputField::onSelect)
        .Field("placeholder", &InputField::placeholder);
}

void InputField::LateUpdate() {
    if (placeholder) placeholder->SetEnabled(text.empty());
}

}  // namespace cl
