#include "platform/Log.hpp"

namespace cl {

void Log::Write(Level level, std::string_view line) {
    // Let the oldest half go once twice the kept lines are held: a rare, cheap trim.
    if (lines_.size() >= 2 * kKept) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kKept));
        dropped_ += kKept;
    }
    lines_.emplace_back(line);
    if (echo_) {
        const char* prefix = level == Level::Error ? "error: " : level == Level::Warn ? "warning: " : "";
        std::fprintf(echo_, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
}

bool Log::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace cl
