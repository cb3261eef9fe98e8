#pragma once
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/scene/SceneModel.hpp"

namespace cl {

// A parsed scene file ready to build. Check() builds it once on scratch objects the engine
// never sees, so a build can meet no error that Check() did not report first.
class PreparedJsonScene : public PreparedScene {
public:
    PreparedJsonScene(SceneModel model, const AssetLibrary& assets, int levels)
        : model_(std::move(model)), assets_(assets), levels_(levels) {}

    bool Check(std::string& error) const;
    void Instantiate(Engine& engine) override;
    const SceneModel& model() const { return model_; }

private:
    // components[i] are the components made for objects[i], in model order.
    bool FillFields(const std::vector<GameObject*>& objects, const std::vector<std::vector<Component*>>& components,
                    std::string& error) const;

    SceneModel model_;
    const AssetLibrary& assets_;
    int levels_;  // 0: per-level arrays are not checked
};

}  // namespace cl
