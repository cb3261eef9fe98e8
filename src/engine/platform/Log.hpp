#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

// The game's log: every line is echoed unless muted, and the latest lines are kept (scenarios
// search them): at least kKept, so a long session's log costs bounded memory.
class Log {
public:
    static constexpr std::size_t kKept = 4000;

    enum class Level { Info, Warn, Error };

    void Info(std::string_view line) { Write(Level::Info, line); }
    void Warn(std::string_view line) { Write(Level::Warn, line); }
    void Error(std::string_view line) { Write(Level::Error, line); }
    void Write(Level level, std::string_view line);

    bool Contains(std::string_view text) const;
    // The kept lines, oldest first.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Lines written since the log began or was cleared, kept or not: where a tail goes on from.
    std::size_t Written() const { return dropped_ + lines_.size(); }
    void Clear() {
        lines_.clear();
        dropped_ = 0;
    }

    // Where lines are echoed; nullptr mutes the echo (lines are still kept).
    void SetEcho(std::FILE* out) { echo_ = out; }

private:
    std::vector<std::string> lines_;
    std::size_t dropped_ = 0;  // the oldest lines let go
    std::FILE* echo_ = stderr;
};

}  // namespace cl
