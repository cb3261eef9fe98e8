#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/Object.hpp"

namespace cl {

// A game's static value by "Class.name", for scenarios, the developer overlay and the reset
// between runs: the game owns the variables, the engine layer only knows how to read, write,
// show and restore them.
struct StaticValue {
    // Keeps the value the variable holds now as its initial one: build the table before main.
    template <class T>
    StaticValue(std::string name, T* variable) : name(std::move(name)), value(variable), initial(*variable) {}

    std::string name;
    std::variant<int*, float*, bool*> value;
    double initial;  // exact for every alternative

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
    void Reset() const { Set(initial); }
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

// A game's static handle to a scene object ("Class.Instance"): reset to none with the values.
struct StaticHandle {
    template <class T>
    StaticHandle(std::string name, Ref<T>* handle) : name(std::move(name)), clear([handle] { *handle = nullptr; }) {}

    std::string name;
    std::function<void()> clear;
};

}  // namespace cl
