/*
 * Lets components be created, filled and driven by name. Registry::Register puts a TypeInfo in the
 * table, gives it a factory and passes it to T::Describe, which adds fields and methods through a
 * TypeBuilder. Field picks the FieldTraits specialisation for the member's C++ type and wraps it
 * in type-erased functions, so a loader needs just a FieldInfo, a Component and some JSON. Those
 * functions cast the component to T without a check, so a TypeInfo may be used only with
 * components of the type it describes. References to objects and assets are resolved by the
 * FieldContext passed along with each load.
 */
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"

namespace cl {

// Only declared here: the files that read scene JSON include <nlohmann/json.hpp> themselves,
// so a script that only describes its fields does not compile the whole library.
using Json = nlohmann::json;

// The one argument a UI binding, a timed call or a scenario `call` passes.
using Arg = std::variant<std::monostate, int, float, std::string>;

// Resolves the references in a scene file while its fields are filled.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // A string naming an object of the file being loaded (its id or a /path); null is none.
    virtual GameObject* ResolveObject(const Json& v, std::string& error) = 0;
    // As with ResolveObject, the field loaders judge failure by a non-empty error and not by the
    // null result, because null with no error is a valid "none". The asset returned must be of the
    // class that goes with kind, since the caller downcasts it unchecked.
    virtual Asset* ResolveAsset(std::string_view kind, const Json& v, std::string& error) = 0;
};

// Returned inside an optional, so an empty FieldResult means the value was loaded. Array loaders
// put their own index in front of the path of a failing element.
struct FieldError {
    std::string path;    // below the field: "" or "/3"
    std::string reason;  // "expected a number, found a string"
};
using FieldResult = std::optional<FieldError>;

enum class FieldKind { Int, Float, Bool, String, Enum, Color, Vec3, Object, Component, Asset, Array };

// One described field with its member type erased. The functions a type has no use for stay empty,
// and calling an empty std::function throws, so test number, setNumber, objects, assets and length
// before use.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    // Equal to kind when the field is not an array.
    FieldKind elementKind;  // for arrays
    bool perLevel = false;  // an array indexed by the chosen level: needs one element per level
    // Views into the EnumNames table or the array given to OneOf, so that text must outlive the
    // registry.
    std::vector<std::string_view> allowed;  // an enumerated field's (or element's) names
    std::function<FieldResult(Component&, const Json&, FieldContext&)> load;
    std::function<std::optional<double>(const Component&)> number;  // ints, floats, bools
    std::function<bool(Component&, double)> setNumber;
    // An empty reference is added as null instead of being skipped, so in an array field the
    // positions match the elements.
    std::function<void(const Component&, std::vector<GameObject*>&)> objects;  // referenced objects, in order
    std::function<void(const Component&, std::vector<Asset*>&)> assets;        // referenced assets, in order
    std::function<std::optional<std::size_t>(const Component&)> length;       // arrays only
};

// One operation that can be run by name. For a routine, call starts it on the component, while
// start only returns the coroutine and leaves running it to the caller; start is empty for plain
// methods.
struct MethodInfo {
    std::string name;
    enum class ArgKind { None, Int, Float, String } arg = ArgKind::None;
    bool routine = false;  // a step-wise routine, started by name
    std::function<void(Component&, const Arg&)> call;
    std::function<Coroutine(Component&)> start;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const FieldInfo* Field(std::string_view n) const;
    const MethodInfo* Method(std::string_view n) const;
};

// Maps a type name of the scene files to its factory, fields and operations.
class Registry {
public:
    static Registry& Get();
    // The reference stays valid for as long as the registry does: entries are never removed, and a
    // second Add under the same name reuses the entry.
    TypeInfo& Add(TypeInfo info);
    const TypeInfo* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

    template <class T>
    void Register();

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // Points at entries owned by types_, so both must be changed together.
    std::unordered_map<std::string, TypeInfo*> byName_;
};

// Calls an operation by name with its argument; false (and a log line) when it is unknown.
bool CallMethod(Component& c, std::string_view method, const Arg& arg = {});

// ---- how each field type is read from a scene file ----

std::string JsonTypeName(const Json& v);

// The names an enumerated field takes in content, in the order of the enum's values:
//   template <> struct EnumNames<FillMethod> { static constexpr std::array<std::string_view, 4> names{...}; };
template <class E>
struct EnumNames;

// Tells whether an enum has a names table. An enum without one gets no FieldTraits, so describing
// a field of that type fails to compile.
template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

// Reads a name that must be one of `allowed`; its position in `index`. An unknown one is
// refused with the names it could have been.
FieldResult LoadName(const Json& v, std::span<const std::string_view> allowed, std::size_t& index);
// An array's length, refusing anything else; and its element `i`.
FieldResult ArraySize(const Json& v, std::size_t& size);
// i must be below the size that ArraySize gave; the index is not checked. Together these two let
// the vector loader below work with Json merely declared.
const Json& ArrayElement(const Json& v, std::size_t i);
// "none, horizontal, vertical, radial"
std::string JoinNames(std::span<const std::string_view> names);

