#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

class Log;

// Opens web pages. Only http and https addresses are opened, and never through a shell.
class UrlOpener {
public:
    // Longer addresses are refused: no page the game links to comes near it.
    static constexpr std::size_t kMaxLength = 2048;

    virtual ~UrlOpener() = default;
    // False (with a log line) when the address is refused or cannot be opened.
    bool Open(std::string_view url, Log& log);
    // Whether an address may be opened: http:// or https:// in any case, a host, no spaces
    // or control characters, at most kMaxLength characters.
    static bool Allowed(std::string_view url) { return Refusal(url).empty(); }
    // Why an address is refused; empty when it may be opened.
    static std::string Refusal(std::string_view url);
    // An address as a log line shows it: short, with control characters replaced.
    static std::string Shown(std::string_view url);
    // What was opened in this run (headless runs only record).
    const std::vector<std::string>& opened() const { return opened_; }
    // Collects the outcome of earlier opens; never waits. Called once a frame.
    virtual void Poll(Log&) {}

protected:
    virtual bool Launch(const std::string& url, Log& log) = 0;

private:
    std::vector<std::string> opened_;
};

// Records addresses; opens nothing.
class RecordingUrlOpener : public UrlOpener {
protected:
    bool Launch(const std::string&, Log&) override { return true; }
};

// Hands the address to xdg-open as a single argument, without a shell, and goes on at
// once; Poll() reaps the helper when it is done and logs a failure.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~DesktopUrlOpener() override;
    void Poll(Log& log) override;
    // Helpers started and not yet reaped.
    std::size_t running() const { return running_.size(); }

protected:
    bool Launch(const std::string& url, Log& log) override;

private:
    struct Helper {
        pid_t pid;
        std::string shown;
    };
    std::string program_;
    std::vector<Helper> running_;
};

}  // namespace cl
