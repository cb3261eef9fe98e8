/*
 * Loads the ad identifiers from a JSON file and hands out the set that belongs to an engine.
 * LoadAdConfig reads and parses the text, then Read copies each string listed in kEntries into a
 * fresh config. The first failure is logged and drops whatever was already copied.
 */
#include "platform/ads/AdConfig.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/content/ContentReader.hpp"

namespace cl {

namespace {

using Json = nlohmann::json;

// One required string: its place in the JSON and the member that receives it. Each row sets
// exactly one of the three member pointers, and Slot relies on that.
struct Entry {
    const char* section;  // nullptr: the top level
    const char* key;
    std::string AdConfig::*top = nullptr;
    std::string AdConfig::Live::*live = nullptr;
    std::string AdConfig::Test::*test = nullptr;
};

// Every row must be present in the document, while keys that are not listed here are ignored.
const std::array<Entry, 10> kEntries{{
    {nullptr, "appId", &AdConfig::appId},
    {"live", "bannerTL", nullptr, &AdConfig::Live::bannerTL},
    {"live", "bannerTR", nullptr, &AdConfig::Live::bannerTR},
    {"live", "bannerBL", nullptr, &AdConfig::Live::bannerBL},
    {"live", "bannerBR", nullptr, &AdConfig::Live::bannerBR},
    {"live", "interstitial", nullptr, &AdConfig::Live::interstitial},
    {"live", "rewardedGameId", nullptr, &AdConfig::Live::rewardedGameId},
    {"test", "banner", nullptr, nullptr, &AdConfig::Test::banner},
    {"test", "interstitial", nullptr, nullptr, &AdConfig::Test::interstitial},
    {"test", "rewardedGameId", nullptr, nullptr, &AdConfig::Test::rewardedGameId},
}};

std::string& Slot(AdConfig& c, const Entry& e) {
    if (e.live) return c.live.*e.live;
    if (e.test) return c.test.*e.test;
    return c.*e.top;
}

// Empty when the document is good, else what is wrong and where.
std::string Read(const Json& doc, AdConfig& out) {
    if (!doc.is_object()) return "expected an object at the top";
    for (const Entry& e : kEntries) {
        const Json* holder = &doc;
        // Built up as the path for error texts, such as "/live/bannerTL", or "/appId" for the top
        // level.
        std::string where = "/";
        if (e.section) {
            where += std::string(e.section) + "/";
            auto s = doc.find(e.section);
            if (s == doc.end()) return "missing '" + std::string(e.section) + "'";
            if (!s->is_object()) return "'" + std::string(e.section) + "' is not an object";
            holder = &*s;
        }
        where += e.key;
        auto v = holder->find(e.key);
        if (v == holder->end()) return "missing " + where;
        if (!v->is_string()) return where + " is not a string";
        // `out` stays partly filled when a later row fails, so the caller must discard it on an
        // error.
        Slot(out, e) = v->get<std::string>();
    }
    return {};
}

}  // namespace

AdConfig LoadAdConfig(const std::filesystem::path& path, Log& log) {
    std::string text;
    if (!Content().Read(path, text)) {
        log.Warn("ads: cannot read " + path.string() + "; ad identifiers are empty");
        return {};
    }
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        log.Warn("ads: " + path.string() + " is not valid JSON; ad identifiers are empty");
        return {};
    }
    AdConfig config;
    if (std::string error = Read(doc, config); !error.empty()) {
        log.Warn("ads: " + path.string() + ": " + error + "; ad identifiers are empty");
        return {};
    }
    return config;
}

const AdConfig& AdConfigOf(const Engine& engine) {
    // Static, so the returned reference stays valid when the engine has no such service.
    static const AdConfig kNone;
    const AdConfig* config = engine.Service<AdConfig>();
    return config ? *config : kNone;
}

}  // namespace cl
