/*
 * Switches on-screen controls between two layouts by copying rect values, without swapping any
 * objects. Start must record the normal places before Show first overwrites them, as they are kept
 * nowhere else. After that, Update compares the saved setting with the layout in force and calls
 * Show only when they differ.
 */
#include "assists/LargeControls.hpp"

#include "platform/Engine.hpp"
#include "state/Assists.hpp"

namespace coachline {

LargeControls::Place LargeControls::Of(const cl::RectTransform& r) {
    return {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta};
}

void LargeControls::Put(cl::RectTransform& r, const Place& p) {
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.anchoredPosition;
    r.sizeDelta = p.sizeDelta;
}

void LargeControls::Start() {
    normal_.clear();
    // An unset control still gets a blank entry, so that `normal_` and `controls` share their
    // indices.
    for (const auto& c : controls) normal_.push_back(c ? Of(*c) : Place{});
    large_ = false;
    // Applies a setting saved earlier right away instead of waiting for the next frame.
    Update();
}

void LargeControls::Update() {
    // Read every frame: the Assists panel writes the key, and the level shows it on its next frame.
    const bool want = engine().hasStore() && assists::On(engine().store(), assists::kLargeControls);
    if (want != large_) Show(want);
}

void LargeControls::Show(bool on) {
    large_ = on;
    for (std::size_t i = 0; i < controls.size() && i < normal_.size(); ++i) {
        cl::RectTransform* c = controls[i].get();
        if (!c) continue;
        // A control without a twin keeps its normal place even with the assist on.
        const cl::RectTransform* twin = i < large.size() ? large[i].get() : nullptr;
        if (on && twin)
            Put(*c, Of(*twin));
        else
            Put(*c, normal_[i]);
    }
}

void LargeControls::Describe(cl::TypeBuilder<LargeControls>& t) {
    t.Field("controls", &LargeControls::controls).Field("large", &LargeControls::large);
}

}  // namespace coachline
