#include "platform/input/DrivingKeys.hpp"

#include <algorithm>
#include <string_view>

#include "platform/Engine.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/input/Keyboard.hpp"

namespace cl {

namespace {

struct AxisKey {
    std::string_view key;
    float throttle;
    float steer;
};

constexpr AxisKey kAxisKeys[] = {
    {"Up", 1, 0},    {"W", 1, 0},  {"Down", -1, 0}, {"S", -1, 0},
    {"Left", 0, -1}, {"A", 0, -1}, {"Right", 0, 1}, {"D", 0, 1},
};

struct ActionKey {
    std::string_view key;
    bool DrivingInput::*flag;
};

constexpr ActionKey kActionKeys[] = {
    {"Space", &DrivingInput::brake},
    {"H", &DrivingInput::horn},
    {"E", &DrivingInput::engine},
};

}  // namespace

void DrivingKeys::Apply(const Keyboard& keys, DrivingInput& in) {
    for (const AxisKey& k : kAxisKeys)
        if (keys.Held(k.key)) {
            in.throttle += k.throttle;
            in.steer += k.steer;
        }
    for (const ActionKey& a : kActionKeys)
        if (keys.Held(a.key)) in.*a.flag = true;
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
}

DrivingInput DrivingKeys::Read(const Engine& engine) {
    DrivingInput in;
    if (const auto* devices = engine.Service<DrivingInput>()) in = *devices;
    if (const auto* keys = engine.Service<Keyboard>()) Apply(*keys, in);
    return in;
}

}  // namespace cl
