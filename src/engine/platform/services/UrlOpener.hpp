#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cl {

class Log;

// Opens web pages. Only http and https addresses are opened, and never through a shell.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False (with a log line) when the address is refused or cannot be opened.
    bool Open(std::string_view url, Log& log);
    // Whether an address may be opened: http:// or https://, a host, no control characters.
    static bool Allowed(std::string_view url);
    // What was opened in this run (headless runs only record).
    const std::vector<std::string>& opened() const { return opened_; }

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

// Hands the address to xdg-open as a single argument, without a shell.
class DesktopUrlOpener : public UrlOpener {
protected:
    bool Launch(const std::string& url, Log& log) override;
};

}  // namespace cl
