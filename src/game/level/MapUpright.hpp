#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Keeps a picture on the mini-map (a stop's badge) upright on the map: after every frame's
// updates it takes the world orientation of the map's camera, which turns with the bus.
class MapUpright : public cl::Component {
public:
    static constexpr const char* TypeName = "MapUpright";

    cl::Ref<cl::GameObject> map;  // the map camera's object

    void LateUpdate() override;

    static void Describe(cl::TypeBuilder<MapUpright>& t);
};

}  // namespace coachline
