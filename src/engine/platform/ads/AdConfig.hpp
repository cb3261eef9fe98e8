#pragma once
#include <filesystem>
#include <string>

namespace cl {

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

// The config of this run: the app sets it at boot, tests directly.
void SetAdConfig(AdConfig config);
const AdConfig& CurrentAdConfig();

}  // namespace cl
