/*
 * Registers the raw image's texture and color as named fields.
 */
#include "platform/ui/RawImage.hpp"

namespace cl {

void RawImage::Describe(TypeBuilder<RawImage>& t) { t.Field("texture", &RawImage::texture).Field("color", &RawImage::color); }

}  // namespace cl
