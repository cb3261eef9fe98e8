#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Shares a short text through the system's share sheet and opens the game's rating page.
class ShareAndRate : public cl::Component {
public:
    static constexpr const char* TypeName = "ShareAndRate";
    static constexpr const char* kChooserTitle = "Share Via";

    std::string subject = "Subject text";  // the shared text's subject line
    // The game's store page unless the scene gives another text.
    std::string body;

    void Awake() override;
    void OnAndroidTextSharingClick();
    void OniOSTextSharingClick();
    void RateUs();
    cl::Coroutine ShareText();

    static void Describe(cl::TypeBuilder<ShareAndRate>& t);

private:
    // A web address from content/config/links.json; none (with a log line) when it is missing.
    std::optional<std::string> ConfiguredLink(std::string_view key);
};

}  // namespace coachline
