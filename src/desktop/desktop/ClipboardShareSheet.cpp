/*
 * Puts shared text on the SDL clipboard and keeps a timed message reporting success or failure.
 */
#include "desktop/ClipboardShareSheet.hpp"

#include <SDL.h>

namespace coachline {

void ClipboardShareSheet::Share(const std::string& text, const std::string& chooserTitle) {
    if (SDL_SetClipboardText(text.c_str()) == 0)
        note_ = chooserTitle + ": copied to the clipboard - paste it anywhere";
    else
        note_ = chooserTitle + ": the clipboard is not available (" + SDL_GetError() + ")";
    sharedAt_ = SDL_GetTicks();
}

std::string ClipboardShareSheet::Note(std::uint32_t nowMs) const {
    // Unsigned subtraction stays right when the millisecond counter wraps past its 32-bit limit.
    if (note_.empty() || nowMs - sharedAt_ > kNoteMilliseconds) return {};
    return note_;
}

}  // namespace coachline
