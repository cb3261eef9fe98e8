#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace cl {
class Light;
class Material;
}  // namespace cl

namespace coachline {

// Runs the level's sky: bright to night, night rain, back to full day, down to overcast and
// the day rain, by ramping the sky's exposure and the main light's colour.
class SkyController : public cl::Component {
public:
    static constexpr const char* TypeName = "SkyController";
    static constexpr float kTopExposure = 8.0f;
    static constexpr double kBottomExposure = 0.45;
    static constexpr float kLightExposure = 1.5f;  // the light changes only below this
    static constexpr float kDayRainExposure = 1.7f;

    // The rain will stop soon; rainSpeed consumes it.
    static inline bool Raingoingtostop = false;

    cl::Ref<cl::Light> lt;                      // the main light whose colour follows the sky
    std::vector<cl::Ref<cl::GameObject>> Rain;  // the rain objects; elements 0 and 1 are shown and hidden together
    // The sky material; when set it becomes the scene's sky, otherwise the scene's own sky is used.
    cl::Material* skybox = nullptr;
    // Current exposure of the sky material; written to its "_Exposure" property whenever it changes.
    float changeskyexp = kTopExposure;
    float speed = 1.0f;                  // time constant of the ramps: 1/speed units a second of scaled time
    bool Inc = false;                    // the exposure is rising
    bool Dec = false;                    // the exposure is falling
    float r = 1.0f, g = 1.0f, b = 1.0f;  // the light colour's components
    int count = 0;  // phase of the sequence: 0 first darkening and night rain, 1 day and day rain, 2 after the day rain

    void Start() override;
    void Update() override;
    void OnDisable() override;
    cl::Coroutine StopForRain();
    cl::Coroutine StopForDayRain();

    static void Describe(cl::TypeBuilder<SkyController>& t);

private:
    void AtBottom();
    void Rise(float d);
    void Fall(float d);
    void DimLight(float d);
    void WriteExposure();
    void WriteLight();
    void ShowRain(bool shown);
    cl::Material* Sky();

    bool nightRainRunning_ = false;
    bool dayRainRunning_ = false;
    bool warnedNoSky_ = false;
    bool warnedSpeed_ = false;
};

}  // namespace coachline
