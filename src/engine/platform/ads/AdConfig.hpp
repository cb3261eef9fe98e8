#pragma once
#include <filesystem>
#include <string>

namespace cl {

class Engine;
class Log;

// The ad identifiers: configuration, read from content/config/ads.json.
struct AdConfig {
    struct Live {
        std::string bannerTL;
        std::string bannerTR;
        std::string bannerBL;
        std::string bannerBR;
        std::string interstitial;
        std::string rewardedGameId;
    };
    // One banner unit serves all four corners.
    struct Test {
        std::string banner;
        std::string interstitial;
        std::string rewardedGameId;
    };
    std::string appId;
    Live live;
    Test test;
};

// A missing or bad file gives one log line and an empty config; nothing half-read.
AdConfig LoadAdConfig(const std::filesystem::path& path, Log& log);

// The config of this engine's run, which the app provides at boot as a service (tests
// directly); an empty config where none was provided.
const AdConfig& AdConfigOf(const Engine& engine);

}  // namespace cl
