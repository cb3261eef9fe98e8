// The saved game under trouble: full disks, read-only files and folders, another user's
// file, a newer format, a second copy of the game, and kills at random moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "FaultyVfs.hpp"
#include "platform/store/ProgressStore.hpp"

namespace cl {
namespace {

namespace fs = std::filesystem;

// Serves as both user and group id. chown, setgid and setuid take plain numbers, so no account of
// that number has to exist.
constexpr uid_t kNobody = 65534;

// Reads the whole file as bytes; one that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The value of a key read straight from the file, and whether the file passes integrity_check.
struct RawSave {
    // Stays false when the file cannot be opened or checked, so a missing save never counts as
    // intact.
    bool intact = false;
    std::optional<std::string> value;
};
// Goes round ProgressStore to see what is really in the file. Opened read-only, SQLite does not
// create a missing file. Values come back as text whatever their stored type, which is why callers
// compare coins with "777".
RawSave ReadRaw(const fs::path& file, const char* key) {
    RawSave out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // A sound database gives a single row, "ok"; otherwise the first row already describes a
        // problem, so one step is enough.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            out.intact = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
        // The same pointer serves the next query, so this one is released first. Finalizing a null
        // statement does nothing, which covers a failed prepare.
        sqlite3_finalize(s);
        // Preparing fails when there is no progress table, and the value then stays empty.
        if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW) out.value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    // SQLite normally hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return out;
}

// Looks for "damaged" in the names directly inside the folder, the mark of a save that was moved
// aside. A folder that cannot be listed gives false, since the error code leaves the iterator at
// its end.
bool AnythingMovedAside(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().find("damaged") != std::string::npos) return true;
    return false;
}

// Runs `body` in a child process and returns what it reports: "" when all went well.
// The child may change user or mount namespace without touching the test process.
std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string report = body();
        if (!report.empty() && write(fds[1], report.data(), report.size()) < 0) _exit(3);
        // _exit leaves without running the exit handlers and static destructors inherited from the
        // test process, and without flushing its copied output buffers a second time.
        _exit(report.empty() ? 0 : 1);
    }
    // The parent has to drop its own write end, or the read loop would never see the end of the
    // pipe.
    close(fds[1]);
    std::string report;
    char buf[512];
    // The pipe is drained before waitpid: a child with a report larger than the pipe's buffer
    // would otherwise block in write while the parent waits for it to exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that crashed or was killed may have reported nothing; without this check that
    // silence would pass for success.
    if (report.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) report = "the child died";
    return report;
}

// In a child: what went wrong, or nothing.
#define REQUIRE(cond)                                                                     \
    do {                                                                                  \
        if (!(cond)) return std::string("line ") + std::to_string(__LINE__) + ": " #cond; \
    } while (0)

// Gives each test a private root_ and a save folder dir_ below it. SetUp only names dir_ and does
// not create it, so a test can let the store make it or put something in its place first.
class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "coachline-fault-XXXXXX").string();
        // mkdtemp replaces the X's in place, so afterwards the string holds the name of the folder
        // it made.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        root_ = pattern;
        fs::permissions(root_, fs::perms::all);  // reachable when a test plays another user
        dir_ = root_ / "data";
        log_.SetEcho(nullptr);
    }
    // Tests leave files and folders without write permission, and entries of such a folder cannot
    // be removed by an ordinary user. The owner's rights are given back first, and errors go to ec
    // so that cleaning up never throws.
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(root_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    fs::path File() const { return dir_ / "progress.db"; }
    // A save holding coins 777, closed cleanly.
    void SaveCoins777() {
        auto store = ProgressStore::Open(dir_, log_);
        store->SetInt("coins", 777);
        // Closes the store before a test changes permissions or opens the save again, since a
        // store still open would count as another copy of the game.
        store.reset();
        // Later checks count log lines from zero.
        log_.Clear();
    }

    fs::path root_, dir_;
    Log log_;
};

// ---- trouble is not damage ----

struct TroubleCase {
    const char* name;
    bool needsRoot;                       // only root can hand the file to another user
    void (*setUp)(const fs::path& dir);   // by the test process, after the save is written
    void (*repair)(const fs::path& dir);  // by the player; null when only an admin could
};

