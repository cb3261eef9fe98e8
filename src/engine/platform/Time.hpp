#pragma once
#include <cstdint>

namespace cl {

// Scaled and real time of the running frame.
struct Time {
    static constexpr float fixedDeltaTime = 0.02f;  // physics steps in scaled time
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
    // A frame runs at most this many physics steps and drops the rest of its backlog, so a
    // slow frame or a huge time scale cannot spiral into ever longer frames.
    static constexpr int maximumFixedSteps = 100;
    static constexpr float maximumTimeScale = 100.0f;

    float timeScale = 1.0f;
    float deltaTime = 0.0f;          // scaled
    float unscaledDeltaTime = 0.0f;  // real
    double time = 0.0;               // scaled seconds since start
    double unscaledTime = 0.0;       // real seconds since start
    double fixedTime = 0.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace cl
