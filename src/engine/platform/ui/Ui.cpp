/*
 * Enters the UI component types in the registry, with the raw image and picture list panel
 * declared outside the main UI header.
 */
#include "platform/ui/Ui.hpp"
#include "platform/services/PictureListPanel.hpp"
#include "platform/ui/RawImage.hpp"

namespace cl {

void RegisterUiTypes(Registry& r) {
    r.Register<RectTransform>();
    r.Register<Canvas>();
    r.Register<Text>();
    r.Register<Image>();
    r.Register<Button>();
    r.Register<Slider>();
    r.Register<InputField>();
    r.Register<RawImage>();
    r.Register<PictureListPanel>();
}

}  // namespace cl
