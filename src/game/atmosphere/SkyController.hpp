#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

class SkyController : public cl::Component {
public:
    static constexpr const char* TypeName = "SkyController";

    static inline bool Raingoingtostop = false;
    static void Describe(cl::TypeBuilder<SkyController>& t);
};

}  // namespace coachline
