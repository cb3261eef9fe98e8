#pragma once
#include <vector>

#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

// One mode's texture set: element i is the main texture for ModeScenes' material i.
struct SceneSettingother {
    std::vector<cl::Texture*> ModeTex;
};

}  // namespace coachline

namespace cl {
// {"ModeTex": ["grassCity", "dirtCity", ...]}
template <>
struct FieldTraits<coachline::SceneSettingother> {
    static constexpr FieldKind kind = FieldKind::Object;
    static FieldResult Load(coachline::SceneSettingother& out, const Json& v, FieldContext& ctx);
};
}  // namespace cl
