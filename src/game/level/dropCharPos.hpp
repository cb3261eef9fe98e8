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

    static inline cl::Ref<dropCharPos> Instance;  // set when the object is created; nothing reads it

    std::vector<cl::Ref<cl::GameObject>> tempPos;  // the marked places, one per figure
    std::vector<cl::Ref<cl::GameObject>> Char;     // the figures put back, Char[i] on tempPos[i]

    void Awake() override;
    void SetPosition();

    static void Describe(cl::TypeBuilder<dropCharPos>& t);
};

}  // namespace coachline
