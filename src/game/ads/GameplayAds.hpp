#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Put on the level's objects: each time it is enabled the player sees an interstitial and
// the two top banners.
class GameplayAds : public cl::Component {
public:
    static constexpr const char* TypeName = "GameplayAds";

    static void Describe(cl::TypeBuilder<GameplayAds>& t) {}
    void OnEnable() override;
};

}  // namespace coachline
