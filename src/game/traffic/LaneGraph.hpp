#pragma once
#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

class TrafficSignal;
class CrossingArmGuard;

// A line a car may have to wait at, metres along its lane.
struct LaneStop {
    enum class Kind { Signal, Arm };
    Kind kind = Kind::Signal;
    float at = 0.0f;
    cl::Ref<cl::GameObject> holder;  // the signal's or the arm guard's object
    float later = 0.0f;              // a signal read this many seconds on in its cycle
    float clear = 0.0f;              // an arm: road beyond the line that must be free to go on
    float back = 0.0f;               // metres short of the line cars wait (where a coach swings wide)
};

// One lane: a polyline at road height, driven from its first point to its last.
struct Lane {
    std::vector<cl::Vec2> points;  // x, z
    std::vector<float> along;      // metres from the first point to each point
    float speed = 10.0f;           // m/s a car keeps here at most
    std::vector<int> next;         // lanes a car may take at the end
    std::vector<int> previous;     // lanes that lead here
    bool exit = false;             // cars leave the level at its end
    int junction = -1;             // the junction square it crosses, or -1
    int turn = 0;                  // -1 left, 0 straight on, 1 right
    std::vector<LaneStop> stops;   // in order along the lane
    std::vector<int> conflicts;    // lanes of the same junction whose paths meet this one's

    float length() const { return along.back(); }
    // The point and unit heading `s` metres along (clamped to the lane), searched from segment `hint`.
    cl::Vec2 PointAt(float s, int* hint = nullptr) const;
    cl::Vec2 HeadingAt(float s, int* hint = nullptr) const;
    int SegmentAt(float s, int hint) const;
};

// The roads a level's traffic drives on, read from its content and checked as it is read.
struct LaneGraph {
    std::vector<Lane> lanes;

    // Lengths, predecessors, turns and the conflicts inside junctions, worked out once after reading.
    void Finish();
    // Nearest point of lane `index` to p: metres along it and the sideways distance.
    float Project(int index, cl::Vec2 p, float* side) const;
    bool empty() const { return lanes.empty(); }
};

// Reads the `lanes` array of a TrafficRoads entry; the error names the JSON path below the field.
cl::FieldResult ReadLaneGraph(LaneGraph& out, const cl::Json& v, cl::FieldContext& ctx);

}  // namespace coachline

template <>
struct cl::FieldTraits<coachline::LaneGraph> {
    static constexpr FieldKind kind = FieldKind::String;
    static FieldResult Load(coachline::LaneGraph& out, const Json& v, FieldContext& ctx) {
        return coachline::ReadLaneGraph(out, v, ctx);
    }
};
