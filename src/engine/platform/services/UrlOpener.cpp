#include "platform/services/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/Log.hpp"

extern char** environ;

namespace cl {

bool UrlOpener::Allowed(std::string_view url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    for (unsigned char ch : url)
        if (ch < 0x21 || ch == 0x7f) return false;
    return true;
}

bool UrlOpener::Open(std::string_view url, Log& log) {
    if (!Allowed(url)) {
        log.Warn("refused to open '" + std::string(url) + "': only http and https addresses are opened");
        return false;
    }
    opened_.emplace_back(url);
    log.Info("opening " + std::string(url));
    return Launch(std::string(url), log);
}

bool DesktopUrlOpener::Launch(const std::string& url, Log& log) {
    // The address is one argv entry: nothing in it can become a command or an option.
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log.Warn("cannot open " + url + ": xdg-open is not available");
        return false;
    }
    // xdg-open returns at once; reap it so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace cl
