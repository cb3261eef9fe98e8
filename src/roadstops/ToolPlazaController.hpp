#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

class ToolPlazaController : public cl::Component {
public:
    static constexpr const char* TypeName = "ToolPlazaController";

    // Rewarded-video requests and results at the toll plaza and the fuel panel.
    static inline bool ToolAd = false;
    static inline bool FuelAd = false;
    static inline bool justfuel = false;
    static void ResetStatics() {
        ToolAd = false;
        FuelAd = false;
        justfuel = false;
    }
    static void Describe(cl::TypeBuilder<ToolPlazaController>& t);
};

}  // namespace coachline
