#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Where the passengers leave the bus at the drop-off station.
class dropCharPos : public cl::Component {
public:
    static constexpr const char* TypeName = "dropCharPos";

    static inline cl::Ref<dropCharPos> Instance;
    static void ResetStatics() { Instance = nullptr; }

    void Awake() override;

    static void Describe(cl::TypeBuilder<dropCharPos>& t);
};

}  // namespace coachline
