#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/Engine.hpp"

namespace cl {

// Scenes from the JSON content tree: content/scenes/scenes.json lists them, one file each,
// with prefabs from content/prefabs and assets from the library it is given.
class JsonSceneSource : public SceneSource {
public:
    // contentRoot: the folder with scenes/, prefabs/, assets.json. Reads scenes.json at once;
    // null with one error line when it is bad. `assets` must outlive the source.
    static std::shared_ptr<JsonSceneSource> Create(std::filesystem::path contentRoot, AssetLibrary& assets,
                                                   std::string& error);

    // Parses and checks everything scene `index` needs, building nothing the engine sees.
    std::unique_ptr<PreparedScene> Prepare(int index, std::string& error) override;
    // One scene file, by path (or a name below scenes/), without an engine.
    std::unique_ptr<PreparedScene> PrepareFile(const std::filesystem::path& file, std::string& error);
    // One prefab on its own, as if it were a scene of its root alone; ids it does not hold
    // are left to the scenes that place it.
    std::unique_ptr<PreparedScene> PreparePrefab(const std::filesystem::path& file, std::string& error);

    int levels() const { return levels_; }
    std::size_t sceneCount() const { return scenes_.size(); }
    std::filesystem::path ScenePath(std::size_t index) const;
    const std::filesystem::path& contentRoot() const { return root_; }
    // The whole of scenes.json, for game-wide facts beyond the scene list.
    const nlohmann::json& facts() const { return facts_; }

private:
    JsonSceneSource(std::filesystem::path contentRoot, AssetLibrary& assets);
    bool ReadSceneList(std::string& error);

    std::filesystem::path root_;
    AssetLibrary& assets_;
    std::vector<std::string> scenes_;
    int levels_ = 0;
    nlohmann::json facts_;

    friend std::vector<std::string> ValidateContent(const std::filesystem::path&,
                                                    const std::vector<std::filesystem::path>&);
};

// Loads every scene of scenes.json, every prefab under prefabs/ (each on its own too) and
// assets.json, or just the given files, checking every reference and array. One error line
// per bad file; empty when all is good. Types and asset kinds must be registered first.
std::vector<std::string> ValidateContent(const std::filesystem::path& contentRoot,
                                         const std::vector<std::filesystem::path>& files = {});

}  // namespace cl
