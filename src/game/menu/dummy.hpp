#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Its first frame forgets the gallery avatar picked earlier in this run: from then on the
// profile shows the built-in avatar again.
class dummy : public cl::Component {
public:
    static constexpr const char* TypeName = "dummy";

    // A gallery picture was stored in "tag" during this run.
    static inline bool AvavtarUpdate = false;
    void Start() override { AvavtarUpdate = false; }
    static void Describe(cl::TypeBuilder<dummy>& t);
};

}  // namespace coachline
