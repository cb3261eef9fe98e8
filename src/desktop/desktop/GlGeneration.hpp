#pragma once
#include <cstdint>

namespace coachline {

// Each GL context the window makes is a generation of its own. A GL name is good only in the
// generation it was made in: a lost context takes its objects with it, and the next context
// hands the same numbers out again for objects of its own, so a stale name must neither be
// drawn with nor deleted.
class GlGeneration {
public:
    static std::uint32_t Current();
    // A new context is current: every name made before it is spent.
    static void Next();
};

// The generation an owner's GL names were made in.
struct GlStamp {
    std::uint32_t made = GlGeneration::Current();
    bool live() const { return made == GlGeneration::Current(); }
    void Renew() { made = GlGeneration::Current(); }
};

}  // namespace coachline
