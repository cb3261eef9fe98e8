#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace coachline::testing {

struct CommandResult {
    int status = -1;
    std::string output;  // standard output, and standard error unless the arguments redirect it
};

// Runs the built executable as CI and engineers do; `args` is shell text made by the test.
inline CommandResult RunCoachline(const std::string& args, bool withErrors = true) {
    CommandResult r;
    const std::string line = std::string("'") + COACHLINE_EXE + "' " + args + (withErrors ? " 2>&1" : "");
    std::FILE* p = popen(line.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace coachline::testing
