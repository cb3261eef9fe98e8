/*
 * Registers the fields of a text label under the names that scene data uses.
 */
#include "platform/ui/Ui.hpp"

namespace cl {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold);
}

}  // namespace cl
