#include "platform/store/SaveLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace cl {

SaveLock::State SaveLock::Acquire(const std::filesystem::path& save) {
    if (fd_ >= 0) return State::Held;
    const std::string name = save.string() + ".lock";
    // Close-on-exec: a browser started from the game must not keep the save locked.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return State::Unavailable;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? State::TakenElsewhere : State::Unavailable;
    }
    fd_ = fd;
    return State::Held;
}

void SaveLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the flock
    fd_ = -1;
}

}  // namespace cl