// The last case has nothing to set up: the test runs as root and leaves the save in root's hands,
// and the child then becomes another user. The first two can be mended with chmod by the file's
// owner.
const TroubleCase kTrouble[] = {
    {"ReadOnlyFile", false, [](const fs::path& d) { chmod((d / "progress.db").c_str(), 0444); },
     [](const fs::path& d) { chmod((d / "progress.db").c_str(), 0644); }},
    {"ReadOnlyFolder", false, [](const fs::path& d) { chmod(d.c_str(), 0555); },
     [](const fs::path& d) { chmod(d.c_str(), 0755); }},
    {"OwnedByAnotherUser", true, [](const fs::path&) {}, nullptr},
};

class TroubleTest : public StoreFaultTest, public ::testing::WithParamInterface<TroubleCase> {};

// Three values tell the stages apart: 777 is in the file beforehand, 778 lives only in memory
// while writing fails, and 779 is written after the repair. The file therefore ends at 779 when
// there is a repair and at 777 when there is none.
TEST_P(TroubleTest, KeepsTheFilePlaysFromItAndSavesOnceItCan) {
    const TroubleCase& c = GetParam();
    const bool root = geteuid() == 0;
    if (c.needsRoot && !root) GTEST_SKIP() << "needs root to make a file of another user";
    SaveCoins777();
    // As root, the game runs as another user: permissions mean nothing to root.
    if (root && !c.needsRoot) {
        for (const auto& e : fs::recursive_directory_iterator(dir_)) chown(e.path().c_str(), kNobody, kNobody);
        // The iterator visits what is inside the folder but not the folder itself, which needs its
        // new owner too.
        chown(dir_.c_str(), kNobody, kNobody);
    }
    c.setUp(dir_);
    const std::string before = ReadFile(File());

    const std::string report = InChild([&]() -> std::string {
        // The group goes first: once the user id is given up, the process no longer has the right
        // to change its group.
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return "skip";
        Log log;
        log.SetEcho(nullptr);
        auto store = ProgressStore::Open(dir_, log);
        REQUIRE(store->GetInt("coins") == 777);
        REQUIRE(log.Lines().size() == 1);
        REQUIRE(log.Lines()[0].find(File().string()) != std::string::npos);
        REQUIRE(log.Lines()[0].find("moved") == std::string::npos);
        REQUIRE(!store->SetInt("coins", 778));
        // The refused write still counts for this run: reads return the value from memory.
        REQUIRE(store->GetInt("coins") == 778);
        store->Checkpoint();
        // The retry at the checkpoint failed as well, and coins remains the one key waiting to be
        // written.
        REQUIRE(store->Unsaved() == 1);
        REQUIRE(log.Lines().size() == 1);  // one line, however often it retries
        if (!c.repair) return "";
        c.repair(dir_);
        store->Checkpoint();  // the next scene load
        REQUIRE(store->Unsaved() == 0);
        REQUIRE(log.Contains("saving works again"));
        REQUIRE(store->SetInt("coins", 779));
        return "";
    });
    // A skip declared inside the child would be lost with that process, so it travels back as a
    // report and is declared here.
    if (report == "skip") GTEST_SKIP() << "this machine does not let root become another user";
    EXPECT_EQ(report, "");
    EXPECT_FALSE(AnythingMovedAside(dir_));
    ASSERT_TRUE(fs::exists(File()));
    const RawSave raw = ReadRaw(File(), "coins");
    EXPECT_TRUE(raw.intact);
    // After a repair the 779 has replaced the waiting 778; without one the old value has to be
    // untouched.
    EXPECT_EQ(raw.value, c.repair ? "779" : "777");
    if (!c.repair) {
        EXPECT_EQ(ReadFile(File()), before);
    }
}

