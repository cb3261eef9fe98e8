#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The bus the player drives. For now only its static values and the door operation the
// level controller calls.
class PlayerScript : public cl::Component {
public:
    static constexpr const char* TypeName = "PlayerScript";

    static inline cl::Ref<PlayerScript> Instance;
    static inline bool ConductorMove = false;
    static inline bool Move = false;
    static inline bool offroadmapHeight = false;
    static inline bool complete = false;
    static inline int lvldummycount = 0;
    static void ResetStatics() {
        Instance = nullptr;
        ConductorMove = false;
        Move = false;
        offroadmapHeight = false;
        complete = false;
        lvldummycount = 0;
    }

    void Awake() override;
    void doorOpen();

    static void Describe(cl::TypeBuilder<PlayerScript>& t);
};

}  // namespace coachline
