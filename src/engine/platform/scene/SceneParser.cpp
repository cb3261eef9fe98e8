/*
 * Turns scene and prefab JSON into a flat SceneModel by recursive descent. ParseEntry sends an
 * entry to ParseObject, which appends an object and recurses into its children, or to
 * ParseInstance, which expands the named prefab in a scope of its own and then lays the instance's
 * properties, id and overrides over the result. The first fault stops the parse: false travels up
 * the calls and the public method hands the text to its caller. Loaded prefabs stay cached in the
 * parser, while model_ points at the caller's model, so one parser runs one parse at a time.
 */
#include "platform/scene/SceneParser.hpp"

#include <algorithm>
#include <set>

#include "platform/Registry.hpp"
#include "platform/content/ContentReader.hpp"
#include "platform/scene/ContentFile.hpp"

namespace cl {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// FieldTraits loaders ask for a FieldContext even for plain values. Strings, bools and vectors
// hold no references, so this one refuses both kinds of lookup.
class NoReferences : public FieldContext {
public:
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "not a reference";
        return nullptr;
    }
    Asset* ResolveAsset(std::string_view, const Json&, std::string& error) override {
        error = "not an asset";
        return nullptr;
    }
};

FieldResult ReadString(const Json& v, std::string& out) {
    NoReferences none;
    return FieldTraits<std::string>::Load(out, v, none);
}
// Object names and tags are looked up by path and compared every frame: a name is a word, not a text.
FieldResult ReadName(const Json& v, std::string& out) {
    // A value that is not a string skips the length check and is left to ReadString, which also
    // keeps get_ref from being asked for the wrong type.
    if (v.is_string() && v.get_ref<const std::string&>().size() > SceneParser::kMaxNameLength)
        return FieldError{"", "a name or tag can have at most " + std::to_string(SceneParser::kMaxNameLength) +
                                  " characters, found " + std::to_string(v.get_ref<const std::string&>().size())};
    return ReadString(v, out);
}
FieldResult ReadBool(const Json& v, bool& out) {
    NoReferences none;
    return FieldTraits<bool>::Load(out, v, none);
}
FieldResult ReadVec3(const Json& v, Vec3& out) {
    NoReferences none;
    return FieldTraits<Vec3>::Load(out, v, none);
}
FieldResult ReadLayer(const Json& v, int& out) {
    // The type test comes first because get on a string or object would throw. Reading as long
    // long before narrowing means 4294967296 is refused rather than wrapped to layer 0. A fraction
    // such as 3.0 is no integer and is refused too.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31)
        return FieldError{"",
                          "expected a layer 0 to 31, found " + (v.is_number_integer() ? v.dump() : JsonTypeName(v))};
    out = v.get<int>();
    return {};
}

// What an object entry and a prefab instance may set on the object they make.
using PropertyReader = FieldResult (*)(const Json&, ObjectSpec&);
// The table is both the dispatch for ParseProperties and the list of keys that ParseObject and
// ParseInstance accept, so a property added here becomes legal on plain objects and on prefab
// instances alike.
const std::map<std::string, PropertyReader, std::less<>>& Properties() {
    static const std::map<std::string, PropertyReader, std::less<>> table = {
        {"name", [](const Json& v, ObjectSpec& o) { return ReadName(v, o.name); }},
        {"tag", [](const Json& v, ObjectSpec& o) { return ReadName(v, o.tag); }},
        {"layer", [](const Json& v, ObjectSpec& o) { return ReadLayer(v, o.layer); }},
        {"active", [](const Json& v, ObjectSpec& o) { return ReadBool(v, o.active); }},
        {"position", [](const Json& v, ObjectSpec& o) { return ReadVec3(v, o.position); }},
        {"rotation", [](const Json& v, ObjectSpec& o) { return ReadVec3(v, o.rotation); }},
        {"scale", [](const Json& v, ObjectSpec& o) { return ReadVec3(v, o.scale); }},
        {"dontDestroyOnLoad", [](const Json& v, ObjectSpec& o) { return ReadBool(v, o.dontDestroyOnLoad); }},
    };
    return table;
}
const std::set<std::string, std::less<>> kObjectKeys = {"id", "components", "children"};
// An instance takes no "components" or "children": what the prefab holds is changed through
// "override" instead.
const std::set<std::string, std::less<>> kInstanceKeys = {"prefab", "id", "override"};

