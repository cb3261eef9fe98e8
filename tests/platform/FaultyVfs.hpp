#pragma once
#include <atomic>

namespace cl {

// An SQLite VFS over the default one that can act like a full disk: every write fails with
// SQLITE_FULL and the WAL's index cannot grow, as on a full tmpfs. Registered as "faulty".
class FaultyVfs {
public:
    static constexpr const char* kName = "faulty";
    static void Register();
    static std::atomic<bool> diskFull;
    static std::atomic<int> failedWrites;
};

}  // namespace cl
