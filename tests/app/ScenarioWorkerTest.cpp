// The per-file worker of `coachline scenario`: stopped by the watchdog, never outliving the
// runner however it ends, and never leaving its temporary folder behind.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/scenario/ScenarioFiles.hpp"

namespace coachline {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(COACHLINE_SOURCE_DIR) / "tests/app/fixtures/content";

class ScenarioWorker : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "coachline-worker-test-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern;
        fs::create_directories(dir_ / "tmp");
        // Hours of frames: far longer than any test waits.
        std::ofstream scn(stuck());
        scn << "start\n";
        for (int i = 0; i < 24; ++i) scn << "frames 216000\n";  // a day: the most a file may ask for
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path stuck() const { return dir_ / "stuck.scn"; }
    bool TempEmpty() const { return fs::is_empty(dir_ / "tmp"); }

    fs::path dir_;
};

TEST_F(ScenarioWorker, TheWatchdogStopsAStuckFileWithAFailLine) {
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    ScenarioOptions options;
    options.contentRoot = kFixture;
    options.quiet = true;
    options.timeoutSeconds = 0.5;
    std::FILE* out = std::tmpfile();
    const int status = RunScenarioFiles(options, {stuck()}, out);
    if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1); else unsetenv("TMPDIR");
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(text.starts_with("ok   1: start\n")) << text;
    EXPECT_TRUE(text.ends_with("FAIL 0: " + stuck().string() +
                               " -- script error / the run did not finish within 0.5 s (--timeout) and was stopped\n"
                               "0 passed, 0 failed\n"))
        << text;
    EXPECT_TRUE(TempEmpty()) << "the stopped file's folder is removed";
}

// Runs in a helper process that adopts orphans, so the worker is seen once its runner is gone.
// Exit status: 0 when the worker ended and took its folder; otherwise what went wrong.
int KillTheRunner(int signal, const fs::path& stuck, const fs::path& tmp) {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t runner = fork();
    if (runner == 0) {
        setenv("TMPDIR", tmp.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        execl(COACHLINE_EXE, "coachline", "--content", kFixture.c_str(), "--quiet", "scenario", stuck.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    while (fs::is_empty(tmp)) {
        if (Clock::now() > giveUp) return 3;  // the worker never made its folder
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // well into its frames
    kill(runner, signal);
    int status = 0;
    waitpid(runner, &status, 0);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != signal) return 4;  // the runner died of something else
    while (waitpid(-1, &status, WNOHANG) >= 0) {  // the orphaned worker is ours now
        if (Clock::now() > giveUp) return 5;      // it outlived the runner
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::is_empty(tmp) ? 0 : 6;  // 6: its folder is left
}

TEST_F(ScenarioWorker, TheWorkerEndsWithItsRunnerAndTakesItsFolder) {
    for (int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        std::fflush(nullptr);
        const pid_t helper = fork();
        if (helper == 0) _exit(KillTheRunner(signal, stuck(), dir_ / "tmp"));
        int status = 0;
        ASSERT_EQ(waitpid(helper, &status, 0), helper);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no folder made, 4: the runner did not die of the signal, "
                                             "5: the worker outlived it, 6: its folder was left";
    }
}

}  // namespace
}  // namespace coachline
