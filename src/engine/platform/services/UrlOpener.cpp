/*
 * Checks web addresses and passes accepted ones to a helper program without waiting for it. Open
 * drives the sequence: it polls earlier helpers, asks Refusal for a reason to stop, records the
 * address, then calls the subclass's Launch with the scheme in lower case. The desktop version
 * keeps each started helper in running_ until Poll finds it has ended. Log lines show addresses
 * through Shown, so raw control characters don't reach them.
 */
#include "platform/services/UrlOpener.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/Log.hpp"

// Passed to posix_spawnp so the helper gets the game's own environment.
extern char** environ;

namespace cl {

namespace {

constexpr std::size_t kShownLength = 80;

// The casts to unsigned char are needed because std::tolower is undefined for negative values
// other than EOF.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The scheme in lower case, as every browser and xdg-open expect it.
std::string Normalised(std::string_view url) {
    std::string out(url);
    const std::size_t colon = std::min(out.find(':'), out.size());
    for (std::size_t i = 0; i < colon; ++i)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

}  // namespace

std::string UrlOpener::Refusal(std::string_view url) {
    if (url.size() > kMaxLength)
        return "the address is " + std::to_string(url.size()) + " characters long, more than the " +
               std::to_string(kMaxLength) + " allowed";
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return "only http and https addresses are opened";
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, pass; as signed chars they
    // would be negative and count as below 0x21.
    for (unsigned char ch : url)
        if (ch < 0x21 || ch == 0x7f) return "the address holds a space or a control character";
    if (rest.empty() || rest.front() == '/') return "the address names no host";
    return {};
}

std::string UrlOpener::Shown(std::string_view url) {
    // A 100-character address shows its first 80 characters, then "... (100 characters)".
    std::string out(url.substr(0, kShownLength));
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    if (url.size() > kShownLength) out += "... (" + std::to_string(url.size()) + " characters)";
    return out;
}

bool UrlOpener::Open(std::string_view url, Log& log) {
    Poll(log);
    if (const std::string why = Refusal(url); !why.empty()) {
        log.Warn("refused to open '" + Shown(url) + "': " + why);
        return false;
    }
    // Recorded before Launch and as given, so opened() also holds addresses whose launch failed.
    opened_.emplace_back(url);
    log.Info("opening " + Shown(url));
    return Launch(Normalised(url), log);
}

DesktopUrlOpener::~DesktopUrlOpener() {
    // Helpers still running are left to finish; once the game exits the system reaps them.
    for (const Helper& h : running_) waitpid(h.pid, nullptr, WNOHANG);
}

bool DesktopUrlOpener::Launch(const std::string& url, Log& log) {
    // The address is one argv entry: nothing in it can become a command or an option.
    std::string prog = program_;
    std::string address = url;
    char* argv[] = {prog.data(), address.data(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    // A blocked signal mask and ignored signals survive exec, so the helper is given an empty mask
    // and the default SIGPIPE action instead of the game's settings.
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // The error number is the return value, not errno, which is why strerror takes rc.
    const int rc = posix_spawnp(&pid, prog.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        log.Warn("cannot open " + Shown(url) + ": " + program_ + " cannot be started (" + std::strerror(rc) + ")");
        return false;
    }
    running_.push_back({pid, Shown(url)});
    return true;
}

void DesktopUrlOpener::Poll(Log& log) {
    std::erase_if(running_, [&](const Helper& h) {
        int status = 0;
        const pid_t done = waitpid(h.pid, &status, WNOHANG);
        // Zero means the helper is still running, so it stays listed. On -1 status was never
        // filled in, so the entry is dropped without a log line.
        if (done == 0) return false;
        if (done == h.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            log.Warn("could not open " + h.shown + ": " + program_ +
                     (WIFEXITED(status) ? " exited with status " + std::to_string(WEXITSTATUS(status))
                                        : std::string(" was stopped by a signal")));
        return true;  // reaped, or not ours to wait for any more
    });
}

}  // namespace cl
