#include "app/scenario/ScenarioFiles.hpp"

#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "app/App.hpp"
#include "app/scenario/AppHost.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "platform/Log.hpp"
#include "platform/ui/ScreenLayout.hpp"

namespace coachline {

namespace fs = std::filesystem;
using scenario::FileResult;

namespace {

// Starts the child's closing line, which carries its tally rather than output.
constexpr char kTallyMark = '\x1e';
// A script is lines of text; anything this big is not one.
constexpr std::uintmax_t kMaxScenarioBytes = 16u << 20;

// The signal that asked the runner to stop (SIGINT, SIGTERM, SIGHUP), or 0.
volatile std::sig_atomic_t gStopSignal = 0;
// Does no more than store the number, as little else is allowed inside a signal handler; the poll
// loop and PassOnStop act on it.
void NoteStop(int signal) { gStopSignal = signal; }

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// While files run, a stop signal ends the running child and its folder before the runner
// goes; the handlers the process had are put back afterwards.
class StopSignals {
public:
    StopSignals() {
        // Cleared before the handlers go in, so a signal noted from here on is kept.
        gStopSignal = 0;
        struct sigaction note {};
        note.sa_handler = NoteStop;
        sigemptyset(&note.sa_mask);
        note.sa_flags = 0;  // no SA_RESTART: a blocked poll returns at once
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &note, &saved_[i]);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &saved_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Dies of the signal that asked for it, as the runner would have without its handler.
    void PassOnStop() {
        // Returns quietly when no stop was asked for. Otherwise the default action is set over the
        // restored handler, so the raise ends the process and its parent sees a death by that
        // signal.
        const int signal = gStopSignal;
        if (!signal) return;
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &saved_[i], nullptr);
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }

private:
    // Entry i belongs to kStopSignals[i]; both the destructor and PassOnStop rely on that order.
    struct sigaction saved_[std::size(kStopSignals)] {};
};

// Why FILE cannot be a scenario (a folder, a device, too big), or empty when it can be read.
std::string Unplayable(const fs::path& file) {
    // The error_code overloads report failure without throwing. status follows links, so a link to
    // a regular file is accepted.
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return "cannot read " + file.string();
    if (fs::is_directory(st)) return file.string() + " is a folder, not a scenario file";
    if (!fs::is_regular_file(st)) return file.string() + " is not a regular file";
    // If the size cannot be read, the file is let through rather than refused.
    const auto size = fs::file_size(file, ec);
    if (!ec && size > kMaxScenarioBytes)
        return file.string() + " is larger than " + std::to_string(kMaxScenarioBytes >> 20) + " MB";
    return {};
}

FileResult PlayFile(const ScenarioOptions& options, const fs::path& file, const fs::path& dataDir, std::FILE* out) {
    FileResult result;
    const std::string unplayable = Unplayable(file);
    std::ifstream in(file, std::ios::binary);
    if (!unplayable.empty() || !in) {
        scenario::PrintScriptError(out, 0, file.string(), unplayable.empty() ? "cannot read " + file.string() : unplayable);
        result.scriptError = true;
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Lines that name component types and fields are checked against the registry.
    RegisterAllTypes();
    const scenario::Script script = scenario::ScenarioParser::Parse(text.str());
    if (!script.errors.empty()) {
        for (const auto& e : script.errors) scenario::PrintScriptError(out, e.line, e.text, e.reason);
        result.scriptError = true;
        return result;
    }

    // Whatever ran in this process before the fork must not leak into the run.
    ResetStatics();

    AppOptions appOptions;
    appOptions.contentRoot = options.contentRoot;
    appOptions.dataDir = dataDir;
    appOptions.inMemoryStore = options.inMemoryStore;
    appOptions.seed = options.seed;
    appOptions.quiet = options.quiet;
    appOptions.safeArea = options.safeArea;
    appOptions.touchOnly = options.touchOnly;
    App app(appOptions);
    std::string error;
    const bool booted = app.Boot(error);
    if (booted) {
        app.engine().screen.width = options.screenWidth;
        app.engine().screen.height = options.screenHeight;
    }
    if (booted && options.window) {
        // The same frames as headless, shown in a window (screenshots need it).
        if (auto presenter = options.windows(app, error))
            app.SetPresenter(std::move(presenter));
        else
            error = "cannot open a window: " + error;
    }
    if (!error.empty()) {
        scenario::PrintScriptError(out, 0, "boot", "the game cannot boot: " + error);
        result.scriptError = true;
        return result;
    }
    scenario::AppHost host(app);
    return scenario::ScenarioRunner(host, out, file.parent_path()).Run(script);
}

// Describes a waitpid status for a child that sent no tally: a crash by signal 11 reads as "signal
// 11" with the system's name for it.
std::string Stopped(int status) {
    if (WIFSIGNALED(status))
        return "the run stopped on signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ")";
    if (WIFEXITED(status)) return "the run stopped with exit status " + std::to_string(WEXITSTATUS(status));
    return "the run stopped";
}

// In the worker: when the runner dies, however it died, the worker removes its temporary
// folder and ends. The parent-death signal is waited for by a thread of its own, since the
// game's thread may be anywhere.
void EndWithTheRunner(pid_t runner, const fs::path& temporaryDir) {
    sigset_t parentGone;
    sigemptyset(&parentGone);
    sigaddset(&parentGone, SIGUSR2);
    // Blocked before the waiting thread starts, as new threads inherit the mask. Unblocked,
    // SIGUSR2 would by default kill the worker before it could remove the folder.
    pthread_sigmask(SIG_BLOCK, &parentGone, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGUSR2);
    // Copies the path because the detached thread outlives this call. _exit skips exit handlers
    // and static destructors, which could clash with the game's thread still running.
    auto end = [temporaryDir] {
        std::error_code ignored;
        if (!temporaryDir.empty()) fs::remove_all(temporaryDir, ignored);
        _exit(1);
    };
    if (getppid() != runner) end();  // it died before the signal was asked for
    std::thread([parentGone, end] {
        int signal = 0;
        sigwait(&parentGone, &signal);
        end();
    }).detach();
}

FileResult CannotStart(const fs::path& file, std::FILE* out) {
    scenario::PrintScriptError(out, 0, file.string(), std::string("cannot start a run: ") + std::strerror(errno));
    FileResult result;
    result.scriptError = true;
    return result;
}

// The child's side: it plays the file into the pipe and ends with its tally.
[[noreturn]] void PlayInChild(const ScenarioOptions& options, const fs::path& file, const fs::path& dataDir,
                              const fs::path& temporaryDir, pid_t runner, const int fds[2]) {
    // The worker never outlives the runner, and a kill of its group takes what it started.
    setpgid(0, 0);
    for (int signal : kStopSignals) std::signal(signal, SIG_DFL);
    EndWithTheRunner(runner, temporaryDir);
    close(fds[0]);
    std::FILE* pipeOut = fdopen(fds[1], "w");
    const FileResult r = PlayFile(options, file, dataDir, pipeOut);
    std::fprintf(pipeOut, "%c%d %d %d\n", kTallyMark, r.passed, r.failed, r.scriptError ? 1 : 0);
    std::fflush(pipeOut);
    std::fflush(stderr);
    _exit(0);
}

// What the runner reads from a child: its lines, passed on as they come, and its tally.
struct ChildOutput {
    FileResult result;
    bool tallied = false;
    bool timedOut = false;
};

// Passes on the whole lines of `pending` and keeps the rest; the tally line is read, not shown.
void PassOnLines(std::string& pending, ChildOutput& got, std::FILE* out) {
    for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
        const std::string line = pending.substr(0, nl + 1);
        if (line[0] == kTallyMark) {
            int scriptError = 0;
            got.tallied =
                std::sscanf(line.c_str() + 1, "%d %d %d", &got.result.passed, &got.result.failed, &scriptError) == 3;
            got.result.scriptError = scriptError != 0;
            continue;
        }
        std::fputs(line.c_str(), out);
        std::fflush(out);
    }
}

