#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

class AudioSystem : public cl::Component {
public:
    static constexpr const char* TypeName = "AudioSystem";

    // The player's engine-sound switch; not saved.
    static inline bool carsound = true;
    static void Describe(cl::TypeBuilder<AudioSystem>& t);
};

}  // namespace coachline