// The name becomes part of a file path, so separators and ".." are refused and the file stays
// directly under prefabs/. The cast matters: isalnum is undefined for a negative char, which bytes
// of UTF-8 text can be.
bool IsPrefabName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ' ';
    });
}

// The reverse of PrefabFile: "booth.prefab.json" gives "booth". A file called just ".prefab.json"
// keeps its full name, since the result would otherwise be empty.
std::string PrefabNameOf(const fs::path& file) {
    std::string n = file.filename().string();
    constexpr std::string_view suffix = ".prefab.json";
    if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
        n.resize(n.size() - suffix.size());
    return n;
}

}  // namespace

SceneParser::SceneParser(fs::path contentRoot) : root_(std::move(contentRoot)) {}

fs::path SceneParser::PrefabFile(const std::string& name) const { return root_ / "prefabs" / (name + ".prefab.json"); }

// Returns false so that callers can report and leave in one statement. The placed-at note is added
// only when the fault lies in another file than the one being loaded; there the pointer alone
// would not tell which placement led to it.
bool SceneParser::Fail(const ContentLocation& at, const SceneScope& scope, const std::string& reason) {
    error_ = at.Message(reason);
    if (at.file && model_->file && *at.file != *model_->file) error_ += scope.placedNote;
    return false;
}

// Objects, components, fields and inner scopes keep plain pointers to scopes. Each scope has its
// own heap allocation, so those pointers hold while the vector grows, for as long as the model
// keeps its scopes.
SceneScope& SceneParser::NewScope() {
    model_->scopes.push_back(std::make_unique<SceneScope>());
    return *model_->scopes.back();
}

// Expects an empty `out`, because the file's own scope must land in scopes[0]. After a failure
// `out` may hold the objects parsed so far and should not be built from.
bool SceneParser::ParseScene(const fs::path& file, SceneModel& out, std::string& error) {
    model_ = &out;
    out.file = std::make_shared<const std::string>(ContentDisplayPath(root_, file));
    SceneScope& scope = NewScope();
    const ContentLocation top{out.file, ""};
    Json doc;
    if (!ReadJsonFile(file, *out.file, doc, error)) return false;
    bool ok = true;
    if (!doc.is_object()) {
        ok = Fail(top, scope, "expected an object with \"objects\", found " + JsonTypeName(doc));
    } else if (auto bad = std::find_if(doc.items().begin(), doc.items().end(),
                                       [](const auto& kv) { return kv.key() != "objects"; });
               bad != doc.items().end()) {
        ok = Fail(top.At(bad.key()), scope, "unknown key '" + bad.key() + "'");
    } else if (!doc.contains("objects")) {
        ok = Fail(top, scope, "missing \"objects\"");
    } else if (const Json& objects = doc["objects"]; !objects.is_array()) {
        ok = Fail(top.At("objects"), scope, "expected an array of objects, found " + JsonTypeName(objects));
    } else {
        int index = -1;
        for (std::size_t i = 0; ok && i < objects.size(); ++i)
            ok = ParseEntry(objects[i], top.At("objects").At(i), scope, -1, true, index);
    }
    if (!ok) error = error_;
    return ok;
}

// Parses the prefab's root as a lone top-level entry, with the scope marked lenient for ids that
// only the placing scene knows. Like ParseScene, it expects an empty `out`.
bool SceneParser::ParsePrefab(const fs::path& file, SceneModel& out, std::string& error) {
    model_ = &out;
    const std::string name = PrefabNameOf(file);
    const PrefabDoc& doc = LoadPrefab(name, file);
    out.file = doc.file;
    SceneScope& scope = NewScope();
    scope.prefab = name;
    scope.lenient = true;
    if (!doc.error.empty()) {
        error = doc.error;
        return false;
    }
    // Seeding the chain with the prefab's own name lets ParseInstance catch a prefab that contains
    // itself, directly or through others.
    expanding_ = {name};
    int index = -1;
    const bool ok = ParseEntry(doc.root, ContentLocation{doc.file, "/root"}, scope, -1, true, index);
    if (ok) scope.rootName = model_->objects[index].name;
    expanding_.clear();
    if (!ok) error = error_;
    return ok;
}

