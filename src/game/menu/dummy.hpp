#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

class dummy : public cl::Component {
public:
    static constexpr const char* TypeName = "dummy";

    static inline bool AvavtarUpdate = false;
    static void Describe(cl::TypeBuilder<dummy>& t);
};

}  // namespace coachline
