#pragma once
#include <string>
#include <variant>

namespace cl {

// A game's static value by "Class.name", for scenarios and the developer overlay: the
// game owns the variables, the engine layer only knows how to read, write and show them.
struct StaticValue {
    std::string name;
    std::variant<int*, float*, bool*> value;

    double Get() const {
        return std::visit([](auto* p) { return static_cast<double>(*p); }, value);
    }
    void Set(double v) const {
        std::visit(
            [v](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, bool>)
                    *p = v != 0.0;
                else
                    *p = static_cast<T>(v);
            },
            value);
    }
    std::string Text() const {
        return std::visit(
            [](auto* p) -> std::string {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, bool>)
                    return *p ? "true" : "false";
                else
                    return std::to_string(*p);
            },
            value);
    }
};

}  // namespace cl