// The value is used directly as an index, so the enum must count up from 0 without gaps and have a
// name for each value.
template <class E>
constexpr std::string_view EnumName(E value) {
    return EnumNames<E>::names[static_cast<std::size_t>(value)];
}
// The reverse of EnumName: the position of the name becomes the value, so a match at index 2 gives
// the enumerator equal to 2. The comparison is exact, including case, and no match gives nullopt.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i)
        if (EnumNames<E>::names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// Left undefined on purpose of a compile error: a field whose type has no specialisation below
// cannot be described. A specialisation must have kind and Load; Number, SetNumber, Objects,
// Assets and Allowed are optional and are detected by the Has... templates.
template <class F, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static FieldResult Load(int& out, const Json& v, FieldContext&);
    static std::optional<double> Number(const int& v) { return v; }
    // The cast drops the fraction, so 2.9 stores 2.
    static bool SetNumber(int& v, double d) { v = static_cast<int>(d); return true; }
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static FieldResult Load(float& out, const Json& v, FieldContext&);
    static std::optional<double> Number(const float& v) { return v; }
    static bool SetNumber(float& v, double d) { v = static_cast<float>(d); return true; }
};
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static FieldResult Load(bool& out, const Json& v, FieldContext&);
    static std::optional<double> Number(const bool& v) { return v ? 1.0 : 0.0; }
    // Anything but zero counts as true, so 0.5 sets the flag.
    static bool SetNumber(bool& v, double d) { v = d != 0.0; return true; }
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static FieldResult Load(std::string& out, const Json& v, FieldContext&);
};
template <>
struct FieldTraits<Color32> {
    static constexpr FieldKind kind = FieldKind::Color;
    static FieldResult Load(Color32& out, const Json& v, FieldContext&);
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static FieldResult Load(Vec3& out, const Json& v, FieldContext&);
};
template <>
struct FieldTraits<Vec2> {
    // Vec2 and vec4 report the Vec3 kind as well, so the kind does not tell how many components a
    // field has; Load checks the exact count.
    static constexpr FieldKind kind = FieldKind::Vec3;
    static FieldResult Load(Vec2& out, const Json& v, FieldContext&);
};
template <>
struct FieldTraits<glm::vec4> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static FieldResult Load(glm::vec4& out, const Json& v, FieldContext&);
};
template <>
struct FieldTraits<Ref<GameObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
    static FieldResult Load(Ref<GameObject>& out, const Json& v, FieldContext& ctx) {
        std::string err;
        GameObject* o = ctx.ResolveObject(v, err);
        if (!err.empty()) return FieldError{"", err};
        out = o;
        return {};
    }
    static void Objects(const Ref<GameObject>& r, std::vector<GameObject*>& out) { out.push_back(r.get()); }
};
// Reads a component reference, which content writes as a reference to the object that carries it.
// The component is looked up during the load, so it must already be attached to that object;
// otherwise the load is refused as if it had none.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static FieldResult Load(Ref<C>& out, const Json& v, FieldContext& ctx) {
        std::string err;
        GameObject* o = ctx.ResolveObject(v, err);
        if (!err.empty()) return FieldError{"", err};
        // None is allowed and clears the reference, so it has to be handled before the object is
        // searched.
        if (!o) {
            out = nullptr;
            return {};
        }
        C* c = o->template GetComponent<C>();
        if (!c) return FieldError{"", "object '" + o->name + "' has no " + C::TypeName + " component"};
        out = c;
        return {};
    }
    static void Objects(const Ref<C>& r, std::vector<GameObject*>& out) {
        // Gives the object that holds the component, or null when the reference is empty or its
        // component has been destroyed.
        out.push_back(r ? &r->gameObject() : nullptr);
    }
};
template <class A>
struct FieldTraits<A*, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static FieldResult Load(A*& out, const Json& v, FieldContext& ctx) {
        std::string err;
        Asset* a = ctx.ResolveAsset(A::Kind, v, err);
        if (!err.empty()) return FieldError{"", err};
        // The downcast is unchecked and relies on ResolveAsset having honoured A::Kind.
        out = static_cast<A*>(a);
        return {};
    }
    static void Assets(A* const& a, std::vector<Asset*>& out) { out.push_back(a); }
};
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E> && HasEnumNames<E>::value>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::vector<std::string_view> Allowed() { return {EnumNames<E>::names.begin(), EnumNames<E>::names.end()}; }
    static FieldResult Load(E& out, const Json& v, FieldContext&) {
        std::size_t i = 0;
        if (auto e = LoadName(v, EnumNames<E>::names, i)) return e;
        out = static_cast<E>(i);
        return {};
    }
};
// Loads an array by running the element type's loader on each entry, so whatever a single field
// accepts works in an array too. Nested arrays work the same way.
template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static constexpr FieldKind elementKind = FieldTraits<E>::kind;
    static FieldResult Load(std::vector<E>& out, const Json& v, FieldContext& ctx) {
        std::size_t size = 0;
        if (auto e = ArraySize(v, size)) return e;
        // The elements are built aside and moved into out at the end, so a bad element leaves the
        // old array whole.
        std::vector<E> items(size);
        for (std::size_t i = 0; i < size; ++i)
            if (auto e = FieldTraits<E>::Load(items[i], ArrayElement(v, i), ctx))
                return FieldError{"/" + std::to_string(i) + e->path, e->reason};
        out = std::move(items);
        return {};
    }
};

