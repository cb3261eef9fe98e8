#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/SceneModel.hpp"

namespace cl {

// Reads scene and prefab files into a SceneModel, checking their shape, keys, ids, types
// and prefab instances; field values are checked later, when the model is built.
class SceneParser {
public:
    // Limits checked while parsing, so hostile content is refused before it costs memory,
    // time or stack: objects after prefab expansion, and objects and instances nested.
    static constexpr std::size_t kMaxObjects = 50000;
    static constexpr int kMaxNesting = 100;
    static constexpr std::size_t kMaxNameLength = 1024;

    explicit SceneParser(std::filesystem::path contentRoot);

    bool ParseScene(const std::filesystem::path& file, SceneModel& out, std::string& error);
    // A prefab on its own: ids it does not hold may be the scene's, so they are not errors.
    bool ParsePrefab(const std::filesystem::path& file, SceneModel& out, std::string& error);

    std::filesystem::path PrefabFile(const std::string& name) const;

private:
    struct PrefabDoc {
        std::shared_ptr<const std::string> file;
        nlohmann::json root;
        std::string error;  // the file's own fault, when it has one
    };
    using Json = nlohmann::json;

    const PrefabDoc& LoadPrefab(const std::string& name, const std::filesystem::path& file);
    bool ParseEntry(const Json& j, const ContentLocation& at, SceneScope& scope, int parent, bool scopeRoot,
                    int& index);
    bool ParseObject(const Json& j, const ContentLocation& at, SceneScope& scope, int parent, bool scopeRoot,
                     int& index);
    bool ParseInstance(const Json& j, const ContentLocation& at, SceneScope& scope, int parent, bool scopeRoot,
                       int& index);
    bool ParseProperties(const Json& j, const ContentLocation& at, const SceneScope& scope, ObjectSpec& entry);
    bool ParseId(const Json& j, const ContentLocation& at, SceneScope& scope, int index, std::string& id);
    bool ParseComponents(const Json& j, const ContentLocation& at, const SceneScope& scope, int index);
    bool ApplyOverrides(const Json& j, const ContentLocation& at, const SceneScope& scope, const SceneScope& inner,
                        int root);
    bool Fail(const ContentLocation& at, const SceneScope& scope, const std::string& reason);
    SceneScope& NewScope();

    std::filesystem::path root_;
    SceneModel* model_ = nullptr;
    std::map<std::string, PrefabDoc, std::less<>> prefabs_;
    std::vector<std::string> expanding_;  // prefabs being expanded, outermost first
    int nesting_ = 0;                     // entries open around the one being parsed
    std::string error_;
};

}  // namespace cl
