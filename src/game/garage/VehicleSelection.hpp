#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

class VehicleSelection : public cl::Component {
public:
    static constexpr const char* TypeName = "VehicleSelection";

    static inline int target = 0;
    static inline int selectskin = 0;
    static inline int selectcolor = 0;
    static inline int selectseat = 0;
    static inline int selecttyre = 0;
    static inline int selectrim = 0;
    static inline int selectlogo = 0;
    static void Describe(cl::TypeBuilder<VehicleSelection>& t);
};

}  // namespace coachline