// Reads a prefab once and keeps the outcome under its name, faults included; on later calls `file`
// is not looked at. The returned reference stays good while nested prefabs are loaded, because
// inserting into a std::map does not move its elements. The stored error carries no placement, so
// each instance can add its own.
const SceneParser::PrefabDoc& SceneParser::LoadPrefab(const std::string& name, const fs::path& file) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    PrefabDoc& doc = prefabs_[name];
    doc.file = std::make_shared<const std::string>(ContentDisplayPath(root_, file));
    const ContentLocation top{doc.file, ""};
    Json parsed;
    if (!ReadJsonFile(file, *doc.file, parsed, doc.error)) return doc;
    if (!parsed.is_object()) {
        doc.error = top.Message("expected an object with \"root\", found " + JsonTypeName(parsed));
    } else if (auto bad = std::find_if(parsed.items().begin(), parsed.items().end(),
                                       [](const auto& kv) { return kv.key() != "root"; });
               bad != parsed.items().end()) {
        doc.error = top.At(bad.key()).Message("unknown key '" + bad.key() + "'");
    } else if (!parsed.contains("root")) {
        doc.error = top.Message("missing \"root\"");
    } else {
        doc.root = std::move(parsed["root"]);
    }
    return doc;
}

bool SceneParser::ParseEntry(const Json& j, const ContentLocation& at, SceneScope& scope, int parent, bool scopeRoot,
                             int& index) {
    if (!j.is_object()) return Fail(at, scope, "expected an object, found " + JsonTypeName(j));
    // Bounds the recursion: with 100 entries open the next one is refused. An instance uses two
    // levels, one for itself and one for the prefab's root entry.
    if (nesting_ >= kMaxNesting)
        return Fail(at, scope, "objects and prefab instances nested deeper than " + std::to_string(kMaxNesting) +
                                   " levels");
    ++nesting_;
    const bool ok = j.contains("prefab") ? ParseInstance(j, at, scope, parent, scopeRoot, index)
                                         : ParseObject(j, at, scope, parent, scopeRoot, index);
    --nesting_;
    return ok;
}

// Sets only the properties that are present, so on an instance the prefab's other values survive.
// Keys outside the table are skipped here because the callers have already refused the unknown
// ones. A reader's result tests true when it holds an error, and its path is appended to narrow
// the location within the value.
bool SceneParser::ParseProperties(const Json& j, const ContentLocation& at, const SceneScope& scope, ObjectSpec& entry) {
    for (const auto& [key, value] : j.items()) {
        auto reader = Properties().find(key);
        if (reader == Properties().end()) continue;
        if (auto e = reader->second(value, entry))
            return Fail(ContentLocation{at.At(key).file, at.At(key).pointer + e->path}, scope, e->reason);
    }
    return true;
}

// A missing id is fine and leaves `id` as it was. Ids are unique per scope, not per scene: two
// instances "pick0" and "pick1" may both hold a "door", told apart by sceneId as "pick0/door" and
// "pick1/door".
bool SceneParser::ParseId(const Json& j, const ContentLocation& at, SceneScope& scope, int index, std::string& id) {
    auto it = j.find("id");
    if (it == j.end()) return true;
    const ContentLocation idAt = at.At("id");
    if (!it->is_string() || it->get<std::string>().empty())
        return Fail(idAt, scope, "expected a non-empty string, found " + JsonTypeName(*it));
    id = it->get<std::string>();
    // The slash separates the steps of a reference path such as "booth/door".
    if (id.find('/') != std::string::npos) return Fail(idAt, scope, "an id may not contain '/'");
    if (auto first = scope.idPointers.find(id); first != scope.idPointers.end())
        return Fail(idAt, scope, "duplicate id '" + id + "' (also at " + first->second + ")");
    scope.ids[id] = index;
    scope.idPointers[id] = at.pointer;
    model_->objects[index].sceneId = scope.idPrefix + id;
    return true;
}

