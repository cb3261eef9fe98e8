#pragma once
#include <string>
#include <vector>

#include "level/RoutePath.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The dashboard's turn cue beside the signal light. While one of the level's routes is shown
// (the arrows to the pick-up, then the arrows to the drop-off) it says what the route asks next:
// "Turn right in 60 m", "Pick-up in 80 m", "Straight on for 300 m".
class TurnCue : public cl::Component {
public:
    static constexpr const char* TypeName = "TurnCue";

    cl::Ref<cl::GameObject> bus;                // the bus whose way ahead is told
    std::vector<cl::Ref<RoutePath>> routes;     // per level: the road from the start to the drop-off
    std::vector<cl::Ref<cl::GameObject>> toPick;  // per level: shown while the way to the pick-up is
    std::vector<cl::Ref<cl::GameObject>> toDrop;  // per level: shown while the way to the drop-off is
    cl::Ref<cl::GameObject> display;            // shown only while there is a cue
    cl::Ref<cl::Text> text;                     // the cue's words
    cl::Ref<cl::GameObject> waitFor;            // while this is shown (the start-the-engine hint), no cue
    // Not a scene field: while not empty, said in place of the cue (the stop assist braking for the
    // bay the cue is counting down to).
    std::string aside;
    float reach = 150.0f;    // metres ahead within which a turn or the stop is announced
    float offRoute = 25.0f;  // metres from the route beyond which the bus is told it has left it

    void Update() override;

    // What the route asks next, for a bus somewhere on a stretch.
    struct Cue {
        enum class Kind { Off, Straight, Turn, Stop } kind = Kind::Off;
        int target = -1;   // the corner of the stretch the cue is about: the bend, or the stop (the last)
        int way = 0;       // +1 right, -1 left, for a turn
        float metres = 0;  // to the target, along the route
    };
    // The cue for a bus at `at` on the stretch `points` (in driving order, the stop last), read
    // on the ground plane. Bends before point `from` are taken already and not told again.
    static Cue Read(const std::vector<cl::Vec3>& points, cl::Vec3 at, float reach, float offRoute, int from = 0);
    // Its words; `stop` names the stop at the stretch's end ("Pick-up", "Drop-off").
    static std::string Say(const Cue& cue, const std::string& stop);
    static std::string Words(const std::vector<cl::Vec3>& points, cl::Vec3 at, const std::string& stop, float reach,
                             float offRoute) {
        return Say(Read(points, at, reach, offRoute), stop);
    }

    // The route's point where the bus stands in the bay the shown route leads to, or null when no
    // route is shown or the bus is off it; `metres` gets how far along the route it is.
    cl::GameObject* NextStop(float& metres) const;
    // Metres along `points` from `at` to their end, or -1 when `at` is more than `offRoute` off them.
    static float MetresToEnd(const std::vector<cl::Vec3>& points, cl::Vec3 at, float offRoute);

    static void Describe(cl::TypeBuilder<TurnCue>& t);

private:
    // The stretch of the chosen level's route that is shown now, and the name of its stop; empty when none is.
    // `end` gets the stretch's last point, where the bus stands in that stop's bay.
    std::vector<cl::Vec3> ShownStretch(std::string& stop, cl::GameObject** end = nullptr) const;

    // The last cue shown and its stop: while the cue is about the same bend or stop, its distance
    // only counts down (a bus rocking at a stop line, or swinging through a turn, never reads
    // farther again), and a turn once "now" stays "now" until it is taken.
    Cue last_;
    std::string lastStop_;
};

}  // namespace coachline
