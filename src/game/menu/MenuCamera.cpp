#include "menu/MenuCamera.hpp"

#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

void MenuCamera::Start() {
    auto* own = gameObject().GetComponent<cl::Camera>();
    if (!own) {
        engine().log().Error("MenuCamera: '" + gameObject().Path() + "' has no Camera to measure");
        return;
    }
    // The shape comes from this camera, the change goes to the main one.
    cl::Camera* main = cl::Camera::main(engine());
    if (!main) {
        engine().log().Error("MenuCamera: no main camera to fit");
        return;
    }
    main->fieldOfView = own->aspect() < kWideAspect ? kNarrowFieldOfView : kWideFieldOfView;
}

void MenuCamera::Describe(cl::TypeBuilder<MenuCamera>&) {}

}  // namespace coachline
