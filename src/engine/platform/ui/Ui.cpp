#include "platform/ui/Ui.hpp"

namespace cl {

void RegisterUiTypes(Registry& r) {
    r.Register<RectTransform>();
    r.Register<Canvas>();
    r.Register<Text>();
    r.Register<Image>();
    r.Register<Button>();
    r.Register<Slider>();
    r.Register<InputField>();
}

}  // namespace cl
