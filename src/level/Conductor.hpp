#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The conductor who walks the passengers onto the bus.
class Conductor : public cl::Component {
public:
    static constexpr const char* TypeName = "Conductor";

    static inline cl::Ref<Conductor> Instance;
    static void ResetStatics() { Instance = nullptr; }

    void Awake() override;

    static void Describe(cl::TypeBuilder<Conductor>& t);
};

}  // namespace coachline