// The case names become part of the test names, so they have to be free of spaces.
INSTANTIATE_TEST_SUITE_P(Trouble, TroubleTest, ::testing::ValuesIn(kTrouble),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the read-only cases, the old values are unknown here. The store starts from nothing, and
// saving that would replace 777 with the 5000 of a fresh start, so it must not write in this run
// even after the file becomes readable.
TEST_F(StoreFaultTest, ASaveThatCannotBeReadIsNeverWrittenOver) {
    SaveCoins777();
    const bool root = geteuid() == 0;
    if (root) {
        for (const auto& e : fs::recursive_directory_iterator(dir_)) chown(e.path().c_str(), kNobody, kNobody);
        chown(dir_.c_str(), kNobody, kNobody);
    }
    chmod(File().c_str(), 0);
    const std::string report = InChild([&]() -> std::string {
        // Root reads a file of mode 0 all the same, so the child has to become an ordinary user
        // for the trouble to exist.
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return "skip";
        Log log;
        log.SetEcho(nullptr);
        auto store = ProgressStore::Open(dir_, log);
        REQUIRE(log.Lines().size() == 1);
        REQUIRE(log.Contains("nothing of this run will be saved"));
        REQUIRE(store->GetInt("coins") == 0);
        REQUIRE(!store->SetInt("coins", 5000));  // the first-run gift, from a fresh start
        // The file is now in order, but the store has still not read it; the checkpoint below has
        // to leave the value unsaved.
        chmod(File().c_str(), 0644);
        store->Checkpoint();
        REQUIRE(store->Unsaved() == 1);
        return "";
    });
    if (report == "skip") GTEST_SKIP() << "this machine does not let root become another user";
    EXPECT_EQ(report, "");
    // Makes the file readable again for the raw check that follows.
    chmod(File().c_str(), 0644);
    EXPECT_EQ(ReadRaw(File(), "coins").value, "777");
    EXPECT_FALSE(AnythingMovedAside(dir_));
}

TEST_F(StoreFaultTest, MissingFolderThatAppearsLaterGetsEverything) {
    fs::create_directories(root_);
    // A plain file holds the folder's name, so the folder cannot be created and both writes wait
    // in memory.
    std::ofstream(dir_) << "a file where the folder should be";
    auto store = ProgressStore::Open(dir_, log_);
    EXPECT_FALSE(store->SetInt("coins", 5));
    EXPECT_FALSE(store->SetString("CompanyName", "Blue Line"));
    fs::remove(dir_);
    // With the obstacle gone, the checkpoint creates the folder and the save and writes both
    // waiting keys.
    store->Checkpoint();
    EXPECT_EQ(store->Unsaved(), 0u);
    // Reopening then reads from disk and not from the memory of the first store.
    store.reset();
    auto reopened = ProgressStore::Open(dir_, log_);
    EXPECT_EQ(reopened->GetInt("coins"), 5);
    EXPECT_EQ(reopened->GetString("CompanyName"), "Blue Line");
}

// ---- a newer format ----

TEST_F(StoreFaultTest, NewerFormatIsPlayedFromButNeverWrittenOrMoved) {
    struct Case {
        const char* name;
        const char* sql;
        int coins;
    };
    // user_version holds the format number. The first save keeps a table that can be read, so its
    // 777 is used; the second has no progress table, so coins falls back to 0. Neither may be
    // written.
    const Case cases[] = {
        {"same table",
         "CREATE TABLE progress (key TEXT PRIMARY KEY, type INTEGER, value); "
         "INSERT INTO progress VALUES ('coins', 1, 777); PRAGMA user_version = 2",
         777},
        {"new shape", "CREATE TABLE saves (slot INTEGER, data BLOB); PRAGMA user_version = 7", 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
        sqlite3_close(db);
        // Taken after the set-up connection is closed, so a later difference can only come from
        // the store.
        const std::string before = ReadFile(File());
        log_.Clear();
        {
            auto store = ProgressStore::Open(dir_, log_);
            EXPECT_EQ(store->GetInt("coins"), c.coins) << c.name;
            EXPECT_FALSE(store->SetInt("coins", 1)) << c.name;
            store->Flush();
        }
        EXPECT_TRUE(log_.Contains("newer version")) << c.name;
        EXPECT_FALSE(log_.Contains("moved")) << c.name;
        EXPECT_FALSE(AnythingMovedAside(dir_)) << c.name;
        EXPECT_EQ(ReadFile(File()), before) << c.name;
    }
}

// A newer save in WAL form: opening it for writing would fold its WAL into the file on close,
// or make a WAL and its index beside it. Neither file may change, and nothing may appear.
TEST_F(StoreFaultTest, NewerSaveInWalFormKeepsItsFilesByteForByte) {
    for (const bool withWal : {true, false}) {
        const std::string name = withWal ? "with a WAL" : "without a WAL";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        // Automatic checkpoints are switched off so that SQLite does not fold the WAL into the
        // file on its own during set-up.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                               "CREATE TABLE progress (key TEXT PRIMARY KEY, type INTEGER, value);"
                               "PRAGMA user_version = 2",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        if (withWal) {
            // The checkpoint first moves the table into the main file and empties the WAL, so the
            // inserted row is in the WAL alone. Reading 777 later proves that the WAL was read.
            ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO progress VALUES ('coins', 1, 777)",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            // Closing the last connection would normally fold the WAL in and delete it; this
            // leaves it behind for the store to find.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        sqlite3_close(db);
        const fs::path wal = File().string() + "-wal", shm = File().string() + "-shm";
        // Checks the set-up itself: a filled WAL in the first round and none in the second.
        ASSERT_EQ(fs::exists(wal) && fs::file_size(wal) > 0, withWal) << name;
        if (!withWal) fs::remove(shm);
        const std::string file = ReadFile(File()), walBytes = withWal ? ReadFile(wal) : "";
        // For the index only its presence is compared, not its bytes.
        const bool hadShm = fs::exists(shm);
        {
            auto store = ProgressStore::Open(dir_, log_);
            EXPECT_EQ(store->GetInt("coins"), withWal ? 777 : 0) << name << ": the WAL's rows are read";
            EXPECT_FALSE(store->SetInt("coins", 1)) << name;
            store->Flush();
        }
        EXPECT_TRUE(log_.Contains("newer version")) << name;
        EXPECT_EQ(ReadFile(File()), file) << name;
        EXPECT_EQ(fs::exists(wal), withWal) << name;
        if (withWal) {
            EXPECT_EQ(ReadFile(wal), walBytes) << name;
        }
        EXPECT_EQ(fs::exists(shm), hadShm) << name;
        log_.Clear();
    }
}

// ---- two copies of the game ----

TEST_F(StoreFaultTest, SecondCopyReadsTheSaveButNeverWritesOrMovesIt) {
    auto first = ProgressStore::Open(dir_, log_);
    first->SetInt("coins", 777);
    // A log for each copy keeps their messages apart: the second has to speak once and the first
    // not at all.
    Log secondLog;
    secondLog.SetEcho(nullptr);
    auto second = ProgressStore::Open(dir_, secondLog);
    EXPECT_EQ(second->GetInt("coins"), 777);
    ASSERT_EQ(secondLog.Lines().size(), 1u);
    EXPECT_NE(secondLog.Lines()[0].find("another copy of the game"), std::string::npos);
    EXPECT_FALSE(second->SetInt("coins", 5));
    first->SetInt("coins", 778);
    // Closing the second copy is a chance for its unsaved 5 to slip into the file while the first
    // is still playing; the 778 read below shows that it did not.
    second.reset();
    first->Checkpoint();
    EXPECT_EQ(ReadRaw(File(), "coins").value, "778");
    EXPECT_TRUE(log_.Lines().empty());
}

// Three processes create the same save at the same moment, over 20 rounds, to catch one of them
// taking another's half-made file for damage.
TEST_F(StoreFaultTest, CopiesStartingTogetherOnAFreshFolderNeverMoveTheSave) {
    constexpr int kTrials = 20, kCopies = 3;
    for (int trial = 0; trial < kTrials; ++trial) {
        fs::remove_all(dir_);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> copies;
        for (int n = 0; n < kCopies; ++n) {
            const pid_t pid = fork();
            if (pid == 0) {
                // Each child drops its inherited write end, or the pipe would stay open and the
                // reads below would never return.
                close(gate[1]);
                char go;
                // Nothing is ever sent: the read returns 0 when the last write end is closed.
                if (read(gate[0], &go, 1) < 0) _exit(9);  // everyone starts when the gate closes
                Log log;
                log.SetEcho(nullptr);
                auto store = ProgressStore::Open(dir_, log);
                const bool saved = store->SetString("winner", std::to_string(n));
                store->SetInt("coins", 100 + n);
                // Exit code 8 means that the save was moved aside, 0 that this copy could write,
                // and 1 that it could not.
                _exit(log.Contains("moved") ? 8 : saved ? 0 : 1);
            }
            copies.push_back(pid);
        }
        close(gate[0]);
        // With the parent's write end closed, the waiting children are let go together.
        close(gate[1]);
        int winners = 0;
        for (pid_t pid : copies) {
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << "trial " << trial;
            ASSERT_NE(WEXITSTATUS(status), 8) << "trial " << trial << ": a copy moved the save aside";
            winners += WEXITSTATUS(status) == 0;
        }
        // More than one copy may succeed, when one has ended before the next opens the save, but
        // at least one has to.
        ASSERT_GE(winners, 1) << "trial " << trial;
        EXPECT_FALSE(AnythingMovedAside(dir_)) << "trial " << trial;
        const RawSave raw = ReadRaw(File(), "winner");
        ASSERT_TRUE(raw.intact) << "trial " << trial;
        ASSERT_TRUE(raw.value) << "trial " << trial;
        // Both keys must come from the same copy: winner "2" goes with coins 102, and any other
        // pair would mean that two copies had mixed their writes.
        EXPECT_EQ(ReadRaw(File(), "coins").value, std::to_string(100 + std::stoi(*raw.value))) << "trial " << trial;
    }
}

// ---- a full disk ----

// What a full disk must not do, on whichever disk: the save stays, is read, and what the
// player does meanwhile is written once there is room. `fill`/`free` make and end the trouble.
std::string FullDiskKeepsTheSave(const fs::path& dir, const std::string& vfs, const std::function<void()>& fill,
                                 const std::function<void()>& free) {
    // Failures are returned as text and not asserted, so the same steps can run in the test
    // process or inside InChild.
    Log log;
    log.SetEcho(nullptr);
    // 20000 bytes need several database pages, too many for whatever room is left on a full disk.
    const std::string picture(20000, 'p');
    {
        auto store = ProgressStore::Open(dir, log, vfs);
        REQUIRE(store->SetInt("coins", 777));
    }
    {
        // Full while playing: the write stays in memory.
        auto store = ProgressStore::Open(dir, log, vfs);
        REQUIRE(store->GetInt("coins") == 777);
        REQUIRE(store->File() == dir / "progress.db");
        REQUIRE(store->SetInt("coins", 800));
        fill();
        // A small write may still fit the WAL's last block; a picture does not.
        store->SetInt("coins", 801);
        REQUIRE(!store->SetString("tag", picture));
        REQUIRE(store->GetInt("coins") == 801);
        REQUIRE(store->GetString("tag") == picture);
    }
    {
        // Full at start: the save is played from, never moved aside.
        auto store = ProgressStore::Open(dir, log, vfs);
        REQUIRE(!AnythingMovedAside(dir));
        // Not an exact value, because the 801 may or may not have reached the file before the disk
        // ran out; the 800 was acknowledged and has to be there.
        REQUIRE(store->GetInt("coins") >= 800);
        store->SetInt("coins", 900);
        // Differs from the earlier picture, so the final check can tell which of the two was
        // written.
        REQUIRE(!store->SetString("tag", picture + "2"));
        store->Checkpoint();
        // The small coins write may have fitted, so one or two keys are waiting.
        REQUIRE(store->Unsaved() >= 1);
        free();
        // Room alone does not save anything; the checkpoint is what writes the waiting keys.
        store->Checkpoint();
        REQUIRE(store->Unsaved() == 0);
    }
    REQUIRE(!AnythingMovedAside(dir));
    const RawSave raw = ReadRaw(dir / "progress.db", "coins");
    REQUIRE(raw.intact);
    REQUIRE(raw.value == "900");
    REQUIRE(ReadRaw(dir / "progress.db", "tag").value == picture + "2");
    for (const auto& line : log.Lines()) REQUIRE(line.find("moved") == std::string::npos);
    return "";
}

// The disk is full by a flag here, so this runs without special rights. The flag is static and is
// reset on both sides of the run, since a REQUIRE that returns early would leave it set for later
// tests.
TEST_F(StoreFaultTest, FullDiskThroughTheVfsKeepsTheSave) {
    FaultyVfs::Register();
    FaultyVfs::diskFull = false;
    EXPECT_EQ(FullDiskKeepsTheSave(
                  dir_, FaultyVfs::kName, [] { FaultyVfs::diskFull = true; }, [] { FaultyVfs::diskFull = false; }),
              "");
    FaultyVfs::diskFull = false;
    // Shows that writes really failed; otherwise the test could pass without meeting a full disk.
    EXPECT_GT(FaultyVfs::failedWrites.load(), 0);
}

TEST_F(StoreFaultTest, FullTmpfsKeepsTheSave) {
    // Lies inside dir_, so it uses up the room of the tmpfs mounted there.
    const fs::path filler = dir_ / "filler";
    const std::string report = InChild([&]() -> std::string {
        // A mount of our own that ends with this process; a machine that forbids it skips.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "skip";
        fs::create_directories(dir_);
        if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") != 0) return "skip";
        // Appends blocks of 4096 bytes until one fails. The flush after each block hands it to the
        // system at once, so the lack of space shows in the loop.
        auto fill = [&] {
            std::FILE* f = std::fopen(filler.c_str(), "ab");
            const std::string block(4096, 'x');
            while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
            }
            if (f) std::fclose(f);
        };
        auto free = [&] { fs::remove(filler); };
        // All checks run in the child, because the mount exists only in its namespace: the test
        // process would find dir_ without the save.
        return FullDiskKeepsTheSave(dir_, {}, fill, free);
    });
    if (report == "skip") GTEST_SKIP() << "this machine does not allow mounting a tmpfs";
    EXPECT_EQ(report, "");
}

// ---- kills at random moments ----

int CrashTrials() {
    // atoi gives 0 for text that is no number, so such a value, zero or a negative one falls back
    // to 30.
    if (const char* env = std::getenv("COACHLINE_CRASH_TRIALS"); env && std::atoi(env) > 0) return std::atoi(env);
    return 30;
}

// A child writes steps as fast as it can and reports each saved step through a pipe until it is
// killed. The parent then compares the save with the last report. The save carries over from trial
// to trial, so damage by an earlier kill would show later too.
TEST_F(StoreFaultTest, KilledAtRandomTheSaveIsIntactAndHoldsEveryAcknowledgedWrite) {
    std::mt19937 random(std::random_device{}());
    const int trials = CrashTrials();
    // The temporary store closes at the end of the statement, so the save exists with n = 0 before
    // the first writer starts.
    ProgressStore::Open(dir_, log_)->SetInt("n", 0);
    int before = 0;  // what the last trial left
    for (int trial = 0; trial < trials; ++trial) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(acks[0]);
            Log log;
            log.SetEcho(nullptr);
            auto store = ProgressStore::Open(dir_, log);
            // The loop has no end of its own; it continues from the saved step until the kill, or
            // leaves by _exit when a write fails.
            for (int n = store->GetInt("n") + 1;; ++n) {
                // Several keys and types per step, a scene load now and then, as the game does.
                store->SetString("bus", "coach " + std::to_string(n));
                store->SetFloat("fuelValue", static_cast<float>(n % 100));
                if (!store->SetInt("n", n)) _exit(7);
                if (n % 200 == 0) store->Checkpoint();
                // Sent only after SetInt has reported success. Writes this small go into a pipe
                // whole, so the parent never reads half a number.
                if (write(acks[1], &n, sizeof n) != sizeof n) _exit(6);
            }
        }
        close(acks[1]);
        // Between 2 and 60 ms, so that some kills can fall while the save is being opened and
        // others between or during writes.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 60000)(random)));
        kill(pid, SIGKILL);
        int acknowledged = 0;
        // What was written to the pipe outlives the writer, and the loop keeps the last number. It
        // ends because the parent has closed its own write end.
        for (int n; read(acks[0], &n, sizeof n) == sizeof n;) acknowledged = n;
        close(acks[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the writer stopped by itself";

        // Read before a store opens the save, so it shows the state the kill left behind.
        const RawSave raw = ReadRaw(File(), "n");
        ASSERT_TRUE(raw.intact) << "trial " << trial;
        // Closed at the end of each trial, so the next writer does not find another copy holding
        // the save.
        auto store = ProgressStore::Open(dir_, log_);
        const int n = store->GetInt("n");
        // Killed while opening, nothing was acknowledged; killed after a write, before its
        // acknowledgement, the save may be one step ahead.
        ASSERT_GE(n, std::max(before, acknowledged)) << "trial " << trial << ": an acknowledged write was lost";
        // With before = 40 and reports up to 57, n may be 57 or 58; with no report at all it may
        // be 40 or 41.
        ASSERT_LE(n, std::max(before, acknowledged) + 1) << "trial " << trial;
        before = n;
        // "bus" is written just before "n", so it may be one step ahead.
        const std::string bus = store->GetString("bus");
        // The empty name is accepted only while n is still 0, when the writer was killed before
        // its first write.
        ASSERT_TRUE(bus == "coach " + std::to_string(n) || bus == "coach " + std::to_string(n + 1) ||
                    (!n && bus.empty()))
            << "trial " << trial << ": " << bus;
        ASSERT_TRUE(log_.Lines().empty()) << "trial " << trial << ": " << log_.Lines().front();
        ASSERT_FALSE(AnythingMovedAside(dir_));
    }
}

}  // namespace
}  // namespace cl
