#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Registry.hpp"
#include "traffic/LaneGraph.hpp"

namespace coachline {

// A level's roads for its traffic, under the level's content root: the lane graph, and which of
// its lanes the bus's route takes, in driving order, and which run the other way beside them.
class TrafficRoads : public cl::Component {
public:
    static constexpr const char* TypeName = "TrafficRoads";

    LaneGraph lanes;
    std::vector<int> route;
    std::vector<int> oncoming;
    float speed = 10.5f;  // m/s the level's cars keep on open road, each a little more or less

    static void Describe(cl::TypeBuilder<TrafficRoads>& t) {
        t.Field("lanes", &TrafficRoads::lanes)
            .Field("route", &TrafficRoads::route)
            .Field("oncoming", &TrafficRoads::oncoming)
            .Field("speed", &TrafficRoads::speed);
    }
};

}  // namespace coachline
