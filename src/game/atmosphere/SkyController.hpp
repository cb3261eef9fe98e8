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

    cl::Ref<cl::Light> lt;
    std::vector<cl::Ref<cl::GameObject>> Rain;
    // The sky material; when set it becomes the scene's sky, otherwise the scene's own sky is used.
    cl::Material* skybox = nullptr;
    float changeskyexp = kTopExposure;
    float speed = 1.0f;
    bool Inc = false;
    bool Dec = false;
    float r = 1.0f, g = 1.0f, b = 1.0f;
    int count = 0;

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
