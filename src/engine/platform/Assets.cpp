/*
 * Builds named assets from JSON through factories registered per kind, and owns them for lookup by
 * kind and name. LoadFile reads the document and hands it to LoadJson, which runs the factories in
 * dependency order and stores each result with Add. Factories are shared by all libraries and must
 * be registered before a document uses their kind. A load that fails takes back what it had added.
 */
#include "platform/Assets.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/Registry.hpp"
#include "platform/scene/ContentFile.hpp"

namespace cl {

namespace {

// A local static is built on first use, so a kind can be registered even during static
// initialisation, whatever the order of the source files.
std::map<std::string, AssetLibrary::Factory, std::less<>>& Kinds() {
    static std::map<std::string, AssetLibrary::Factory, std::less<>> kinds;
    return kinds;
}

// Later kinds may name earlier ones (a sprite its texture, a material its texture).
constexpr const char* kFirstKinds[] = {"texture", "sprite", "material", "clip"};

// Keys "audio", "sprite" and "texture" come out as texture, sprite, audio.
std::vector<std::string> LoadOrder(const nlohmann::json& doc) {
    std::vector<std::string> order;
    for (const char* k : kFirstKinds)
        if (doc.contains(k)) order.emplace_back(k);
    for (const auto& [kind, defs] : doc.items())  // the rest alphabetically: json keeps keys sorted
        if (std::find(order.begin(), order.end(), kind) == order.end()) order.push_back(kind);
    return order;
}

std::string KnownKindList() {
    std::string out;
    for (const auto& [kind, factory] : Kinds()) out += (out.empty() ? "" : ", ") + kind;
    return out.empty() ? "none" : out;
}

// Factories report "sub/path: reason" or just a reason; the sub-path joins the pointer.
std::string JoinFactoryError(const std::string& pointer, const std::string& error) {
    // With pointer "/sprite/Hero", "size/x: not a number" gives "/sprite/Hero/size/x: not a
    // number", while "bad size: 3" has a space before its colon, so it counts as prose and gives
    // "/sprite/Hero: bad size: 3".
    const auto colon = error.find(": ");
    if (colon != std::string::npos && colon > 0) {
        std::string_view head(error.data(), colon);
        const bool isPath = head.find_first_of(" '\"") == std::string_view::npos;
        if (isPath) return pointer + (head.front() == '/' ? "" : "/") + std::string(head) + error.substr(colon);
    }
    return pointer + ": " + error;
}

}  // namespace

// Registering a kind again replaces its factory.
void AssetLibrary::RegisterKind(std::string kind, Factory f) { Kinds()[std::move(kind)] = std::move(f); }

Asset* AssetLibrary::Find(std::string_view kind, std::string_view name) const {
    auto k = assets_.find(kind);
    if (k == assets_.end()) return nullptr;
    auto a = k->second.find(name);
    return a == k->second.end() ? nullptr : a->second.get();
}

// Takes ownership; a refused asset is destroyed on return, and the null result is the only sign of
// it.
Asset* AssetLibrary::Add(std::string kind, std::unique_ptr<Asset> a) {
    // Scenes keep plain pointers to assets, so a name is never given to a second one.
    if (!a || Find(kind, a->name)) return nullptr;
    auto& byName = assets_[std::move(kind)];
    std::string name = a->name;
    return byName.emplace(std::move(name), std::move(a)).first->second.get();
}

bool AssetLibrary::LoadJson(const Json& doc, const std::string& file, std::string& error) {
    if (!doc.is_object()) {
        error = file + ": expected an object of asset kinds, found " + JsonTypeName(doc);
        return false;
    }
    // What this call has stored so far, kept so that a failure can undo exactly that and leave
    // assets from earlier loads alone.
    std::vector<std::pair<std::string, std::string>> added;
    auto fail = [&](std::string line) {
        for (const auto& [kind, name] : added) {
            auto k = assets_.find(kind);
            k->second.erase(name);
            // A kind left empty goes too, so all() shows no trace of the failed load.
            if (k->second.empty()) assets_.erase(k);
        }
        error = std::move(line);
        return false;
    };
    for (const std::string& kind : LoadOrder(doc)) {
        const std::string kindPointer = "/" + JsonPointerToken(kind);
        auto factory = Kinds().find(kind);
        if (factory == Kinds().end())
            return fail(file + ": " + kindPointer + ": unknown asset kind '" + kind + "' (known: " + KnownKindList() +
                        ")");
        // LoadOrder lists only keys the document has, which reading a const object with []
        // requires.
        const Json& defs = doc[kind];
        if (!defs.is_object())
            return fail(file + ": " + kindPointer + ": expected an object of named " + kind + " definitions, found " +
                        JsonTypeName(defs));
        for (const auto& [name, def] : defs.items()) {
            const std::string pointer = kindPointer + "/" + JsonPointerToken(name);
            // Checked before the factory runs, so a duplicate costs no building and the error can
            // name it.
            if (Find(kind, name))
                return fail(file + ": " + pointer + ": a " + kind + " named '" + name + "' is already loaded");
            std::string why;
            std::unique_ptr<Asset> asset;
            // An exception from a factory, such as a JSON type error, becomes an ordinary load
            // error and so still goes through the rollback.
            try {
                asset = factory->second(name, def, *this, why);
            } catch (const std::exception& e) {
                why = e.what();
                asset.reset();
            }
            // A reason counts as failure even when an asset came back with it.
            if (!asset || !why.empty())
                return fail(file + ": " + JoinFactoryError(pointer, why.empty() ? "cannot be built" : why));
            // Set before Add, which files the asset under its own name.
            asset->name = name;
            asset->where = file + ": " + pointer;
            // Stored at once rather than at the end, so factories that run later can find it
            // through the library they are given.
            Add(kind, std::move(asset));
            added.emplace_back(kind, name);
        }
    }
    return true;
}

bool AssetLibrary::LoadFile(const std::filesystem::path& file, std::string& error) {
    // The first file loaded fixes the root unless one was set; it must be known before the display
    // path is made and factories run.
    if (contentRoot.empty()) contentRoot = file.parent_path();
    const std::string display = ContentDisplayPath(contentRoot, file);
    Json doc;
    if (!ReadJsonFile(file, display, doc, error)) return false;
    return LoadJson(doc, display, error);
}

}  // namespace cl
