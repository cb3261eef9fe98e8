// Scenario text: the parser reads any bytes into commands or bad lines, and never runs away.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/scenario/ScenarioParser.hpp"
#include "state/RegisterGame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (coachline::RegisterAllTypes(), true);
    (void)registered;
    const auto script =
        coachline::scenario::ScenarioParser::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& e : script.errors)
        if (e.reason.empty()) __builtin_trap();  // every bad line says why
    return 0;
}
