#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/Object.hpp"

namespace cl {

// Every shared resource by kind and name ("material", "Sky"). Loaded once per run from
// content/assets.json; scene fields name them.
class AssetLibrary {
public:
    using Json = nlohmann::json;
    // Builds an asset of a kind from its JSON definition; sets `error` when it is bad.
    using Factory = std::function<std::unique_ptr<Asset>(const std::string& name, const Json& def, AssetLibrary& lib,
                                                         std::string& error)>;

    static void RegisterKind(std::string kind, Factory f);

    Asset* Find(std::string_view kind, std::string_view name) const;
    template <class A>
    A* Get(std::string_view name) const {
        return static_cast<A*>(Find(A::Kind, name));
    }
    Asset* Add(std::string kind, std::unique_ptr<Asset> a);

    // {"material": {"Sky": {...}}, "sprite": {...}}; on error names the file and the JSON
    // path and adds nothing.
    bool LoadJson(const Json& doc, const std::string& file, std::string& error);
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    const std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>>& all() const {
        return assets_;
    }
    // Where the content lives, for assets that load files (textures, clips).
    std::filesystem::path contentRoot;

private:
    std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>> assets_;
};

}  // namespace cl
