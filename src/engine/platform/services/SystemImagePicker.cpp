/*
 * Runs zenity or kdialog as a child process and turns the path it prints into a picked image.
 * Request forks the chooser and keeps its process id, the read end of its output and the callback.
 * Tick gathers the output and notices the exit; Collect then clears that state, reads the file and
 * calls back. Without a chooser, or when the pipe or fork fails, the request goes to the
 * PictureListPicker, which Tick also drives.
 */
#include "platform/services/SystemImagePicker.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/Log.hpp"
#include "platform/services/PictureListPicker.hpp"

namespace cl {

namespace {

// A path longer than this is no answer a chooser gives.
constexpr std::size_t kMaxAnswer = 8192;
constexpr const char* kTitle = "Select Image";

}  // namespace

SystemImagePicker::SystemImagePicker(Engine& engine, Log& log)
    : log_(log),
      list_(std::make_unique<PictureListPicker>(engine, PictureListPicker::DefaultFolder())),
      chooser_(FindChooser()) {}

SystemImagePicker::~SystemImagePicker() {
    // Waits for the chooser to end after the signal, so no zombie process stays behind; the
    // pending callback is not called.
    if (child_ > 0) {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

std::optional<std::filesystem::path> SystemImagePicker::FindChooser() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    // Names outside, folders inside: zenity anywhere on the path wins over a kdialog in an earlier
    // folder.
    for (const char* name : {"zenity", "kdialog"}) {
        std::string dirs = path;
        for (std::size_t start = 0; start <= dirs.size();) {
            // At the last folder find gives npos and min turns it into the length: the parts of
            // "/usr/bin:/bin" end at 8 and 13, and a start of 14 stops the loop.
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::filesystem::path dir = dirs.substr(start, end - start);
            start = end + 1;
            if (dir.empty() || dir.is_relative()) continue;  // never a chooser from the working folder
            const std::filesystem::path candidate = dir / name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> SystemImagePicker::ChooserCommand(const std::filesystem::path& program,
                                                                          const std::filesystem::path& folder) {
    const std::string name = program.filename().string();
    // The empty last part adds a closing slash, so the chooser opens in the folder instead of
    // taking its name for a file.
    const std::string start = (folder / "").string();
    if (name == "zenity")
        return std::vector<std::string>{program.string(), "--file-selection", "--title=" + std::string(kTitle),
                                        "--filename=" + start, "--file-filter=Images | *.png *.jpg *.jpeg"};
    if (name == "kdialog")
        return std::vector<std::string>{program.string(), "--title", kTitle, "--getopenfilename", start,
                                        "image/png image/jpeg"};
    return std::nullopt;
}

void SystemImagePicker::Request(Callback done) {
    if (child_ > 0) return;  // the chooser is open already; its answer goes to the first request
    if (!chooser_) {
        list_->Request(std::move(done));
        return;
    }
    // Never empty, since FindChooser returns just the two names ChooserCommand knows. argv points
    // into these strings, so they must stay unchanged until execv, and it is built before the fork
    // because the child may not allocate.
    const auto command = ChooserCommand(*chooser_, PictureListPicker::DefaultFolder());
    std::vector<char*> argv;
    for (const std::string& a : *command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipefd[2];
    if (pipe(pipefd) != 0) {
        log_.Warn("image picker: cannot start " + chooser_->string() + "; using the in-game list");
        list_->Request(std::move(done));
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec: the chooser's answer comes on its stdout.
        dup2(pipefd[1], STDOUT_FILENO);
        close(pipefd[0]);
        close(pipefd[1]);
        execv(argv[0], argv.data());
        // Reached only when execv fails; Collect knows 127 as that case. _exit skips the exit
        // handlers the child inherited from the game.
        _exit(127);
    }
    close(pipefd[1]);
    if (pid < 0) {
        close(pipefd[0]);
        log_.Warn("image picker: cannot start " + chooser_->string() + "; using the in-game list");
        list_->Request(std::move(done));
        return;
    }
    fcntl(pipefd[0], F_SETFL, fcntl(pipefd[0], F_GETFL) | O_NONBLOCK);
    fcntl(pipefd[0], F_SETFD, FD_CLOEXEC);
    child_ = pid;
    output_ = pipefd[0];
    answer_.clear();
    waiting_ = std::move(done);
}

void SystemImagePicker::Tick() {
    list_->Tick();
    if (child_ <= 0) return;
    std::array<char, 1024> chunk{};
    // Reads on past the limit but drops the excess: a full pipe would block the chooser and keep
    // it from exiting.
    for (ssize_t n; (n = read(output_, chunk.data(), chunk.size())) > 0;)
        if (answer_.size() < kMaxAnswer) answer_.append(chunk.data(), static_cast<std::size_t>(n));
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) != child_) return;
    // Once more after the exit, for what the chooser wrote between the first loop and its end.
    for (ssize_t n; (n = read(output_, chunk.data(), chunk.size())) > 0;)
        if (answer_.size() < kMaxAnswer) answer_.append(chunk.data(), static_cast<std::size_t>(n));
    Collect(status);
}

void SystemImagePicker::Collect(int status) {
    close(output_);
    output_ = -1;
    child_ = -1;
    // Stays empty, as for a cancel, when the chooser exits with some other code, dies by a signal
    // or prints nothing.
    PickedImage result;
    // The answer is the whole output but its one closing newline: a name cut at a newline
    // inside it would be another file.
    std::string path = answer_;
    if (path.ends_with('\n')) path.pop_back();
    const bool control = std::any_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && control) {
        result.status = PickedImage::Status::Failed;
        result.error = "the chosen file's name holds a control character";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !path.empty() && answer_.size() < kMaxAnswer) {
        result = ReadPickedFile(path);
        result.path = path;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        result.status = PickedImage::Status::Failed;
        result.error = chooser_->string() + " could not be started";
    }
    if (result.status == PickedImage::Status::Failed) list_->Refused(result.error);
    // Moved out first, since the callback may call Request, which fills waiting_ again.
    auto done = std::move(waiting_);
    waiting_ = nullptr;
    if (done) done(result);
}

}  // namespace cl
