/*
 * Runs one endless coroutine, lighter, from OnEnable until the object is disabled. Each round
 * waits in the dark, shows the flash, plays thunder while it is lit, and hides it again.
 */
#include "atmosphere/Lightning.hpp"

#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"

namespace coachline {

void Lightning::OnEnable() { StartCoroutine("lighter"); }

// Hidden mid-flash, the loop stops before step 6; the flash must not stay lit for the next showing.
void Lightning::OnDisable() { ShowFlash(false); }

cl::Coroutine Lightning::lighter() {
    cl::Random& random = engine().random();
    for (;;) {
        co_await cl::WaitForSeconds{random.Range(offMin, offMax)};
        ShowFlash(true);
        // The thunder delay counts toward the lit time: with the default onMin and onMax a flash
        // lasts 0.3 to 2.1 seconds.
        co_await cl::WaitForSeconds{random.Range(kThunderMin, kThunderMax)};
        PlayThunder();
        co_await cl::WaitForSeconds{random.Range(onMin, onMax)};
        ShowFlash(false);
    }
}

void Lightning::ShowFlash(bool shown) {
    if (cl::GameObject* flash = lightning.get()) flash->SetActive(shown);
}

void Lightning::PlayThunder() {
    if (Thunder.empty()) return;
    // Range must leave out its upper end for the index to be valid: 3 clips give 0 to 2.
    const int pick = engine().random().Range(0, static_cast<int>(Thunder.size()));
    cl::AudioSource* source = gameObject().GetComponent<cl::AudioSource>();
    if (!source) {
        engine().log().Error("Lightning: '" + gameObject().Path() + "' has no AudioSource for the thunder");
        return;
    }
    source->PlayOneShot(Thunder[static_cast<std::size_t>(pick)]);
}

void Lightning::Describe(cl::TypeBuilder<Lightning>& t) {
    t.Field("offMin", &Lightning::offMin)
        .Field("offMax", &Lightning::offMax)
        .Field("onMin", &Lightning::onMin)
        .Field("onMax", &Lightning::onMax)
        .Field("lightning", &Lightning::lightning)
        .Field("Thunder", &Lightning::Thunder);
    // OnEnable starts the routine by this name, so the two strings must match.
    t.Routine("lighter", &Lightning::lighter);
}

}  // namespace coachline
