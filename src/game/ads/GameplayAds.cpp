/*
 * Fetches the manager on every enable and does nothing when there is none.
 */
#include "ads/GameplayAds.hpp"

#include "ads/ADManager.hpp"

namespace coachline {

void GameplayAds::OnEnable() {
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    ads->ShowInterstitial();
    ads->ShowBannerTopLeft();
    ads->ShowBannerTopRight();
}

}  // namespace coachline
