#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Makes a lightning flash a flash: each time its object is shown, the light on it burns at its
// full intensity for `holdSeconds`, then falls off by e every `fadeSeconds` and goes out, however
// long the object stays shown (scaled time, like the storm that shows it).
class LightningFlash : public cl::Component {
public:
    static constexpr const char* TypeName = "LightningFlash";

    float holdSeconds = 0.2f;
    float fadeSeconds = 0.15f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The share of the full intensity `seconds` after the flash was shown.
    float Envelope(float seconds) const;

    static void Describe(cl::TypeBuilder<LightningFlash>& t);

private:
    void Light(float share);

    float full_ = 0.0f;
    float shown_ = 0.0f;  // seconds since shown
};

}  // namespace coachline
