#include "level/MapUpright.hpp"

#include "platform/GameObject.hpp"

namespace coachline {

void MapUpright::LateUpdate() {
    if (map) transform().SetRotation(map->transform().rotation());
}

void MapUpright::Describe(cl::TypeBuilder<MapUpright>& t) { t.Field("map", &MapUpright::map); }

}  // namespace coachline
