/*
 * Checks which addresses may be opened, what is logged when one may not, and how a helper process
 * is started and reaped. The first two tests need no process: they call the static checks and a
 * recording opener. The desktop tests run a shell script in a temporary directory as the helper,
 * and the two sides talk through files there: the script leaves its arguments in one and waits for
 * another before it exits. A test therefore has to open, look at the running helper, create the go
 * file and then poll until it is gone.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Log.hpp"
#include "platform/services/UrlOpener.hpp"

namespace cl {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpenerTest, RefusesWhatIsNotAPlainWebAddressAndSaysWhy) {
    struct Case {
        std::string url;
        const char* refusal;  // "" when it is opened
    };
    const Case cases[] = {
        {"https://example.com/privacy", ""},
        {"HTTP://example.com", ""},
        {"HtTpS://Example.com/Rate?id=7", ""},
        {"https://" + std::string(UrlOpener::kMaxLength - 8, 'a'), ""},
        {"ftp://example.com", "only http and https addresses are opened"},
        {"javascript:alert(1)", "only http and https addresses are opened"},
        {"httpx://example.com", "only http and https addresses are opened"},
        {"https://", "the address names no host"},
        {"https:///etc/passwd", "the address names no host"},
        {"https://example.com/a b", "a space or a control character"},
        {"https://example.com/\nforged log line", "a space or a control character"},
        {"https://" + std::string(UrlOpener::kMaxLength - 7, 'a'),
         "the address is 2049 characters long, more than the 2048 allowed"},
        {"https://" + std::string(200 * 1024, 'a') + " x",
         "the address is 204810 characters long, more than the 2048 allowed"},
    };
    for (const Case& c : cases) {
        const std::string why = UrlOpener::Refusal(c.url);
        // The expected text is only searched for, so the refusal may say more around it; an
        // accepted address must give an empty string.
        if (*c.refusal)
            EXPECT_NE(why.find(c.refusal), std::string::npos) << UrlOpener::Shown(c.url) << ": " << why;
        else
            EXPECT_EQ(why, "") << UrlOpener::Shown(c.url);
        EXPECT_EQ(UrlOpener::Allowed(c.url), !*c.refusal) << UrlOpener::Shown(c.url);
    }
}

TEST(UrlOpenerTest, AHugeAddressIsOneShortLineAndNothingOpens) {
    Log log;
    log.SetEcho(nullptr);
    RecordingUrlOpener urls;
    EXPECT_FALSE(urls.Open("https://example.com/" + std::string(200 * 1024, 'q'), log));
    EXPECT_TRUE(urls.opened().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(log.Lines()[0].size(), 200u) << log.Lines()[0];
    // The prefix is 20 characters long, so 20 + 204800 = 204820.
    EXPECT_NE(log.Lines()[0].find("204820 characters long"), std::string::npos) << log.Lines()[0];

    EXPECT_TRUE(urls.Open("HTTPS://example.com/rate", log));
    EXPECT_EQ(urls.opened(), std::vector<std::string>{"HTTPS://example.com/rate"});
}

class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "coachline-opener-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // dir_ is set from it afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern;
        log_.SetEcho(nullptr);
        // Stands in for xdg-open: records its arguments, then holds on until told to go.
        program_ = dir_ / "fake-open";
        // The arguments are written to args.tmp and then renamed, so a file called args is
        // complete as soon as it exists. The temporary stream closes at the end of this statement;
        // a script still open for writing could not be run.
        std::ofstream(program_) << "#!/bin/sh\n"
                                << "printf '%s\\n' \"$#\" \"$@\" > '" << (dir_ / "args.tmp").string() << "'\n"
                                << "mv '" << (dir_ / "args.tmp").string() << "' '" << (dir_ / "args").string() << "'\n"
                                << "while [ ! -e '" << (dir_ / "go").string() << "' ]; do sleep 0.01; done\n"
                                << "exit 3\n";
        chmod(program_.c_str(), 0755);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Polls as the frames would, until the helper is reaped (at most ten seconds).
    static void PollUntilDone(DesktopUrlOpener& urls, Log& log) {
        for (int i = 0; i < 1000 && urls.running() > 0; ++i) {
            urls.Poll(log);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    fs::path dir_, program_;
    Log log_;
};

TEST_F(DesktopOpenerTest, OpensWithoutWaitingAndWithoutAShell) {
    DesktopUrlOpener urls(program_.string());
    const std::string url = "HTTPS://example.com/a;b$(touch${IFS}" + (dir_ / "pwned").string() + ")&c|d";
    EXPECT_TRUE(urls.Open(url, log_));
    // The helper cannot have finished: it waits for the go file, yet Open has returned.
    EXPECT_EQ(urls.running(), 1u);
    urls.Poll(log_);
    EXPECT_EQ(urls.running(), 1u);

    // Creating this file ends the script's wait loop, and it exits with status 3.
    std::ofstream(dir_ / "go") << "";
    PollUntilDone(urls, log_);
    EXPECT_EQ(urls.running(), 0u);
    std::ifstream args(dir_ / "args");
    const std::string text{std::istreambuf_iterator<char>(args), {}};
    // The leading 1 is the argument count: the whole address arrived as one argument with nothing
    // expanded. The helper gets the scheme in lower case, while opened() keeps the address as it
    // was passed in.
    EXPECT_EQ(text, "1\nhttps://example.com/a;b$(touch${IFS}" + (dir_ / "pwned").string() + ")&c|d\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_TRUE(log_.Contains("exited with status 3")) << log_.Lines().back();
    EXPECT_EQ(urls.opened(), std::vector<std::string>{url});
}

TEST_F(DesktopOpenerTest, AMissingHelperIsALogLineNotACrash) {
    DesktopUrlOpener urls((dir_ / "no-such-program").string());
    EXPECT_FALSE(urls.Open("https://example.com", log_));
    EXPECT_EQ(urls.running(), 0u);
    EXPECT_TRUE(log_.Contains("cannot be started"));
}

}  // namespace
}  // namespace cl
