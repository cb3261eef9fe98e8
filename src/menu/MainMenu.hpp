#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The menu scene's controller. Its statics carry the player's choices into the level.
class MainMenu : public cl::Component {
public:
    static constexpr const char* TypeName = "MainMenu";

    static inline int mode = 0;
    static inline int LevelNumber = 0;
    static inline int carNumber = 0;
    static inline bool backStore = false;
    static inline bool ShowAd = false;

    static void ResetStatics() {
        mode = 0;
        LevelNumber = 0;
        carNumber = 0;
        backStore = false;
        ShowAd = false;
    }
    static void Describe(cl::TypeBuilder<MainMenu>& t);
};

}  // namespace coachline
