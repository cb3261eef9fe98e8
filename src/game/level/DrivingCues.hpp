#pragma once
#include <array>
#include <deque>
#include <vector>

#include "level/CueRules.hpp"
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/audio/Audio.hpp"

namespace cl {
class VehicleController;
}

namespace coachline {

class SignalIndicator;
class TrainsController;
class TurnCue;
class fuelbar;

// Spoken driving cues ("Red light ahead", "Car close", ...), while the player has them on: it
// watches the way ahead of the bus, lets CueRules decide, and says each cue through `voice`,
// whose ClipCaption shows the words. One at a time; a cue that comes while another is said waits.
class DrivingCues : public cl::Component {
public:
    static constexpr const char* TypeName = "DrivingCues";

    cl::Ref<cl::GameObject> bus;            // the bus, with its vehicle kit
    cl::Ref<SignalIndicator> signalLight;   // the dashboard's signal light: it knows the signal ahead
    cl::Ref<TurnCue> turnCue;               // knows the stop the shown route leads to
    cl::Ref<TrainsController> trains;       // works the crossings' arms
    cl::Ref<fuelbar> tank;                  // the fuel gauge
    cl::Ref<cl::AudioSource> voice;         // says the cues
    std::vector<cl::AudioClip*> clips;      // one per cue, in the order of `Cue`
    float sideways = 12.0f;      // metres a toll stop may stand to either side of the bus's line
    float crossingSideways = 16.0f;  // metres an arm's post may stand to either side
    float armLowering = 4.0f;    // seconds an arm counts as starting down

    void Update() override;

    // How many times the cue has been said since the level loaded.
    int given(Cue cue) const { return given_[static_cast<std::size_t>(cue)]; }

    static void Describe(cl::TypeBuilder<DrivingCues>& t);

private:
    CueSight Look();
    void Signals(CueSight& sight);
    void Crossings(CueSight& sight, double now);
    void Tolls(CueSight& sight, double now);
    // Metres ahead along the bus's heading, or -1 when `at` is behind or more than `side` off its line.
    float Ahead(cl::Vec3 at, float side) const;
    void Say();

    CueRules rules_;
    std::array<int, kCueCount> given_{};
    std::deque<Cue> waiting_;
    std::vector<int> signalPhase_, redPhases_;       // per signal of the signal light
    std::vector<bool> armDown_;                       // per arm
    std::vector<int> closings_;                       // per crossing
    std::vector<double> closedAt_;                    // per crossing, real seconds
    std::vector<cl::Ref<cl::GameObject>> tollStops_;  // the level's shown toll stops
    double tollsFoundAt_ = -1e9;
};

}  // namespace coachline
