#pragma once
#include <cstddef>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace cl {

// The character pack's waypoint follower: while enabled it walks its object from waypoint
// to waypoint at a steady pace of scaled time, and stands still while disabled. It moves the
// transform, so a kinematic body on the figure carries its colliders into the triggers it
// walks through.
class WaypointWalker : public Component {
public:
    static constexpr const char* TypeName = "WaypointWalker";

    std::vector<Ref<GameObject>> path;
    float speed = 1.5f;         // metres a second
    bool loop = false;          // after the last waypoint, head for the first again
    bool rotateTowards = true;  // turn about the vertical axis to face the way it walks

    void Update() override;

    // The waypoint it is heading for; path.size() once it stands at the last one.
    std::size_t nextWaypoint() const { return next_; }
    bool finished() const { return !loop && next_ >= path.size(); }
    // Back to the first waypoint, from wherever it stands.
    void Restart() { next_ = 0; }

    static void Describe(TypeBuilder<WaypointWalker>& t);

private:
    void Face(const Vec3& direction);

    std::size_t next_ = 0;
    bool warned_ = false;
};

void RegisterWalkerTypes(Registry& r);

}  // namespace cl
