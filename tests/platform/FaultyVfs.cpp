/*
 * Wraps SQLite's default VFS so that writes can be made to fail on demand. Register copies the
 * default VFS, enlarges its file size and swaps in Open, which opens the default's file behind a
 * File and installs kMethods. SQLite then calls those functions, and they forward to the inner
 * file unless diskFull makes Write or a growing ShmMap return an error. The flag and the counter
 * are static, so they span all connections on this VFS and keep their values until a test resets
 * them.
 */
#include "FaultyVfs.hpp"

#include <sqlite3.h>

namespace cl {

std::atomic<bool> FaultyVfs::diskFull{false};
std::atomic<int> FaultyVfs::failedWrites{0};

namespace {

struct File {
    // Must stay the first member: SQLite knows only this base, and the casts to File* rely on the
    // two sharing an address.
    sqlite3_file base;
    sqlite3_file* real;  // the default VFS's file, allocated right after this one
};

sqlite3_vfs* Real() {
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}
sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return R(f)->pMethods->xRead(R(f), p, n, off); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (FaultyVfs::diskFull) {
        ++FaultyVfs::failedWrites;
        return SQLITE_FULL;
    }
    return R(f)->pMethods->xWrite(R(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); }
int Sync(sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
int Lock(sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); }
int Unlock(sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Only growth is refused; with extend zero, regions that already exist can still be mapped.
    // These failures do not add to failedWrites.
    if (FaultyVfs::diskFull && extend) return SQLITE_IOERR_SHMSIZE;
    return R(f)->pMethods->xShmMap(R(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return R(f)->pMethods->xFetch(R(f), off, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return R(f)->pMethods->xUnfetch(R(f), off, p); }

const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // The inner file begins where File ends, in the one block SQLite allocates from szOsFile, so
    // Register has to size it for both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    // Null methods tell SQLite that no file is open, so it will not call Close on it.
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace

void FaultyVfs::Register() {
    // Static because SQLite keeps this pointer after registration rather than a copy.
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v = *Real();
        v.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
        v.zName = kName;
        v.pNext = nullptr;
        v.xOpen = Open;
        return v;
    }();
    // The zero leaves the default VFS in place, so a connection must ask for kName. Being static,
    // it registers once however often Register is called.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    (void)registered;
}

}  // namespace cl