bool SceneParser::ParseObject(const Json& j, const ContentLocation& at, SceneScope& scope, int parent, bool scopeRoot,
                              int& index) {
    for (const auto& [key, value] : j.items())
        if (!Properties().count(key) && !kObjectKeys.count(key))
            return Fail(at.At(key), scope, "unknown key '" + key + "'");
    if (!j.contains("name")) return Fail(at, scope, "missing \"name\"");
    // Checked before each append, across all expansions, since small files can multiply: five
    // levels of prefabs that each place ten of the next come to 100000 objects.
    if (model_->objects.size() >= kMaxObjects)
        return Fail(at, scope, "the scene expands to more than " + std::to_string(kMaxObjects) +
                                   " objects (prefab instances included)");
    // The object is appended before its children are parsed, which gives parents lower indices
    // than their children. It is reached by index from here on, because parsing children grows the
    // vector and may move its elements.
    index = static_cast<int>(model_->objects.size());
    model_->objects.emplace_back();
    model_->objects[index].parent = parent;
    model_->objects[index].scope = &scope;
    if (parent >= 0) model_->objects[parent].children.push_back(index);
    if (scopeRoot) scope.roots.push_back(index);
    if (!ParseProperties(j, at, scope, model_->objects[index])) return false;
    std::string id;
    if (!ParseId(j, at, scope, index, id)) return false;
    if (auto it = j.find("components"); it != j.end() && !ParseComponents(*it, at.At("components"), scope, index))
        return false;
    if (auto it = j.find("children"); it != j.end()) {
        const ContentLocation childrenAt = at.At("children");
        if (!it->is_array()) return Fail(childrenAt, scope, "expected an array of objects, found " + JsonTypeName(*it));
        // Children write their index to a separate variable; `index` must still name this object
        // when the caller gets it back.
        int child = -1;
        for (std::size_t i = 0; i < it->size(); ++i)
            if (!ParseEntry((*it)[i], childrenAt.At(i), scope, index, false, child)) return false;
    }
    return true;
}

bool SceneParser::ParseInstance(const Json& j, const ContentLocation& at, SceneScope& scope, int parent, bool scopeRoot,
                                int& index) {
    for (const auto& [key, value] : j.items())
        if (!Properties().count(key) && !kInstanceKeys.count(key))
            return Fail(at.At(key), scope, "unknown key '" + key + "' on a prefab instance");
    const Json& prefab = j["prefab"];
    const ContentLocation prefabAt = at.At("prefab");
    if (!prefab.is_string()) return Fail(prefabAt, scope, "expected a prefab name, found " + JsonTypeName(prefab));
    const std::string name = prefab.get<std::string>();
    if (!IsPrefabName(name)) return Fail(prefabAt, scope, "'" + name + "' is not a prefab name");
    // Only prefabs still open count, so the same prefab may be placed twice side by side. With "a"
    // and "b" open, meeting "a" again reports "a -> b -> a".
    if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
        std::string chain;
        for (const auto& p : expanding_) chain += p + " -> ";
        return Fail(prefabAt, scope, "prefab cycle " + chain + name);
    }
    const fs::path file = PrefabFile(name);
    // Loaded before the existence test because the message needs doc.file. The test still comes
    // ahead of doc.error, so a missing file is reported at the "prefab" key that names it.
    const PrefabDoc& doc = LoadPrefab(name, file);
    if (!Content().Exists(file)) return Fail(prefabAt, scope, "no prefab '" + name + "' (" + *doc.file + " is missing)");

    SceneScope& inner = NewScope();
    inner.prefab = name;
    inner.outer = &scope;
    std::string id;
    // The id is needed now, as the prefix for everything inside, but is checked by ParseId only
    // after expansion, when the root's index is known. An instance "door" within prefix "booth/"
    // gives "booth/door/"; one without an id passes the outer prefix on unchanged.
    if (auto it = j.find("id"); it != j.end() && it->is_string()) id = it->get<std::string>();
    inner.idPrefix = scope.idPrefix + (id.empty() ? "" : id + "/");
    // A nested instance inherits the outermost note, so a fault several prefabs deep still points
    // to the entry in the loaded file that started the expansion.
    inner.placedNote =
        scope.placedNote.empty() ? " (placed at " + *at.file + ": " + at.pointer + ")" : scope.placedNote;
    if (!doc.error.empty()) {
        error_ = doc.error + inner.placedNote;
        return false;
    }
    expanding_.push_back(name);
    // The prefab's root takes the instance's place directly under `parent`, with no wrapper
    // object. The name is popped before the result is tested, so a failure leaves the chain
    // balanced.
    const bool expanded = ParseEntry(doc.root, ContentLocation{doc.file, "/root"}, inner, parent, true, index);
    expanding_.pop_back();
    if (!expanded) return false;
    // Must be saved before the instance's properties are applied, as these may rename the root.
    inner.rootName = model_->objects[index].name;
    if (scopeRoot) scope.roots.push_back(index);

    // From here faults belong to the placing file, hence `at` and the outer scope. An id given
    // here replaces the root's sceneId from inside the prefab, yet the root keeps its inner scope
    // and its id there.
    if (!ParseProperties(j, at, scope, model_->objects[index])) return false;
    if (!ParseId(j, at, scope, index, id)) return false;
    if (!id.empty()) scope.instances[id] = &inner;
    if (auto it = j.find("override"); it != j.end()) return ApplyOverrides(*it, at.At("override"), scope, inner, index);
    return true;
}

