/*
 * Steps, saves and restores the render scale and eco mode. The engine's display options hold the
 * values in use; the store keeps a copy that Restore reads back. Both press handlers change the
 * options first, so a choice takes effect even without a store, then refresh the captions.
 */
#include "menu/DisplaySettings.hpp"

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/render/DisplayOptions.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

namespace {

// Rounded because a scale such as 0.85 has no exact float form, and cutting off the fraction could
// show one per cent too little.
int ScalePercent(const cl::DisplayOptions& d) { return static_cast<int>(std::lround(d.renderScale * 100.0f)); }

}  // namespace

void DisplaySettings::Restore(cl::Engine& engine) {
    if (!engine.hasStore()) return;
    cl::ProgressStore& store = engine.store();
    const int percent = store.GetInt(keys::kRenderScale);
    // Never chosen reads 0: full size.
    cl::DisplayOf(engine).renderScale = percent == 0 ? 1.0f : cl::DisplayOptions::UsableScale(percent / 100.0f);
    cl::DisplayOf(engine).eco = store.GetInt(keys::kEcoMode) == 1;
}

void DisplaySettings::OnEnable() { ShowChoice(); }

void DisplaySettings::NextRenderScale() {
    cl::DisplayOptions& d = cl::DisplayOf(engine());
    const int now = ScalePercent(d);
    // The first offered scale below the one in use; past the smallest, full size again.
    int next = kScales[0];
    // Relies on kScales running from largest to smallest. From 85 the first smaller entry is 70;
    // from 50 there is none, so next stays 100.
    for (int s : kScales)
        if (s < now) {
            next = s;
            break;
        }
    d.renderScale = next / 100.0f;
    if (engine().hasStore()) engine().store().SetInt(keys::kRenderScale, next);
    ShowChoice();
}

void DisplaySettings::EcoMode() {
    cl::DisplayOptions& d = cl::DisplayOf(engine());
    d.eco = !d.eco;
    if (engine().hasStore()) engine().store().SetInt(keys::kEcoMode, d.eco ? 1 : 0);
    ShowChoice();
}

// Reads the options in use rather than the store; a caption that is not set is skipped.
void DisplaySettings::ShowChoice() {
    const cl::DisplayOptions& d = cl::DisplayOf(engine());
    if (ScaleText) ScaleText->text = "Render scale " + std::to_string(ScalePercent(d)) + "%";
    if (EcoText) EcoText->text = d.eco ? "Eco mode: on" : "Eco mode: off";
}

void DisplaySettings::Describe(cl::TypeBuilder<DisplaySettings>& t) {
    t.Field("ScaleText", &DisplaySettings::ScaleText)
        .Field("EcoText", &DisplaySettings::EcoText)
        .Method("NextRenderScale", &DisplaySettings::NextRenderScale)
        .Method("EcoMode", &DisplaySettings::EcoMode);
}

}  // namespace coachline
