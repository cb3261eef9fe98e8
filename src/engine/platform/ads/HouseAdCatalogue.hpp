#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace cl {

class Log;

// One of our own games as the local ad network offers it: what a card, a banner or a
// "video" shows in place of a stranger's ad.
struct HouseAd {
    std::string game;      // the game it offers, "Harbour Ferries"
    std::string headline;  // one line that sells it
    std::string picture;   // PNG below content/, drawn by tools/
};

// The catalogue file (content/ads/house_ads.json, `{"ads": [{"game", "headline", "picture"}]}`).
// A missing or bad file gives one log line naming the fault and no house ads; an entry
// that lacks a field spoils the whole file, so nothing half-reads.
std::vector<HouseAd> LoadHouseAds(const std::filesystem::path& path, Log& log);

}  // namespace cl
