#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// Hands the player's sound volume to the world's sounds (rain, thunder, trains, crossing
// bells), which no settings script reaches: the stored volume from the scene's start, then
// the sound slider every frame, as the bus's engine follows it.
class WorldSoundVolume : public cl::Component {
public:
    static constexpr const char* TypeName = "WorldSoundVolume";

    // The scene's sound slider.
    cl::Ref<cl::Slider> Sound;

    void Awake() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<WorldSoundVolume>& t);
};

}  // namespace coachline
