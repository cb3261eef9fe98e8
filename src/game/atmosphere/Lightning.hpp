#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace cl {
class AudioClip;
}  // namespace cl

namespace coachline {

// Flashes the lightning at random intervals while its object is shown, each flash with a
// thunder clip picked at random.
class Lightning : public cl::Component {
public:
    static constexpr const char* TypeName = "Lightning";
    static constexpr float kThunderMin = 0.25f;
    static constexpr float kThunderMax = 2.0f;

    float offMin = 5.0f, offMax = 30.0f;  // bounds of the dark interval between flashes, in seconds
    // Bounds of the time the flash stays visible after the thunder starts, in seconds.
    float onMin = 0.05f, onMax = 0.1f;
    cl::Ref<cl::GameObject> lightning;    // the flash
    std::vector<cl::AudioClip*> Thunder;  // thunder sounds, one picked at random per flash

    void OnEnable() override;
    void OnDisable() override;
    cl::Coroutine lighter();

    static void Describe(cl::TypeBuilder<Lightning>& t);

private:
    void ShowFlash(bool shown);
    void PlayThunder();
};

}  // namespace coachline
