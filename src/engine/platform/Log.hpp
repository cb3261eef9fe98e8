#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

// The game's log: every line is kept (scenarios search it) and, unless muted, echoed.
class Log {
public:
    enum class Level { Info, Warn, Error };

    void Info(std::string_view line) { Write(Level::Info, line); }
    void Warn(std::string_view line) { Write(Level::Warn, line); }
    void Error(std::string_view line) { Write(Level::Error, line); }
    void Write(Level level, std::string_view line);

    bool Contains(std::string_view text) const;
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // Where lines are echoed; nullptr mutes the echo (lines are still kept).
    void SetEcho(std::FILE* out) { echo_ = out; }

private:
    std::vector<std::string> lines_;
    std::FILE* echo_ = stderr;
};

}  // namespace cl
