/*
 * Finds the object a textual reference means, and composes the file and pointer positions that
 * messages show. Resolve() begins in the scope of the file that wrote the reference and moves
 * outward through outer until something matches. A leading slash selects a walk by object names in
 * ResolvePath(); anything else is looked up by id. Once an instance id matches, ResolveInside()
 * follows the rest downward and never returns to an outer scope.
 */
#include "platform/scene/SceneModel.hpp"

#include "platform/scene/ContentFile.hpp"

namespace cl {

// Returns a new location and leaves this one unchanged, so one base can serve many children. From
// "/x", the key "a/b" gives "/x/a~1b".
ContentLocation ContentLocation::At(std::string_view key) const {
    return {file, pointer + "/" + JsonPointerToken(key)};
}

ContentLocation ContentLocation::At(std::size_t index) const { return {file, pointer + "/" + std::to_string(index)}; }

std::string ContentLocation::Message(std::string_view reason) const {
    std::string line = file ? *file : std::string("?");
    line += ": ";
    if (!pointer.empty()) line += pointer + ": ";
    line += reason;
    return line;
}

int SceneModel::Resolve(const SceneScope& scope, std::string_view ref, std::string& error) const {
    if (ref.empty()) {
        error = "an empty object reference";
        return -1;
    }
    // Becomes true when a visited scope is lenient. A miss then returns -1 with error untouched,
    // so a caller has to clear error beforehand to tell the two outcomes apart.
    bool lenient = false;
    if (ref.front() == '/') {
        for (const SceneScope* s = &scope; s; s = s->outer) {
            if (int i = ResolvePath(*s, ref.substr(1)); i >= 0) return i;
            lenient = lenient || s->lenient;
        }
        if (!lenient) error = "no object at path '" + std::string(ref) + "'";
        return -1;
    }
    const auto slash = ref.find('/');
    // Without a slash, find() gives npos and head is the whole reference.
    const std::string_view head = ref.substr(0, slash);
    for (const SceneScope* s = &scope; s; s = s->outer) {
        if (slash != std::string_view::npos) {
            if (auto inst = s->instances.find(head); inst != s->instances.end())
                return ResolveInside(*inst->second, ref.substr(slash + 1), error);
            // The nearest scope that knows the id decides, so a plain object here stops the search
            // even if an outer scope has an instance of that name.
            if (s->ids.count(head)) {
                error = "'" + std::string(head) + "' is not a prefab instance";
                return -1;
            }
        } else if (auto id = s->ids.find(head); id != s->ids.end()) {
            return id->second;
        }
        lenient = lenient || s->lenient;
    }
    if (!lenient) error = "no object with id '" + std::string(head) + "'";
    return -1;
}

// Strict, as it ignores lenient: a miss sets an error. For "booth/door" it finds the instance
// booth in this scope, then looks up door in the scope of booth.
int SceneModel::ResolveInside(const SceneScope& scope, std::string_view ref, std::string& error) const {
    const auto slash = ref.find('/');
    const std::string_view head = ref.substr(0, slash);
    const std::string where = " in prefab '" + scope.prefab + "'";
    if (slash == std::string_view::npos) {
        if (auto id = scope.ids.find(head); id != scope.ids.end()) return id->second;
        error = "no object with id '" + std::string(head) + "'" + where;
        return -1;
    }
    if (auto inst = scope.instances.find(head); inst != scope.instances.end())
        return ResolveInside(*inst->second, ref.substr(slash + 1), error);
    error = scope.ids.count(head) ? "'" + std::string(head) + "'" + where + " is not a prefab instance"
                                  : "no object with id '" + std::string(head) + "'" + where;
    return -1;
}

int SceneModel::ResolvePath(const SceneScope& scope, std::string_view path) const {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // Empty parts are skipped, so "a//b/" is read as a, b.
        if (slash != 0) names.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    if (names.empty()) return -1;
    // Roots may share a name, so a walk that fails under one goes on to the next. Below a root,
    // the first child with the right name is taken and its later namesakes are not tried.
    for (int root : scope.roots) {
        if ((scope.prefab.empty() ? objects[root].name : scope.rootName) != names.front()) continue;
        int cur = root;
        for (std::size_t n = 1; n < names.size() && cur >= 0; ++n) {
            int next = -1;
            for (int child : objects[cur].children)
                if (objects[child].name == names[n]) {
                    next = child;
                    break;
                }
            cur = next;
        }
        if (cur >= 0) return cur;
    }
    return -1;
}

}  // namespace cl
