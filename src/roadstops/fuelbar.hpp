#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The bus's fuel gauge; the pause menu saves its level.
class fuelbar : public cl::Component {
public:
    static constexpr const char* TypeName = "fuelbar";

    static inline float health = 0.0f;
    static inline float Gethealth = 0.0f;
    static void ResetStatics() {
        health = 0.0f;
        Gethealth = 0.0f;
    }

    static void Describe(cl::TypeBuilder<fuelbar>& t);
};

}  // namespace coachline
