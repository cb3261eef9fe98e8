#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The road a level's bus takes, as the built-in driver follows it: points in driving order
// along the lane's centre, from the start marker past the pick-up bay to the drop-off.
// It lives under the level's content root, so only the chosen level's path is active.
class RoutePath : public cl::Component {
public:
    static constexpr const char* TypeName = "RoutePath";

    std::vector<cl::Ref<cl::GameObject>> points;  // the path's points, in driving order
    int pickIndex = 0;          // the point where the bus stands inside the pick-up bay
    int dropIndex = 0;          // the point where the bus stands inside the drop-off trigger
    float cruiseSpeed = 12.0f;  // metres a second on open road

    static void Describe(cl::TypeBuilder<RoutePath>& t) {
        t.Field("points", &RoutePath::points)
            .Field("pickIndex", &RoutePath::pickIndex)
            .Field("dropIndex", &RoutePath::dropIndex)
            .Field("cruiseSpeed", &RoutePath::cruiseSpeed);
    }
};

}  // namespace coachline
