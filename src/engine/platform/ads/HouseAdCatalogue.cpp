/*
 * Loads the games that house ads offer from a JSON file. LoadHouseAds reads and parses the text,
 * and Read checks each entry against kFields. One bad entry empties the whole list, and a failed
 * read, parse or check is logged as one warning.
 */
#include "platform/ads/HouseAdCatalogue.hpp"

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/content/ContentReader.hpp"

namespace cl {

namespace {

using Json = nlohmann::json;

struct Field {
    const char* key;
    std::string HouseAd::*member;
};
constexpr Field kFields[] = {
    {"game", &HouseAd::game}, {"headline", &HouseAd::headline}, {"picture", &HouseAd::picture}};

// The entries of `doc`, or an empty list with `error` saying which one is wrong and why.
std::vector<HouseAd> Read(const Json& doc, std::string& error) {
    auto ads = doc.is_object() ? doc.find("ads") : doc.end();
    if (!doc.is_object() || ads == doc.end() || !ads->is_array()) {
        error = "/ads: expected a list of house ads";
        return {};
    }
    std::vector<HouseAd> out;
    for (std::size_t i = 0; i < ads->size(); ++i) {
        const Json& entry = (*ads)[i];
        HouseAd ad;
        for (const Field& f : kFields) {
            // find is called only on an object; for anything else end() stands in and the next
            // test rejects the entry.
            auto v = entry.is_object() ? entry.find(f.key) : entry.end();
            if (!entry.is_object() || v == entry.end() || !v->is_string() || v->get<std::string>().empty()) {
                // Positions count from 0: a second entry without a picture is reported at
                // "/ads/1/picture".
                error = "/ads/" + std::to_string(i) + "/" + f.key + ": expected a text that is not empty";
                return {};
            }
            ad.*f.member = v->get<std::string>();
        }
        out.push_back(std::move(ad));
    }
    return out;
}

}  // namespace

std::vector<HouseAd> LoadHouseAds(const std::filesystem::path& path, Log& log) {
    std::string text;
    if (!Content().Read(path, text)) {
        log.Warn("house ads: cannot read " + path.string() + ": the ads show no game");
        return {};
    }
    const Json doc = Json::parse(text, nullptr, false);
    std::string error = doc.is_discarded() ? "not JSON" : "";
    std::vector<HouseAd> ads = error.empty() ? Read(doc, error) : std::vector<HouseAd>{};
    // Read sets `error` by reference, so this test must follow it. An empty "ads" list is valid
    // and gives no warning.
    if (!error.empty()) log.Warn("house ads: " + path.string() + ": " + error + ": the ads show no game");
    return ads;
}

}  // namespace cl