// Reads the child's pipe until it closes, the watchdog's time is up or the runner is stopped.
ChildOutput ReadChild(int fd, double timeoutSeconds, std::FILE* out) {
    ChildOutput got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::string pending;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            got.timedOut = true;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (gStopSignal) break;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        PassOnLines(pending, got, out);
    }
    if (!pending.empty() && pending[0] != kTallyMark) std::fputs((pending + "\n").c_str(), out);
    return got;
}

// One file in a child process, so every file starts from fresh static values; its lines are
// passed on as they come, until it ends, the watchdog's time is up or the runner is stopped.
FileResult RunInChild(const ScenarioOptions& options, const fs::path& file, const fs::path& dataDir,
                      const fs::path& temporaryDir, std::FILE* out) {
    int fds[2];
    std::fflush(nullptr);
    if (pipe(fds) != 0) return CannotStart(file, out);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return CannotStart(file, out);
    }
    if (pid == 0) PlayInChild(options, file, dataDir, temporaryDir, parent, fds);
    setpgid(pid, pid);
    close(fds[1]);
    ChildOutput got = ReadChild(fds[0], options.timeoutSeconds, out);
    close(fds[0]);
    if (got.timedOut || gStopSignal) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (got.timedOut) {
        scenario::PrintScriptError(out, 0, file.string(),
                                   "the run did not finish within " + scenario::FormatNumber(options.timeoutSeconds) +
                                       " s (--timeout) and was stopped");
        got.result.scriptError = true;
        return got.result;
    }
    if (!got.tallied && !gStopSignal) {
        scenario::PrintScriptError(out, 0, file.string(), Stopped(status));
        got.result.scriptError = true;
    }
    return got.result;
}

}  // namespace

