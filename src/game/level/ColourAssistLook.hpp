#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

// What the colour assist ("ColourAssist") changes in the level's look, switched whenever the
// player's choice changes: objects shown only with it (the fuel gauge's stripes) or only without
// it (the round lenses the shaped ones replace), the pictures of shared sprites (the dashboard
// lamps' shapes, the mini-map's badges) and the colours of shared materials (the mini-map's
// route and marks). Sprites and materials outlive the level, so both looks are given, never
// remembered from what the assets held.
class ColourAssistLook : public cl::Component {
public:
    static constexpr const char* TypeName = "ColourAssistLook";

    std::vector<cl::Ref<cl::GameObject>> onlyOn;   // shown while the assist is on
    std::vector<cl::Ref<cl::GameObject>> onlyOff;  // shown while it is off
    std::vector<cl::Sprite*> sprites;              // each shows offTextures[i] or onTextures[i]
    std::vector<cl::Texture*> offTextures;
    std::vector<cl::Texture*> onTextures;
    std::vector<cl::Material*> materials;          // each gets offColors[i] or onColors[i]
    std::vector<cl::Color32> offColors;
    std::vector<cl::Color32> onColors;

    void Start() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<ColourAssistLook>& t);

private:
    void Apply(bool on);

    int shown_ = -1;  // the look applied last: -1 none yet, 0 plain, 1 assisted
};

}  // namespace coachline
