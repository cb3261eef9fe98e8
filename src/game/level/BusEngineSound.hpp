#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// Sits on the bus beside the vehicle kit and tells it when its engine sounds may play:
// only while the player's engine-sound switch and the level's engine are both on. Their
// loudness follows the game's sound volume, as the level's other sounds do.
class BusEngineSound : public cl::Component {
public:
    static constexpr const char* TypeName = "BusEngineSound";

    // The level's sound slider; the engine follows it every frame, as the radio follows the
    // music slider.
    cl::Ref<cl::Slider> Sound;

    static bool Allowed();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<BusEngineSound>& t);

private:
    void HandGate(bool complain);
    void SetVolume(float volume);
};

}  // namespace coachline
