#pragma once
#include <string_view>
#include <vector>

#include "platform/StaticValue.hpp"

namespace coachline {

using cl::StaticValue;

// The game's static values by "Class.name", for scenarios and the developer overlay.
const std::vector<StaticValue>& Statics();
const StaticValue* FindStatic(std::string_view name);

}  // namespace coachline
