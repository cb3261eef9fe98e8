/*
 * Registers the canvas's draw order and reference resolution as named fields.
 */
#include "platform/ui/Ui.hpp"

namespace cl {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder).Field("referenceResolution", &Canvas::referenceResolution);
}

}  // namespace cl
