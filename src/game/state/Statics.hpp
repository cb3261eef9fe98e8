#pragma once
#include <string_view>
#include <vector>

#include "platform/StaticValue.hpp"

namespace coachline {

using cl::StaticHandle;
using cl::StaticValue;

// Every static value of the game, one entry each, by "Class.name": the scenario runner and
// the developer overlay find it here and ResetStatics() restores the value it starts with.
const std::vector<StaticValue>& Statics();
const StaticValue* FindStatic(std::string_view name);

// Every static handle of the game ("Class.Instance"), one entry each: ResetStatics() clears it.
const std::vector<StaticHandle>& StaticHandles();

// Back to the initial values of every static value and handle (tests and scenario runs).
void ResetStatics();

}  // namespace coachline
