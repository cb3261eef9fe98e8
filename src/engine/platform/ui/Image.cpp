/*
 * Registers the sprite, color, fill settings and raycast flag of an image as named fields.
 */
#include "platform/ui/Ui.hpp"

namespace cl {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace cl
