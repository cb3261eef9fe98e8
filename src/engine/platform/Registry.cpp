/*
 * Holds the process-wide table of component types, and the JSON and argument conversions that the
 * header's templates call. A type enters through Add and is found by name through Find or
 * FindType; CallMethod goes from a component's type to the method entry and runs it. The Load
 * functions check the JSON kind before converting, and return an empty result on success or a
 * FieldError whose path is relative to the value they were given. The argument conversions have no
 * error result and fall back to zero or empty text.
 */
#include "platform/Registry.hpp"

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"

namespace cl {

// Scans in the order the fields were described, so of two with the same name the first wins. The
// pointer reaches into the vector, and adding fields afterwards can invalidate it.
const FieldInfo* TypeInfo::Field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::Method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

Registry& Registry::Get() {
    // Built on the first call, so types can be registered during static initialisation in whatever
    // order that runs.
    static Registry r;
    return r;
}

// Registering a name again overwrites its TypeInfo in place, so pointers already handed out stay
// valid and see the new contents. A new one gets its own allocation, so its address survives
// growth of types_.
TypeInfo& Registry::Add(TypeInfo info) {
    if (auto it = byName_.find(info.name); it != byName_.end()) {
        *it->second = std::move(info);
        return *it->second;
    }
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types_.back().get();
    // info has been moved from by now, so the key comes from the stored copy.
    byName_[t->name] = t;
    return *t;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::string JoinNames(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

FieldResult LoadName(const Json& v, std::span<const std::string_view> allowed, std::size_t& index) {
    if (!v.is_string()) return FieldError{"", "expected one of " + JoinNames(allowed) + ", found " + JsonTypeName(v)};
    const std::string& name = v.get_ref<const std::string&>();
    for (std::size_t i = 0; i < allowed.size(); ++i)
        if (allowed[i] == name) {
            index = i;
            return {};
        }
    // Dumping the name as JSON adds the quotes, and the replace handler keeps invalid UTF-8 in it
    // from throwing while the message is built.
    return FieldError{"", "unknown value " + Json(name).dump(-1, ' ', false, Json::error_handler_t::replace) + " (allowed: " + JoinNames(allowed) + ")"};
}

const TypeInfo* FindType(std::string_view name) { return Registry::Get().Find(name); }

// A component with no type set is treated like an unknown name. True means the operation was found
// and run, not that it had an effect.
bool CallMethod(Component& c, std::string_view method, const Arg& arg) {
    const MethodInfo* m = c.type() ? c.type()->Method(method) : nullptr;
    if (!m) {
        c.engine().log().Error("no operation '" + std::string(method) + "' on " + std::string(c.typeName()));
        return false;
    }
    m->call(c, arg);
    return true;
}

// Text goes through stoi: "12px" gives 12 and "3.7" gives 3, while text without a leading number,
// or out of range, throws and becomes 0. A float is cut toward zero.
int ArgToInt(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* s = std::get_if<std::string>(&a)) {
        try {
            return std::stoi(*s);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

float ArgToFloat(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) {
        try {
            return std::stof(*s);
        } catch (...) {
            return 0.0f;
        }
    }
    return 0.0f;
}

std::string ArgToString(const Arg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
    return {};
}

std::string JsonTypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        // The JSON parser stores non-negative integers as unsigned and negative ones as signed;
        // messages name both the same way.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

FieldResult FieldTraits<int>::Load(int& out, const Json& v, FieldContext&) {
    // 3.0 is a float to the JSON library and is refused here, whereas a float field takes both 3
    // and 3.0.
    if (!v.is_number_integer()) return FieldError{"", "expected an integer, found " + JsonTypeName(v)};
    out = v.get<int>();
    return {};
}

FieldResult FieldTraits<float>::Load(float& out, const Json& v, FieldContext&) {
    if (!v.is_number()) return FieldError{"", "expected a number, found " + JsonTypeName(v)};
    out = v.get<float>();
    return {};
}

FieldResult FieldTraits<bool>::Load(bool& out, const Json& v, FieldContext&) {
    if (!v.is_boolean()) return FieldError{"", "expected true or false, found " + JsonTypeName(v)};
    out = v.get<bool>();
    return {};
}

FieldResult FieldTraits<std::string>::Load(std::string& out, const Json& v, FieldContext&) {
    if (!v.is_string()) return FieldError{"", "expected a string, found " + JsonTypeName(v)};
    out = v.get<std::string>();
    return {};
}

FieldResult ArraySize(const Json& v, std::size_t& size) {
    // size() also answers for other kinds (0 for null, the member count for an object), so the
    // kind is checked first.
    if (!v.is_array()) return FieldError{"", "expected an array, found " + JsonTypeName(v)};
    size = v.size();
    return {};
}

const Json& ArrayElement(const Json& v, std::size_t i) { return v[i]; }

FieldResult FieldTraits<Color32>::Load(Color32& out, const Json& v, FieldContext&) {
    // [r, g, b] or [r, g, b, a], each 0..255.
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return FieldError{"", "expected a colour [r, g, b, a], found " + JsonTypeName(v)};
    // Alpha keeps its 255 when only three channels are given: [10, 20, 30] loads as 10, 20, 30,
    // 255.
    int ch[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number_integer() || v[i].get<int>() < 0 || v[i].get<int>() > 255)
            return FieldError{"/" + std::to_string(i), "expected a channel 0 to 255"};
        ch[i] = v[i].get<int>();
    }
    // Reached only when each channel has passed, so a refused colour leaves out untouched.
    out = Color32{static_cast<std::uint8_t>(ch[0]), static_cast<std::uint8_t>(ch[1]), static_cast<std::uint8_t>(ch[2]),
                  static_cast<std::uint8_t>(ch[3])};
    return {};
}

namespace {
template <class V, int N>
FieldResult LoadVector(V& out, const Json& v, const char* shape) {
    if (!v.is_array() || v.size() != N) return FieldError{"", std::string("expected ") + shape + ", found " + JsonTypeName(v)};
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) return FieldError{"/" + std::to_string(i), "expected a number"};
        out[i] = v[i].get<float>();
    }
    return {};
}
}  // namespace

FieldResult FieldTraits<Vec2>::Load(Vec2& out, const Json& v, FieldContext&) { return LoadVector<Vec2, 2>(out, v, "[x, y]"); }
FieldResult FieldTraits<Vec3>::Load(Vec3& out, const Json& v, FieldContext&) { return LoadVector<Vec3, 3>(out, v, "[x, y, z]"); }
FieldResult FieldTraits<glm::vec4>::Load(glm::vec4& out, const Json& v, FieldContext&) {
    return LoadVector<glm::vec4, 4>(out, v, "[x, y, z, w]");
}

}  // namespace cl
