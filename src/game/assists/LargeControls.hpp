#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// Large controls ("LargeControls"): the level's on-screen driving controls at 130 %, and the
// buttons beside them moved to make room. Each control has a twin in the scene, a bare rect that
// says where it stands and how big it is when the assist is on; the control takes the twin's
// place while the assist is on and its own again when it goes off, the frame after the change.
class LargeControls : public cl::Component {
public:
    static constexpr const char* TypeName = "LargeControls";

    std::vector<cl::Ref<cl::RectTransform>> controls;  // the controls that grow or move
    std::vector<cl::Ref<cl::RectTransform>> large;     // each one's place with the assist on, in order

    void Start() override;
    void Update() override;
    bool shownLarge() const { return large_; }
    static void Describe(cl::TypeBuilder<LargeControls>& t);

private:
    struct Place {
        cl::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    static Place Of(const cl::RectTransform& r);
    static void Put(cl::RectTransform& r, const Place& p);
    void Show(bool large);

    std::vector<Place> normal_;  // each control's own place, from the scene
    bool large_ = false;
};

}  // namespace coachline