int RunScenarioFiles(const ScenarioOptions& options, const std::vector<fs::path>& files, std::FILE* out) {
    FileResult total;
    if (options.window && !options.windows) {
        scenario::PrintScriptError(out, 0, "--window",
                                   "this build has no desktop backend: run without --window");
        // The summary is printed even here, so output that is refused still ends in the usual
        // line.
        std::fprintf(out, "0 passed, 0 failed\n");
        std::fflush(out);
        return 2;
    }
    StopSignals stops;
    for (const fs::path& file : files) {
        if (files.size() > 1) {
            std::fprintf(out, "# %s\n", file.string().c_str());
            std::fflush(out);
        }
        // A copy for this file alone: falling back to the in-memory store must not carry over to
        // the next one.
        ScenarioOptions fileOptions = options;
        fs::path dataDir;
        bool temporary = false;
        if (options.dataDir) {
            // A folder given by the caller is shared by all files and is not removed.
            dataDir = *options.dataDir;
        } else if (!options.inMemoryStore) {
            std::error_code noTemp;
            const fs::path temp = fs::temp_directory_path(noTemp);
            std::string pattern = ((noTemp ? fs::path("/tmp") : temp) / "coachline-scenario-XXXXXX").string();
            // mkdtemp writes the chosen name over the X's, so `pattern` holds the real path
            // afterwards.
            temporary = mkdtemp(pattern.data()) != nullptr;
            // Never the player's own save: without a folder of its own the run keeps its store in memory.
            if (temporary)
                dataDir = pattern;
            else
                fileOptions.inMemoryStore = true;
        }
        // The worker is told of a folder to delete only when it is a temporary one; a caller's
        // folder is passed as an empty path.
        const FileResult r = RunInChild(fileOptions, file, dataDir, temporary ? dataDir : fs::path{}, out);
        if (temporary) {
            std::error_code ignored;
            fs::remove_all(dataDir, ignored);
        }
        // Comes after the removal because it does not return once a stop was noted: the remaining
        // files and the summary are skipped.
        stops.PassOnStop();
        total.passed += r.passed;
        total.failed += r.failed;
        total.scriptError = total.scriptError || r.scriptError;
    }
    std::fprintf(out, "%d passed, %d failed\n", total.passed, total.failed);
    std::fflush(out);
    // A script error outranks failed checks: one failed check and one unreadable file give 2, not
    // 1.
    if (total.scriptError) return 2;
    return total.failed > 0 ? 1 : 0;
}

