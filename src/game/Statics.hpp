#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace coachline {

// The game's static values by "Class.name", for scenarios and the developer overlay.
struct StaticValue {
    std::string name;
    std::variant<int*, float*, bool*> value;
    double Get() const;
    void Set(double v) const;
    std::string Text() const;
};

const std::vector<StaticValue>& Statics();
const StaticValue* FindStatic(std::string_view name);

}  // namespace coachline
