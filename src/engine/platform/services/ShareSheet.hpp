#pragma once
#include <string>
#include <vector>

namespace cl {

// The device's share sheet: offers a text to the player's other apps.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const std::string& text, const std::string& chooserTitle) = 0;
};

// Headless: records what it was given and shows nothing.
class RecordingShareSheet : public ShareSheet {
public:
    struct Shared {
        std::string text;
        std::string chooserTitle;
    };
    void Share(const std::string& text, const std::string& chooserTitle) override {
        shared_.push_back({text, chooserTitle});
    }
    const std::vector<Shared>& shared() const { return shared_; }

private:
    std::vector<Shared> shared_;
};

}  // namespace cl
