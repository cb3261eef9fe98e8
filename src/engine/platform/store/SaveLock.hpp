#pragma once
#include <filesystem>

namespace cl {

// Keeps a second copy of the game from writing the same save: an exclusive flock on a file
// beside it, dropped by the kernel when the process ends however it ends.
class SaveLock {
public:
    enum class State { Held, TakenElsewhere, Unavailable };

    SaveLock() = default;
    ~SaveLock() { Release(); }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock on <save>.lock without waiting. Unavailable when the lock file cannot be
    // made or opened (a read-only folder): nothing can be written there then anyway.
    State Acquire(const std::filesystem::path& save);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace cl