namespace {

// "WxH", landscape (the game keeps landscape on every device), from 320x240 to 7680x4320.
bool ParseScreen(const std::string& v, int& width, int& height) {
    // "1280x720" splits at 4 into 1280 and 720. "720x1280" is refused as portrait, "1024x" for its
    // missing height, and `width` and `height` change only on success.
    const std::size_t x = v.find('x');
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    const char* mid = v.data() + x;
    const char* end = v.data() + v.size();
    const auto a = std::from_chars(v.data(), mid, w);
    const auto b = std::from_chars(mid + 1, end, h);
    if (a.ec != std::errc{} || a.ptr != mid || b.ec != std::errc{} || b.ptr != end) return false;
    if (w < 320 || h < 240 || w > 7680 || h > 4320 || w < h) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

int RunScenarioCommand(const std::vector<std::string>& args, const fs::path& contentRoot, std::FILE* out,
                       std::FILE* err, PresenterFactory windows) {
    static constexpr const char* kUsage =
        "usage: coachline scenario [--window] [--screen WxH] [--safe-area L,T,R,B] [--touch-only] [--data-dir DIR] [--seed N] [--timeout S] [--quiet] "
        "FILE...\n";
    ScenarioOptions options;
    options.contentRoot = contentRoot;
    options.windows = std::move(windows);
    std::vector<fs::path> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--window") {
            options.window = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--screen") {
            if (!hasValue || !ParseScreen(args[i + 1], options.screenWidth, options.screenHeight)) {
                std::fprintf(err, "coachline scenario: --screen needs a landscape size such as 1024x768\n%s", kUsage);
                return 2;
            }
            ++i;
        } else if (a == "--touch-only") {
            options.touchOnly = true;
        } else if (a == "--safe-area") {
            if (!hasValue || !cl::ParseSafeArea(args[i + 1], options.safeArea)) {
                std::fprintf(err, "coachline scenario: --safe-area needs four pixel insets such as 44,0,44,21\n%s",
                             kUsage);
                return 2;
            }
            ++i;
        } else if (a == "--data-dir") {
            if (!hasValue) {
                std::fprintf(err, "coachline scenario: --data-dir needs a folder\n%s", kUsage);
                return 2;
            }
            options.dataDir = fs::path(args[++i]);
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            const std::string& v = hasValue ? args[i + 1] : a;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (!hasValue || ec != std::errc{} || end != v.data() + v.size()) {
                std::fprintf(err, "coachline scenario: --seed needs a whole number\n%s", kUsage);
                return 2;
            }
            options.seed = seed;
            ++i;
        } else if (a == "--timeout") {
            double seconds = 0;
            const std::string& v = hasValue ? args[i + 1] : a;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            if (!hasValue || ec != std::errc{} || end != v.data() + v.size() || !(seconds > 0) ||
                seconds > kMaxTimeoutSeconds) {
                std::fprintf(err, "coachline scenario: --timeout needs seconds, more than 0 and at most %d\n%s",
                             static_cast<int>(kMaxTimeoutSeconds), kUsage);
                return 2;
            }
            options.timeoutSeconds = seconds;
            ++i;
        } else if (a.size() > 1 && a.starts_with("-")) {
            std::fprintf(err, "coachline scenario: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        } else {
            files.emplace_back(a);
        }
    }
    if (files.empty()) {
        std::fprintf(err, "coachline scenario: no scenario file given\n%s", kUsage);
        return 2;
    }
    return RunScenarioFiles(options, files, out);
}

}  // namespace coachline
