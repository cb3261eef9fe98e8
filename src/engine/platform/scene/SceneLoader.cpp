/*
 * Turns the scene list and scene or prefab files into scenes ready to build, and checks a content
 * folder for errors. Create has ReadSceneList fill the scene names and level count, and returns
 * null when that fails. Preparing a file means parsing it into a model, wrapping the model and
 * having Check build it once, so a scene that is handed back has already been through a trial
 * build. ValidateContent takes the same steps but gathers the messages instead of stopping at the
 * first.
 */
#include "platform/scene/SceneLoader.hpp"

#include <algorithm>
#include <set>

#include "platform/audio/Audio.hpp"
#include "platform/codec/TextureFile.hpp"
#include "platform/content/ContentReader.hpp"
#include "platform/scene/ContentFile.hpp"
#include "platform/scene/PreparedJsonScene.hpp"
#include "platform/scene/SceneParser.hpp"

namespace cl {

namespace fs = std::filesystem;

namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The length test has to come first: with a shorter `s` the subtraction would wrap round and
    // compare() would throw.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

JsonSceneSource::JsonSceneSource(fs::path contentRoot, AssetLibrary& assets)
    : root_(std::move(contentRoot)), assets_(assets) {}

std::shared_ptr<JsonSceneSource> JsonSceneSource::Create(fs::path contentRoot, AssetLibrary& assets,
                                                         std::string& error) {
    std::shared_ptr<JsonSceneSource> src(new JsonSceneSource(std::move(contentRoot), assets));
    if (!src->ReadSceneList(error)) return nullptr;
    return src;
}

// The members are assigned at the very end, once the whole list has passed, so a failure leaves
// them as they were.
bool JsonSceneSource::ReadSceneList(std::string& error) {
    const fs::path file = root_ / "scenes" / "scenes.json";
    ContentLocation top{std::make_shared<const std::string>(ContentDisplayPath(root_, file)), ""};
    Json doc;
    if (!ReadJsonFile(file, *top.file, doc, error)) return false;
    auto fail = [&](const ContentLocation& at, const std::string& reason) {
        error = at.Message(reason);
        return false;
    };
    if (!doc.is_object())
        return fail(top, "expected an object with \"scenes\" and \"levels\", found " + JsonTypeName(doc));
    auto scenes = doc.find("scenes");
    if (scenes == doc.end()) return fail(top, "missing \"scenes\"");
    if (!scenes->is_array() || scenes->empty())
        return fail(top.At("scenes"),
                    "expected an array of one or more scene file names, found " + JsonTypeName(*scenes));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& n = (*scenes)[i];
        const ContentLocation at = top.At("scenes").At(i);
        if (!n.is_string() || n.get<std::string>().empty())
            return fail(at, "expected a scene file name, found " + JsonTypeName(n));
        const std::string name = n.get<std::string>();
        // This name would fail the ending test below as well; testing it first gives the clearer
        // message.
        if (name == "scenes.json") return fail(at, "'scenes.json' is the scene list itself, not a scene");
        // Refusing both slashes keeps an entry to a file directly in scenes/, since ScenePath
        // joins the name on unchecked.
        if (!EndsWith(name, ".scene.json") || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
            return fail(at, "expected the name of a *.scene.json file in scenes/, found '" + name + "'");
        // An entry that passes is added and one that fails ends the read, so a position in `names`
        // is also the index in the file's array.
        if (auto same = std::find(names.begin(), names.end(), name); same != names.end())
            return fail(at, "'" + name + "' is listed twice (also at /scenes/" + std::to_string(same - names.begin()) +
                                ")");
        names.push_back(name);
    }
    auto levels = doc.find("levels");
    if (levels == doc.end()) return fail(top, "missing \"levels\"");
    // The upper limit keeps the later get<int>() in range.
    if (!levels->is_number_integer() || levels->get<long long>() < 1 || levels->get<long long>() > 100000)
        return fail(top.At("levels"), "expected a count of levels (an integer of 1 or more), found " +
                                          (levels->is_number() ? levels->dump() : JsonTypeName(*levels)));
    scenes_ = std::move(names);
    levels_ = levels->get<int>();
    // Moved last, because `levels` is an iterator into `doc` and is still read on the line before.
    facts_ = std::move(doc);
    return true;
}

// An index past the end gives an empty path.
fs::path JsonSceneSource::ScenePath(std::size_t index) const {
    return index < scenes_.size() ? root_ / "scenes" / scenes_[index] : fs::path{};
}

std::unique_ptr<PreparedScene> JsonSceneSource::Prepare(int index, std::string& error) {
    // Indexes run from 0, so with 3 scenes listed, 3 is refused and the message gives the count.
    if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) {
        error = "scene " + std::to_string(index) +
                " does not exist: " + ContentDisplayPath(root_, root_ / "scenes" / "scenes.json") + " lists " +
                std::to_string(scenes_.size());
        return nullptr;
    }
    return PrepareFile(ScenePath(static_cast<std::size_t>(index)), error);
}