// Checks type and field names, but copies field values unread, along with their location and
// scope, since the parsed JSON may be gone when the model is built. "type" and "enabled" are
// handled before the field lookup, so they are reserved words in a component.
bool SceneParser::ParseComponents(const Json& j, const ContentLocation& at, const SceneScope& scope, int index) {
    if (!j.is_array()) return Fail(at, scope, "expected an array of components, found " + JsonTypeName(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        const ContentLocation cAt = at.At(i);
        if (!c.is_object()) return Fail(cAt, scope, "expected a component object, found " + JsonTypeName(c));
        auto type = c.find("type");
        if (type == c.end()) return Fail(cAt, scope, "missing \"type\"");
        if (!type->is_string())
            return Fail(cAt.At("type"), scope, "expected a type name, found " + JsonTypeName(*type));
        ComponentSpec entry;
        entry.type = Registry::Get().Find(type->get<std::string>());
        if (!entry.type) return Fail(cAt.At("type"), scope, "unknown component type '" + type->get<std::string>() + "'");
        if (!entry.type->create) return Fail(cAt.At("type"), scope, entry.type->name + " cannot be placed in a scene");
        entry.where = cAt;
        entry.scope = &scope;
        for (const auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (auto e = ReadBool(value, entry.enabled)) return Fail(cAt.At(key), scope, e->reason);
                continue;
            }
            const FieldInfo* field = entry.type->Field(key);
            if (!field) return Fail(cAt.At(key), scope, entry.type->name + " has no field '" + key + "'");
            entry.fields.push_back(FieldSpec{field, value, cAt.At(key), &scope});
        }
        model_->objects[index].components.push_back(std::move(entry));
    }
    return true;
}

// Runs after the whole prefab is expanded, so overrides made by instances inside it are already in
// place and this outer one wins.
bool SceneParser::ApplyOverrides(const Json& j, const ContentLocation& at, const SceneScope& scope,
                                 const SceneScope& inner, int root) {
    if (!j.is_object())
        return Fail(at, scope, "expected an object of \"innerId:Type.field\" overrides, found " + JsonTypeName(j));
    for (const auto& [key, value] : j.items()) {
        const ContentLocation oAt = at.At(key);
        // "door:Mover.speed" splits at the first colon, then at the first dot after it, into
        // "door", "Mover" and "speed". A dot inside the id does no harm. ":Mover.speed" has an
        // empty id and means the instance's root.
        const auto colon = key.find(':');
        const auto dot = colon == std::string::npos ? std::string::npos : key.find('.', colon + 1);
        if (dot == std::string::npos || dot == colon + 1 || dot + 1 == key.size())
            return Fail(oAt, scope, "expected a key \"innerId:Type.field\"");
        const std::string innerId = key.substr(0, colon);
        const std::string typeName = key.substr(colon + 1, dot - colon - 1);
        const std::string fieldName = key.substr(dot + 1);
        std::string why;
        const int target = innerId.empty() ? root : model_->ResolveInside(inner, innerId, why);
        if (target < 0) return Fail(oAt, scope, why);
        const TypeInfo* type = Registry::Get().Find(typeName);
        if (!type) return Fail(oAt, scope, "unknown component type '" + typeName + "'");
        ObjectSpec& obj = model_->objects[target];
        // Takes the first component of exactly this type; a second one of the same type on the
        // object cannot be reached by an override.
        auto comp = std::find_if(obj.components.begin(), obj.components.end(), [&](auto& c) { return c.type == type; });
        if (comp == obj.components.end())
            return Fail(oAt, scope, "object '" + obj.name + "' has no " + typeName + " component");
        if (fieldName == "enabled") {
            if (auto e = ReadBool(value, comp->enabled)) return Fail(oAt, scope, e->reason);
            continue;
        }
        const FieldInfo* field = type->Field(fieldName);
        if (!field) return Fail(oAt, scope, typeName + " has no field '" + fieldName + "'");
        // The location is the override's, in the placing file, but references in the value resolve
        // in the prefab's scope. A field the prefab already sets is replaced rather than added
        // again, so it keeps one entry.
        FieldSpec entry{field, value, oAt, &inner};
        auto same = std::find_if(comp->fields.begin(), comp->fields.end(), [&](auto& f) { return f.info == field; });
        if (same != comp->fields.end())
            *same = std::move(entry);
        else
            comp->fields.push_back(std::move(entry));
    }
    return true;
}

}  // namespace cl