// This and the three checks after it ask whether a FieldTraits has an optional function. If the
// expression does not compile for T, the second overload drops out and the false_type default is
// used, so a misspelt or wrongly typed function is silently treated as absent.
template <class T, class = void>
struct HasObjects : std::false_type {};
template <class T>
struct HasObjects<T, std::void_t<decltype(FieldTraits<T>::Objects(std::declval<const T&>(),
                                                                    std::declval<std::vector<GameObject*>&>()))>>
    : std::true_type {};
template <class T, class = void>
struct HasAllowed : std::false_type {};
template <class T>
struct HasAllowed<T, std::void_t<decltype(FieldTraits<T>::Allowed())>> : std::true_type {};
template <class T, class = void>
struct HasAssets : std::false_type {};
template <class T>
struct HasAssets<T, std::void_t<decltype(FieldTraits<T>::Assets(std::declval<const T&>(),
                                                                  std::declval<std::vector<Asset*>&>()))>>
    : std::true_type {};
template <class T, class = void>
struct HasNumber : std::false_type {};
template <class T>
struct HasNumber<T, std::void_t<decltype(FieldTraits<T>::Number(std::declval<const T&>()))>> : std::true_type {};

// Describes one script type: `static void Describe(TypeBuilder<Gameplay>& t)`.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Adds one field and returns the builder so calls can be chained. B is deduced apart from T
    // because a pointer to an inherited member has the base class in its type; the assertion makes
    // sure that class really is T or one of its bases.
    template <class F, class B>
    TypeBuilder& Field(const char* name, F B::*member, bool perLevel = false) {
        static_assert(std::is_base_of_v<B, T>);
        FieldInfo f;
        f.name = name;
        f.kind = FieldTraits<F>::kind;
        // A default for single values; the array branch below replaces it.
        f.elementKind = f.kind;
        f.perLevel = perLevel;
        f.load = [member](Component& c, const Json& v, FieldContext& ctx) {
            return FieldTraits<F>::Load(static_cast<T&>(c).*member, v, ctx);
        };
        // Each block fills its functions only when the traits offer them. if constexpr is needed
        // here, as an ordinary if would still compile the call to a missing function.
        if constexpr (HasNumber<F>::value) {
            f.number = [member](const Component& c) { return FieldTraits<F>::Number(static_cast<const T&>(c).*member); };
            f.setNumber = [member](Component& c, double d) { return FieldTraits<F>::SetNumber(static_cast<T&>(c).*member, d); };
        }
        if constexpr (HasObjects<F>::value) {
            f.objects = [member](const Component& c, std::vector<GameObject*>& out) {
                FieldTraits<F>::Objects(static_cast<const T&>(c).*member, out);
            };
        }
        if constexpr (HasAllowed<F>::value) f.allowed = FieldTraits<F>::Allowed();
        if constexpr (HasAssets<F>::value) {
            f.assets = [member](const Component& c, std::vector<Asset*>& out) {
                FieldTraits<F>::Assets(static_cast<const T&>(c).*member, out);
            };
        }
        // The traits of a vector have none of the optional functions, so the blocks above added
        // nothing for it. Names, objects and assets come from the element type instead, and the
        // lists are gathered element by element: references to A, none and C give A, null, C.
        if constexpr (FieldTraits<F>::kind == FieldKind::Array) {
            using E = typename F::value_type;
            f.elementKind = FieldTraits<E>::kind;
            if constexpr (HasAllowed<E>::value) f.allowed = FieldTraits<E>::Allowed();
            f.length = [member](const Component& c) -> std::optional<std::size_t> {
                return (static_cast<const T&>(c).*member).size();
            };
            if constexpr (HasObjects<E>::value) {
                f.objects = [member](const Component& c, std::vector<GameObject*>& out) {
                    for (const auto& e : static_cast<const T&>(c).*member) FieldTraits<E>::Objects(e, out);
                };
            }
            if constexpr (HasAssets<E>::value) {
                f.assets = [member](const Component& c, std::vector<Asset*>& out) {
                    for (const auto& e : static_cast<const T&>(c).*member) FieldTraits<E>::Assets(e, out);
                };
            }
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A per-level array: the scene must give one element for every level the menu offers.
    template <class F, class B>
    TypeBuilder& PerLevel(const char* name, F B::*member) { return Field(name, member, true); }
    // A string that must be one of `names` (kept as the string, for lists that may grow).
    template <class B, std::size_t N>
    TypeBuilder& OneOf(const char* name, std::string B::*member, const std::array<std::string_view, N>& names) {
        // Registers an ordinary string field first, then turns that entry, now the last one, into
        // an enumerated one with a stricter loader.
        Field(name, member);
        FieldInfo& f = info_.fields.back();
        f.kind = f.elementKind = FieldKind::Enum;
        f.allowed.assign(names.begin(), names.end());
        // names is captured by reference and read at each later load, so the array must have
        // static lifetime; a local array in Describe would be gone by then.
        f.load = [member, &names](Component& c, const Json& v, FieldContext&) -> FieldResult {
            std::size_t i = 0;
            if (auto e = LoadName(v, names, i)) return e;
            static_cast<T&>(c).*member = std::string(names[i]);
            return {};
        };
        return *this;
    }

    // The overload is chosen by the method's parameter, which also decides how the Arg is
    // converted before the call. A method that takes nothing ignores its argument. Inherited
    // methods are accepted, since a pointer to a base member converts to one of T.
    TypeBuilder& Method(const char* name, void (T::*m)()) {
        return Add(name, MethodInfo::ArgKind::None, [m](Component& c, const Arg&) { (static_cast<T&>(c).*m)(); });
    }
    TypeBuilder& Method(const char* name, void (T::*m)(int)) {
        return Add(name, MethodInfo::ArgKind::Int, [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(AsInt(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*m)(float)) {
        return Add(name, MethodInfo::ArgKind::Float, [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(AsFloat(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*m)(std::string)) {
        return Add(name, MethodInfo::ArgKind::String, [m](Component& c, const Arg& a) { (static_cast<T&>(c).*m)(AsString(a)); });
    }
    // A step-wise routine that may be started by name.
    TypeBuilder& Routine(const char* name, Coroutine (T::*m)()) {
        // Built by hand instead of through Add, because a routine also needs its flag and start.
        // Its arg stays None, and call ignores what it is given.
        MethodInfo mi;
        mi.name = name;
        mi.routine = true;
        mi.start = [m](Component& c) { return (static_cast<T&>(c).*m)(); };
        mi.call = [m](Component& c, const Arg&) { c.StartCoroutine((static_cast<T&>(c).*m)()); };
        info_.methods.push_back(std::move(mi));
        return *this;
    }

    // Defined after the class because the ArgTo... functions they forward to are declared there.
    static int AsInt(const Arg& a);
    static float AsFloat(const Arg& a);
    static std::string AsString(const Arg& a);

private:
    // Appends without looking for duplicates; TypeInfo::Method returns the first match, so a
    // second entry with the same name is not reached by look-up.
    TypeBuilder& Add(const char* name, MethodInfo::ArgKind k, std::function<void(Component&, const Arg&)> fn) {
        MethodInfo mi;
        mi.name = name;
        mi.arg = k;
        mi.call = std::move(fn);
        info_.methods.push_back(std::move(mi));
        return *this;
    }
    TypeInfo& info_;
};

int ArgToInt(const Arg& a);
float ArgToFloat(const Arg& a);
std::string ArgToString(const Arg& a);
template <class T>
int TypeBuilder<T>::AsInt(const Arg& a) { return ArgToInt(a); }
template <class T>
float TypeBuilder<T>::AsFloat(const Arg& a) { return ArgToFloat(a); }
template <class T>
std::string TypeBuilder<T>::AsString(const Arg& a) { return ArgToString(a); }

// Requires T to have TypeName, a static Describe and a default constructor. Registering T again
// starts from an entry whose fields and methods were just emptied by Add, so nothing is described
// twice.
template <class T>
void Registry::Register() {
    TypeInfo info;
    info.name = T::TypeName;
    TypeInfo& added = Add(std::move(info));
    // Set after Add because the factory captures the stored entry, not the local info that was
    // moved from. It may keep the reference since entries do not move.
    added.create = [&added] {
        auto c = std::make_unique<T>();
        // The type is what CallMethod uses to find operations, so it is set before the component
        // is handed out.
        c->SetType(&added);
        c->SetHooks(Component::HooksOf<T>());
        return std::unique_ptr<Component>(std::move(c));
    };
    TypeBuilder<T> b(added);
    T::Describe(b);
}

}  // namespace cl
