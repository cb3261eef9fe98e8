/*
 * Loads a UI control's binding from JSON and runs it when the control is used. Loading fills a
 * local binding, checking each part as it goes, and hands it out only when everything holds, so a
 * refused binding leaves the caller's value as it was. Invoke later searches the target's
 * components afresh at each press and passes the method name and the stored argument to
 * CallMethod.
 */
#include "platform/Engine.hpp"

#include <nlohmann/json.hpp>
#include "platform/ui/Ui.hpp"

namespace cl {

namespace {

// The integer test comes before the general number test, which is true for integers as well: 3
// stays an int, while 3.0 becomes a float. Booleans, arrays and objects are refused.
FieldResult LoadArg(Arg& out, const Json& v) {
    if (v.is_null())
        out = std::monostate{};
    else if (v.is_number_integer())
        out = v.get<int>();
    else if (v.is_number())
        out = v.get<float>();
    else if (v.is_string())
        out = v.get<std::string>();
    else
        return FieldError{"/arg", "expected an integer, a number or a string, found " + JsonTypeName(v)};
    return {};
}

// An absent optional key succeeds and leaves `out` untouched. A key that is present must hold a
// non-empty string even when it is optional.
FieldResult LoadName(std::string& out, const Json& v, const char* key, bool required) {
    auto it = v.find(key);
    if (it == v.end()) {
        if (required) return FieldError{"", std::string("missing \"") + key + "\""};
        return {};
    }
    // The type is tested first because get<std::string>() throws on any other JSON type.
    if (!it->is_string() || it->get<std::string>().empty())
        return FieldError{std::string("/") + key, "expected a name, found " + JsonTypeName(*it)};
    out = it->get<std::string>();
    return {};
}

}  // namespace

FieldResult FieldTraits<UiBinding>::Load(UiBinding& out, const Json& v, FieldContext& ctx) {
    if (!v.is_object()) return FieldError{"", "expected a binding {\"target\", \"method\"}, found " + JsonTypeName(v)};
    UiBinding b;
    if (auto e = LoadName(b.method, v, "method", true)) return e;
    if (auto e = LoadName(b.component, v, "component", false)) return e;
    // A named component is checked now; without one the target's components decide at the press.
    if (!b.component.empty()) {
        const TypeInfo* type = FindType(b.component);
        if (!type) return FieldError{"/component", "no component type '" + b.component + "'"};
        if (!type->Method(b.method)) return FieldError{"/method", b.component + " has no operation '" + b.method + "'"};
    }
    if (auto it = v.find("arg"); it != v.end())
        if (auto e = LoadArg(b.arg, *it)) return e;
    auto target = v.find("target");
    if (target == v.end()) return FieldError{"", "missing \"target\""};
    std::string err;
    // The resolver's own message takes precedence; a null object without one is still refused.
    GameObject* obj = ctx.ResolveObject(*target, err);
    if (!err.empty()) return FieldError{"/target", err};
    if (!obj) return FieldError{"/target", "a binding needs a target object"};
    b.target = obj;
    out = std::move(b);
    return {};
}

// The press does nothing but log when the target is gone (a warning) or has no matching component
// (an error).
void UiBinding::Invoke(Engine& engine) const {
    GameObject* obj = target.get();
    if (!obj || obj->destroyed()) {
        engine.log().Warn("UI binding to " + (component.empty() ? std::string() : component + ".") + method +
                          ": its target object is gone");
        return;
    }
    Component* c = nullptr;
    // The first live match in the object's component order wins, so if two components offer the
    // method and none is named, only the earlier one is called.
    for (const auto& owned : obj->components()) {
        if (owned->destroyed()) continue;
        const bool match =
            component.empty() ? owned->type() && owned->type()->Method(method) : owned->typeName() == component;
        if (match) {
            c = owned.get();
            break;
        }
    }
    if (!c) {
        engine.log().Error("UI binding to " + method + ": '" + obj->Path() + "' has " +
                           (component.empty() ? "no component with that operation" : "no " + component + " component"));
        return;
    }
    CallMethod(*c, method, arg);
}

}  // namespace cl
