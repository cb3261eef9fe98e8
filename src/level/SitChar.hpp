#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// A seated passenger on the bus.
class SitChar : public cl::Component {
public:
    static constexpr const char* TypeName = "SitChar";

    static inline int Count = 0;
    static void ResetStatics() { Count = 0; }

    static void Describe(cl::TypeBuilder<SitChar>& t);
};

}  // namespace coachline
