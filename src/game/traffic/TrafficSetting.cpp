#include "traffic/TrafficSetting.hpp"

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "traffic/TrafficSystem.hpp"

namespace coachline {

namespace {
constexpr const char* kKey = "Traffic";
}

int TrafficSetting::Saved(cl::Engine& engine) {
    if (!engine.hasStore() || !engine.store().HasKey(kKey)) return TrafficSystem::kNormal;
    const int v = engine.store().GetInt(kKey);
    return v < 0 || v > 3 ? TrafficSystem::kNormal : v;
}

void TrafficSetting::OnEnable() { ShowChoice(); }

void TrafficSetting::NextTraffic() {
    const int next = (Saved(engine()) + 1) % 4;
    if (engine().hasStore()) engine().store().SetInt(kKey, next);
    ShowChoice();
}

void TrafficSetting::ShowChoice() {
    if (Label) Label->text = std::string("Traffic: ") + kNames[Saved(engine())];
}

void TrafficSetting::Describe(cl::TypeBuilder<TrafficSetting>& t) {
    t.Field("Label", &TrafficSetting::Label).Method("NextTraffic", &TrafficSetting::NextTraffic);
}

}  // namespace coachline
