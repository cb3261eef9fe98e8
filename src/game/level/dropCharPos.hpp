#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Puts figures back on marked places: Char[i] goes to where tempPos[i] is.
class dropCharPos : public cl::Component {
public:
    static constexpr const char* TypeName = "dropCharPos";

    static inline cl::Ref<dropCharPos> Instance;

    std::vector<cl::Ref<cl::GameObject>> tempPos;
    std::vector<cl::Ref<cl::GameObject>> Char;

    void Awake() override;
    void SetPosition();

    static void Describe(cl::TypeBuilder<dropCharPos>& t);
};

}  // namespace coachline
