/*
 * Turns JSON values into object and asset pointers while fields load. JSON null gives a null
 * pointer without an error, so callers must look at the error text to tell "none" from a failure.
 */
#include "platform/scene/SceneFieldContext.hpp"

namespace cl {

GameObject* SceneFieldContext::ResolveObject(const Json& v, std::string& error) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) {
        error = "expected an object reference (an id or a /path), found " + JsonTypeName(v);
        return nullptr;
    }
    if (!scope_) {
        error = "no object can be named here";
        return nullptr;
    }
    const int index = model_.Resolve(*scope_, v.get<std::string>(), error);
    // The model's index fits objects_ directly, since both share one order.
    return index < 0 ? nullptr : objects_[index];
}

Asset* SceneFieldContext::ResolveAsset(std::string_view kind, const Json& v, std::string& error) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) {
        error = "expected the name of a " + std::string(kind) + ", found " + JsonTypeName(v);
        return nullptr;
    }
    Asset* a = assets_.Find(kind, v.get<std::string>());
    if (!a) error = "no " + std::string(kind) + " named '" + v.get<std::string>() + "'";
    return a;
}

}  // namespace cl
