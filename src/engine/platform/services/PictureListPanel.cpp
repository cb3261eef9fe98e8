/*
 * Passes button presses, bound by the method names registered in Describe, on to the picker, and
 * ignores them while none is set.
 */
#include "platform/services/PictureListPanel.hpp"

#include "platform/services/PictureListPicker.hpp"

namespace cl {

void PictureListPanel::Choose(int entry) {
    if (picker) picker->Choose(entry);
}

void PictureListPanel::Cancel() {
    if (picker) picker->Cancel();
}

void PictureListPanel::Describe(TypeBuilder<PictureListPanel>& t) {
    t.Method("Choose", &PictureListPanel::Choose).Method("Cancel", &PictureListPanel::Cancel);
}

}  // namespace cl
