/*
 * Turns a comma list of names into cleared flags by looking each one up in a table of member
 * pointers. Parsing works on a local value that starts with every flag set, and the caller's copy
 * is replaced only once the whole list is accepted.
 */
#include "desktop/RenderPasses.hpp"

#include <array>
#include <utility>

namespace coachline {

namespace {

constexpr std::array<std::pair<std::string_view, bool RenderPasses::*>, 6> kPasses{{
    {"shadows", &RenderPasses::shadows},
    {"surfaces", &RenderPasses::surfaces},
    {"sky", &RenderPasses::sky},
    {"insets", &RenderPasses::insets},
    {"scene", &RenderPasses::scene},
    {"ui", &RenderPasses::ui},
}};

}  // namespace

bool RenderPasses::Parse(std::string_view list, RenderPasses& out, std::string& error) {
    RenderPasses passes;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        // Without a comma the name took all that was left, and the emptied list ends the loop.
        // "sky,,ui" yields an empty name, which is skipped.
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (name.empty()) continue;
        bool known = false;
        for (const auto& [passName, flag] : kPasses)
            if (passName == name) {
                passes.*flag = false;
                known = true;
            }
        if (!known) {
            error = "unknown pass '" + std::string(name) + "' (shadows, surfaces, sky, insets, scene, ui)";
            return false;
        }
    }
    out = passes;
    return true;
}

}  // namespace coachline