std::unique_ptr<PreparedScene> JsonSceneSource::PrepareFile(const fs::path& file, std::string& error) {
    // A relative path that exists as given wins; otherwise it is tried in scenes/, so a bare
    // "intro.scene.json" works. If neither exists, the parser gets the path as given.
    const bool belowScenes = file.is_relative() && !Content().Exists(file) && Content().Exists(root_ / "scenes" / file);
    const fs::path path = belowScenes ? root_ / "scenes" / file : file;
    SceneParser parser(root_);
    SceneModel model;
    if (!parser.ParseScene(path, model, error)) return nullptr;
    // The model is moved into the scene, so the local one is spent. The scene holds the library by
    // reference, so the library must outlive it.
    auto scene = std::make_unique<PreparedJsonScene>(std::move(model), assets_, levels_);
    if (!scene->Check(error)) return nullptr;
    return scene;
}

// Unlike PrepareFile, this takes the path as it stands, with no second try in another folder.
std::unique_ptr<PreparedScene> JsonSceneSource::PreparePrefab(const fs::path& file, std::string& error) {
    SceneParser parser(root_);
    SceneModel model;
    if (!parser.ParsePrefab(file, model, error)) return nullptr;
    auto scene = std::make_unique<PreparedJsonScene>(std::move(model), assets_, levels_);
    if (!scene->Check(error)) return nullptr;
    return scene;
}

// An empty `files` means the listed scenes plus the prefabs in prefabs/; a scene file missing from
// the list is then not checked. The asset file and scene list are read in either case. An empty
// result means no errors were found.
std::vector<std::string> ValidateContent(const fs::path& contentRoot, const std::vector<fs::path>& files) {
    std::vector<std::string> errors;
    std::string error;
    // Declared before `source`, so it is destroyed after it.
    AssetLibrary assets;
    assets.contentRoot = contentRoot;
    if (!assets.LoadFile(contentRoot / "assets.json", error))
        errors.push_back(error);
    else
    {
        // Both checks go through the loaded assets, so they are skipped when loading failed.
        CheckClipFiles(assets, ContentDisplayPath(contentRoot, contentRoot / "assets.json"), errors);
        CheckTextureFiles(assets, errors);
    }

    // A bad scene list still leaves the prefabs worth checking; per-level arrays then go unchecked.
    std::shared_ptr<JsonSceneSource> source(new JsonSceneSource(contentRoot, assets));
    if (!source->ReadSceneList(error)) errors.push_back(error);

    std::vector<fs::path> todo;
    if (files.empty()) {
        for (std::size_t i = 0; i < source->sceneCount(); ++i) todo.push_back(source->ScenePath(i));
        for (const fs::path& prefab : Content().List(contentRoot / "prefabs"))
            if (EndsWith(prefab.filename().string(), ".prefab.json")) todo.push_back(prefab);
    } else {
        for (const fs::path& f : files) {
            // The same rule as in PrepareFile, but from the content root:
            // "prefabs/tree.prefab.json" is found there if it does not exist as given.
            const bool belowRoot = f.is_relative() && !Content().Exists(f) && Content().Exists(contentRoot / f);
            todo.push_back(belowRoot ? contentRoot / f : f);
        }
    }

    std::set<fs::path> seen;
    for (const fs::path& f : todo) {
        std::error_code ec;
        // Comparing resolved paths means "a.scene.json" and "./a.scene.json" are checked once.
        // Should resolving fail, the path as given is the key.
        const fs::path key = fs::weakly_canonical(f, ec);
        if (!seen.insert(ec ? f : key).second) continue;
        const std::string name = f.filename().string();
        if (name == "assets.json" || name == "scenes.json") continue;  // read above
        if (EndsWith(name, ".scene.json")) {
            // `error` is reused from file to file; it is copied into the list right after a
            // failure, before the next file can overwrite it.
            if (!source->PrepareFile(f, error)) errors.push_back(error);
        } else if (EndsWith(name, ".prefab.json")) {
            if (!source->PreparePrefab(f, error)) errors.push_back(error);
        } else {
            errors.push_back(ContentDisplayPath(contentRoot, f) +
                             ": not a content file (*.scene.json, *.prefab.json, assets.json or scenes.json)");
        }
    }
    return errors;
}

}  // namespace cl
