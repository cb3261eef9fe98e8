#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace cl {

class PictureListPicker;

// The buttons of the in-game picture chooser call these.
class PictureListPanel : public Component {
public:
    static constexpr const char* TypeName = "PictureListPanel";
    PictureListPicker* picker = nullptr;
    void Choose(int entry);
    void Cancel();
    static void Describe(TypeBuilder<PictureListPanel>& t);
};

}  // namespace cl
