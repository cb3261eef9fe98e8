#include "game/RegisterGame.hpp"

#include "platform/Registry.hpp"
#include "platform/physics/Physics.hpp"

namespace coachline {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    cl::Registry& r = cl::Registry::Get();
    cl::RegisterPhysicsTypes(r);
}

void ResetStatics() {}

}  // namespace coachline
