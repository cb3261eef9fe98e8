/*
 * Hands a text to the share sheet and opens the rating page, with both default addresses read from
 * config/links.json under the content root. Awake() settles the text to share, and the Android
 * click starts ShareText() to pass it on. RateUs() looks its address up at the moment of the
 * click.
 */
#include "menu/ShareAndRate.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"
#include "platform/scene/ContentFile.hpp"
#include "platform/services/ShareSheet.hpp"
#include "platform/services/UrlOpener.hpp"

namespace coachline {

namespace {
constexpr const char* kStorePage = "store";
constexpr const char* kRatingPage = "rating";
}  // namespace

// Reads and parses the file on every call, keeping nothing between calls. Each failure is logged
// here, so callers need only handle the empty result.
std::optional<std::string> ShareAndRate::ConfiguredLink(std::string_view key) {
    const std::filesystem::path& root = engine().assets().contentRoot;
    const std::filesystem::path file = root / "config" / "links.json";
    const std::string display = cl::ContentDisplayPath(root, file);
    nlohmann::json doc;
    std::string error;
    if (!cl::ReadJsonFile(file, display, doc, error)) {
        engine().log().Error("ShareAndRate: " + error);
        return std::nullopt;
    }
    // A root that is not an object is turned into end(), so the next test covers it together with
    // a missing key.
    auto it = doc.is_object() ? doc.find(key) : doc.end();
    if (it == doc.end() || !it->is_string()) {
        engine().log().Error("ShareAndRate: " + display + " gives no web address for \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    return it->get<std::string>();
}

void ShareAndRate::Awake() {
    // A text set in the scene wins over the configured page; if neither exists, body stays empty.
    if (body.empty()) body = ConfiguredLink(kStorePage).value_or("");
}

void ShareAndRate::OnAndroidTextSharingClick() { StartCoroutine("ShareText"); }

// There is no separate sharing on this build's other platform.
void ShareAndRate::OniOSTextSharingClick() {}

cl::Coroutine ShareAndRate::ShareText() {
    co_await cl::WaitForEndOfFrame{};
    auto* sheet = engine().Service<cl::ShareSheet>();
    if (!sheet) {
        engine().log().Warn("ShareAndRate: no share sheet; nothing is shared");
        co_return;
    }
    // The sheet carries one text: the body, which holds the page worth sharing.
    sheet->Share(body, kChooserTitle);
}

void ShareAndRate::RateUs() {
    auto url = ConfiguredLink(kRatingPage);
    if (!url) return;
    if (auto* opener = engine().Service<cl::UrlOpener>())
        opener->Open(*url, engine().log());
    else
        engine().log().Error("ShareAndRate: cannot open '" + *url + "': no URL opener");
}

void ShareAndRate::Describe(cl::TypeBuilder<ShareAndRate>& t) {
    t.Field("subject", &ShareAndRate::subject).Field("body", &ShareAndRate::body);
    // StartCoroutine finds ShareText by this string, so the two must be changed together.
    t.Method("OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick)
        .Method("OniOSTextSharingClick", &ShareAndRate::OniOSTextSharingClick)
        .Method("RateUs", &ShareAndRate::RateUs)
        .Routine("ShareText", &ShareAndRate::ShareText);
}

}  // namespace coachline
