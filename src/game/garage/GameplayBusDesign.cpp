/*
 * Dresses the bus once, at Start, from the garage's saved progress and writes nothing back. Tyre,
 * rim and logo pictures go through Saved, which turns a stored index into a sprite, while design
 * packs are switched on by their own flags. Start leaves early when there is no store, and Saved
 * relies on that check because it reads the store directly.
 */
#include "garage/GameplayBusDesign.hpp"

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/GarageCatalogue.hpp"
#include "state/Prices.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"

namespace coachline {

using namespace garage;
using namespace keys;

void GameplayBusDesign::Start() {
    if (!engine().hasStore()) return;
    cl::ProgressStore& store = engine().store();
    cl::Sprite* tyre = Saved(kTyreSprite, tyres);
    for (const auto& r : tyreRenderer)
        if (r) r->sprite = tyre;
    cl::Sprite* rim = Saved(kRimSprite, rims);
    for (const auto& r : rimRenderer)
        if (r) r->sprite = rim;
    // Packs count from 1 in the store and from 0 in the list, so flag 3 shows Personalize[2].
    for (int k = 1; k <= kDesignPacks; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (store.GetInt(kDesignFlag + std::to_string(k)) == 1 && i < Personalize.size() && Personalize[i])
            Personalize[i]->SetActive(true);
    }
    for (int k = 1; k <= kLogos; ++k) {
        if (store.GetInt(kLogoFlag + std::to_string(k)) != 1) continue;
        // One owned logo is enough to show the object. Which picture it wears comes from
        // kLogoSprite, not from k, so the loop can stop here.
        if (LogoObject) LogoObject->SetActive(true);
        if (logoRenderer) logoRenderer->sprite = Saved(kLogoSprite, logos);
        break;
    }
}

cl::Sprite* GameplayBusDesign::Saved(const char* key, const std::vector<cl::Sprite*>& pictures) {
    if (pictures.empty()) return nullptr;
    const int saved = engine().store().GetInt(key);
    // With 4 pictures, saved values 0 to 3 are used as they are; 4 or -1 falls through to picture
    // 0.
    if (saved >= 0 && static_cast<std::size_t>(saved) < pictures.size()) return pictures[static_cast<std::size_t>(saved)];
    engine().log().Error("GameplayBusDesign: saved \"" + std::string(key) + "\" " + std::to_string(saved) +
                         " is not one of the " + std::to_string(pictures.size()) + " pictures; picture 0 is shown");
    return pictures[0];
}

void GameplayBusDesign::Describe(cl::TypeBuilder<GameplayBusDesign>& t) {
    using G = GameplayBusDesign;
    t.Field("LogoObject", &G::LogoObject)
        .Field("logoRenderer", &G::logoRenderer)
        .Field("logos", &G::logos)
        .Field("tyres", &G::tyres)
        .Field("tyreRenderer", &G::tyreRenderer)
        .Field("rims", &G::rims)
        .Field("rimRenderer", &G::rimRenderer)
        .Field("Personalize", &G::Personalize);
}

}  // namespace coachline
