#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Sits on the bus beside the vehicle kit and tells it when its engine sounds may change:
// only while the player's engine-sound switch and the level's engine are both on.
class BusEngineSound : public cl::Component {
public:
    static constexpr const char* TypeName = "BusEngineSound";

    static bool Allowed();

    void Awake() override;
    void Start() override;

    static void Describe(cl::TypeBuilder<BusEngineSound>& t) {}

private:
    void HandGate(bool complain);
};

}  // namespace coachline
