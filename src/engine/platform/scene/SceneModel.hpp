#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace cl {

struct FieldInfo;
struct TypeInfo;

// Where a value sits in the content: a file as messages name it, and a JSON pointer.
struct ContentLocation {
    std::shared_ptr<const std::string> file;
    std::string pointer;

    ContentLocation At(std::string_view key) const;
    ContentLocation At(std::size_t index) const;
    // "FILE: /pointer: reason", or "FILE: reason" at the top of the file.
    std::string Message(std::string_view reason) const;
};

// The ids one file can name: the scene's, or those of one prefab instance.
struct SceneScope {
    std::string prefab;                                               // empty for the scene file itself
    const SceneScope* outer = nullptr;                                // the file the instance sits in
    std::map<std::string, int, std::less<>> ids;                      // id -> object index
    std::map<std::string, const SceneScope*, std::less<>> instances;  // instance id -> its scope
    std::map<std::string, std::string, std::less<>> idPointers;       // id -> where it was given
    std::vector<int> roots;                                           // the scene's roots, or the prefab's root
    std::string idPrefix;                                             // "pick0/" inside instance pick0
    // A path inside a prefab starts at its root by the prefab's own name for it, whatever
    // the instance renames it to.
    std::string rootName;
    // A prefab checked alone: an id it does not hold may belong to the scene it is placed in.
    bool lenient = false;
    // " (placed at FILE: /objects/3)" for messages about a prefab's own file.
    std::string placedNote;
};

struct FieldSpec {
    const FieldInfo* info = nullptr;
    nlohmann::json value;
    ContentLocation where;
    const SceneScope* scope = nullptr;  // where its references resolve
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    ContentLocation where;
    const SceneScope* scope = nullptr;
    std::vector<FieldSpec> fields;
};

struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    std::string sceneId;
    int layer = 0;
    int parent = -1;
    std::vector<int> children;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // local Euler degrees
    Vec3 scale{1.0f};
    bool active = true;
    bool dontDestroyOnLoad = false;
    std::vector<ComponentSpec> components;
    const SceneScope* scope = nullptr;
};

// One scene file (or a prefab on its own) parsed and flattened: parents come before
// their children, prefab instances are expanded and their overrides applied.
struct SceneModel {
    std::shared_ptr<const std::string> file;  // the file being loaded, as messages name it
    std::vector<ObjectSpec> objects;
    std::vector<std::unique_ptr<SceneScope>> scopes;  // scopes[0] is the file's own

    // The object a reference names from `scope`: its index, -1 for none; `error` when it
    // names nothing.
    int Resolve(const SceneScope& scope, std::string_view ref, std::string& error) const;
    // A reference from outside an instance into it: "door" or "booth/door".
    int ResolveInside(const SceneScope& scope, std::string_view ref, std::string& error) const;

private:
    int ResolvePath(const SceneScope& scope, std::string_view path) const;
};

}  // namespace cl
