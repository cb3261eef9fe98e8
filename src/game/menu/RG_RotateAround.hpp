#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

class RG_RotateAround : public cl::Component {
public:
    static constexpr const char* TypeName = "RG_RotateAround";

    static inline bool isDrag = false;
    static inline bool isMousePressed = false;
    static void Describe(cl::TypeBuilder<RG_RotateAround>& t);
};

}  // namespace coachline
