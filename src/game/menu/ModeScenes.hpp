#pragma once
#include <vector>

#include "menu/SceneSettingother.hpp"
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

// Dresses its scene for the mode chosen in the menu, once, on its first frame: fog colour,
// one of two scene sets, the mode's effects, two material tints and a texture set.
class ModeScenes : public cl::Component {
public:
    static constexpr const char* TypeName = "ModeScenes";

    std::vector<cl::Ref<cl::GameObject>> Scene;        // [0] mode 0, [1] modes 1 and 2
    std::vector<cl::Ref<cl::GameObject>> effect;       // [0] mode 1, [1] mode 2
    std::vector<cl::Ref<cl::GameObject>> SceneEffect;  // [1] mode 2, [2] mode 1
    std::vector<cl::Material*> mat;                    // [7] and [8] are also tinted
    std::vector<SceneSettingother> SceneTex;           // [0] mode 0, [1] mode 2, [2] mode 1

    void Start() override;
    static void Describe(cl::TypeBuilder<ModeScenes>& t);

private:
    void Show(const std::vector<cl::Ref<cl::GameObject>>& list, int index, bool shown);
    void Tint(int index, cl::Color32 colour);
    void ApplyTextures(int set);
};

}  // namespace coachline
