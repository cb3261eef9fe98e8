#pragma once
#include <vector>

#include "platform/Assets.hpp"
#include "platform/Registry.hpp"
#include "platform/scene/SceneModel.hpp"

namespace cl {

// Resolves a scene file's references to the objects built for its model, and asset names
// through the shared library.
class SceneFieldContext : public FieldContext {
public:
    SceneFieldContext(const SceneModel& model, const std::vector<GameObject*>& objects, const AssetLibrary& assets)
        : model_(model), objects_(objects), assets_(assets) {}

    // The file whose ids the next references name.
    void SetScope(const SceneScope* scope) { scope_ = scope; }

    GameObject* ResolveObject(const Json& v, std::string& error) override;
    Asset* ResolveAsset(std::string_view kind, const Json& v, std::string& error) override;

private:
    const SceneModel& model_;
    const std::vector<GameObject*>& objects_;
    const AssetLibrary& assets_;
    const SceneScope* scope_ = nullptr;
};

}  // namespace cl
