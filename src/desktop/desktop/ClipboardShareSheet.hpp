#pragma once
#include <cstdint>
#include <string>

#include "platform/services/ShareSheet.hpp"

namespace coachline {

// The desktop's share sheet: the text goes on the clipboard, and a note on screen says so.
class ClipboardShareSheet : public cl::ShareSheet {
public:
    static constexpr std::uint32_t kNoteMilliseconds = 3500;

    void Share(const std::string& text, const std::string& chooserTitle) override;
    // The note to show now (empty when there is none), for `nowMs` of SDL_GetTicks.
    std::string Note(std::uint32_t nowMs) const;

private:
    std::string note_;
    std::uint32_t sharedAt_ = 0;
};

}  // namespace coachline
