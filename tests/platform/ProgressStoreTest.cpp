/*
 * Tests ProgressStore, a store of int, float and string values by key that is kept in an SQLite
 * file, and the choice of its default directory. File-based tests go through the fixture, which
 * opens the store in a temporary directory. They usually write through one store, destroy it and
 * open a second, so that what they read must have come from the file. Damage, foreign locks and
 * oversized values are made directly on the file or through a separate SQLite connection. The
 * fixture's log outlives each store, so its line counts cover the whole test and not just the last
 * open.
 */
#include "platform/store/ProgressStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>

#include "platform/store/DataDir.hpp"

namespace cl {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The temporary stream is destroyed at the end of the statement, so the bytes are in the file when
// this returns. Opening for output truncates, so older content is replaced. The directory must
// exist already.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a caller that needs to tell missing
// from empty must check existence first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on a file behind the store's back.
void RawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // SQLite creates a missing file here but not a missing directory, so callers create the
    // directory beforehand. A failed assertion leaves just this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Counts lines that hold the text, not occurrences: the comparison adds 0 or 1 per line however
// often the text repeats within it.
int CountLines(const Log& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.find(text) != std::string::npos;
    return n;
}

class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep tests apart that run one after another or in
        // parallel processes.
        root_ = fs::temp_directory_path() /
                ("coachline-store-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        dir_ = root_ / "data";  // left missing: Open must create it
        log_.SetEcho(nullptr);
    }
    // Also works for tests that stay in memory and never create the directory, since remove_all on
    // a missing path does nothing.
    void TearDown() override { fs::remove_all(root_); }

    // The returned pointer owns the store. Tests use this for one-off writes: in
    // Open()->SetInt(...) the store is destroyed at the end of the statement, before the next line
    // touches the file.
    std::unique_ptr<ProgressStore> Open() { return ProgressStore::Open(dir_, log_); }
    fs::path File() const { return dir_ / "progress.db"; }

    // Lists the databases renamed as damaged, one entry per database: the -wal and -shm companions
    // are skipped, so a file moved together with its log still counts once. Directory order is
    // unspecified, hence the sort. The directory must exist, or the iterator throws.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("progress.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                out.push_back(e.path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root_, dir_;
    Log log_;
};

// Opening alone must create the directory and the file, and a first start is normal, so it logs
// nothing.
TEST_F(ProgressStoreTest, MissingKeysReadAsZero) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_EQ(store->GetFloat("coins"), 0.0f);
    EXPECT_EQ(store->GetString("coins"), "");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(store->File(), File());
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_TRUE(log_.Lines().empty());
}

// With a lookup that ignored case, the first check would find the key and the write of 7 would
// replace the 5.
TEST_F(ProgressStoreTest, KeysAreCaseSensitive) {
    auto store = ProgressStore::OpenInMemory(log_);
    store->SetInt("Coins", 5);
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins"), 0);
    store->SetInt("coins", 7);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_EQ(store->GetInt("coins"), 7);
}

// Zero and the empty string are also what the getters return for a missing key, so HasKey is the
// one way here to tell a stored zero from nothing stored.
TEST_F(ProgressStoreTest, HasKeySeesZeroValuesAndSurvivesReopen) {
    {
        auto store = Open();
        store->SetInt("zero", 0);
        store->SetFloat("zerof", 0.0f);
        store->SetString("empty", "");
        for (const char* key : {"zero", "zerof", "empty"}) EXPECT_TRUE(store->HasKey(key)) << key;
    }
    auto store = Open();
    for (const char* key : {"zero", "zerof", "empty"}) EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_FALSE(store->HasKey("Zero"));
}

TEST_F(ProgressStoreTest, ValuesRoundTripExactlyThroughReopen) {
    const std::vector<int> ints = {0, -1, 1, INT_MIN, INT_MAX, -123456789};
    // These are values that a detour through short decimal text or a narrower range would change:
    // fractions without an exact binary form, both ends of the range, the smallest denormal,
    // negative zero and infinity.
    const std::vector<float> floats = {0.1f, -2.5f, 1.0f / 3.0f, std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(),
                                       -0.0f, std::numeric_limits<float>::infinity()};
    // The s suffix keeps all three characters of "a\0b". As a plain literal it would end at the
    // NUL and test just "a".
    const std::vector<std::string> strings = {"", "Route 12", "Größe ✓", "a\0b"s, std::string(10000, 'x')};
    auto key = [](char kind, size_t i) { return std::string(1, kind) + std::to_string(i); };
    {
        auto store = Open();
        for (size_t i = 0; i < ints.size(); ++i) store->SetInt(key('i', i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) store->SetFloat(key('f', i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i) store->SetString(key('s', i), strings[i]);
    }
    auto store = Open();
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->GetInt(key('i', i)), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(store->GetFloat(key('f', i)), floats[i]) << i;
        // Negative zero compares equal to zero, so the check above cannot notice a lost sign; the
        // sign bit can.
        EXPECT_EQ(std::signbit(store->GetFloat(key('f', i))), std::signbit(floats[i])) << i;
    }
    for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(store->GetString(key('s', i)), strings[i]) << i;
    EXPECT_TRUE(log_.Lines().empty());
}

// A write replaces both value and type. After 100 writes to one key and two writes of different
// types to another, two entries remain, and the int 9 is gone rather than hidden behind the
// string.
TEST_F(ProgressStoreTest, OverwritesKeepOnlyTheLastValueAndType) {
    {
        auto store = Open();
        for (int i = 1; i <= 100; ++i) store->SetInt("coins", i);
        store->SetInt("retyped", 9);
        store->SetString("retyped", "nine");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 100);
    EXPECT_EQ(store->GetInt("retyped"), 0);
    EXPECT_EQ(store->GetString("retyped"), "nine");
    EXPECT_EQ(store->All().size(), 2u);
}

using ProgressStoreDeathTest = ProgressStoreTest;

// The block runs in a child process, so the file is the one thing that carries values back to the
// parent. Exit code 3 also proves that the child reached its last statement instead of dying
// earlier.
TEST_F(ProgressStoreDeathTest, WritesSurviveACrashWithoutFlush) {
    // The child dies without running a destructor: no flush, no checkpoint, no close.
    EXPECT_EXIT(
        {
            auto store = Open();
            store->SetInt("coins", 41);
            store->SetInt("coins", 42);
            store->SetFloat("odometer", 12.75f);
            store->SetString("bus", "city");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 42);
    EXPECT_EQ(store->GetFloat("odometer"), 12.75f);
    EXPECT_EQ(store->GetString("bus"), "city");
}

// A getter of another type does not convert: the int 5 reads as 0.0f and not 5.0f, and 2.5f reads
// as the int 0 and not 2.
TEST_F(ProgressStoreTest, OtherTypeReadsAsZeroAlsoAfterReopen) {
    {
        auto store = Open();
        store->SetString("name", "Ada");
        store->SetInt("coins", 5);
        store->SetFloat("speed", 2.5f);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("name"), 0);
    EXPECT_EQ(store->GetFloat("name"), 0.0f);
    EXPECT_EQ(store->GetString("coins"), "");
    EXPECT_EQ(store->GetFloat("coins"), 0.0f);
    EXPECT_EQ(store->GetInt("speed"), 0);
    EXPECT_EQ(store->GetString("speed"), "");
}

// The fallback depends on whether a string is stored, not on whether it is empty. A key that holds
// an int counts as having no string.
TEST_F(ProgressStoreTest, StringFallbackOnlyWhenNoStringIsStored) {
    auto store = ProgressStore::OpenInMemory(log_);
    store->SetString("empty", "");
    store->SetString("name", "Ada");
    store->SetInt("coins", 5);
    EXPECT_EQ(store->GetString("missing", std::nullopt), std::nullopt);
    EXPECT_EQ(store->GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(store->GetString("empty", std::nullopt), "");
    EXPECT_EQ(store->GetString("name", std::nullopt), "Ada");
    EXPECT_EQ(store->GetString("coins", std::nullopt), std::nullopt);
}

// The order is by byte value, so "C" comes before "a" although it was written last. Floats appear
// in short form: 0.1f as "0.1", not with the digits of its exact binary value.
TEST_F(ProgressStoreTest, AllIsSortedByKeyWithTypesAndText) {
    auto store = ProgressStore::OpenInMemory(log_);
    store->SetString("b", "x y");
    store->SetInt("a", -3);
    store->SetFloat("C", 0.1f);
    const auto all = store->All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "C");
    EXPECT_EQ(all[0].type, ProgressStore::Float);
    EXPECT_EQ(all[0].value, "0.1");
    EXPECT_EQ(all[1].key, "a");
    EXPECT_EQ(all[1].type, ProgressStore::Int);
    EXPECT_EQ(all[1].value, "-3");
    EXPECT_EQ(all[2].key, "b");
    EXPECT_EQ(all[2].type, ProgressStore::String);
    EXPECT_EQ(all[2].value, "x y");
}

// The damage function gets the path of the database file, whose directory already exists. The name
// becomes part of a test name, so it may hold only letters, digits and underscores.
struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

const DamageCase kDamage[] = {
    {"Garbage",
     [](const fs::path& f) {
         std::string text;
         while (text.size() < 10000) text += "this is not a saved game\n";
         WriteFile(f, text);
         // A log beside the damaged file must move away with it, or it would lie next to the fresh
         // database under the name SQLite looks for.
         WriteFile(f.string() + "-wal", "stale log");
     }},
    {"CorruptTable",
     [](const fs::path& f) {
         // A log of its own keeps this preparation out of the fixture's log, where the test
         // expects exactly one line.
         Log quiet;
         quiet.SetEcho(nullptr);
         ProgressStore::Open(f.parent_path(), quiet)->SetInt("coins", 5);
         // Opening for both input and output keeps the existing bytes; output alone would truncate
         // the file. Only the second half is overwritten, so the SQLite header at the start stays
         // intact and the file still looks like a database. A file of 8192 bytes would get 4096
         // bytes of Z from offset 4096 and keep its size.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2));
         io << std::string(fs::file_size(f) / 2, 'Z');
     }},
    {"ForeignDatabase", [](const fs::path& f) { RawSql(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"WrongShape",
     [](const fs::path& f) { RawSql(f, "CREATE TABLE progress (k TEXT, v TEXT); PRAGMA user_version = 1"); }},
};

class DamagedStoreTest : public ProgressStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithOneLineAndStartsFresh) {
    fs::create_directories(dir_);
    GetParam().damage(File());
    // The bytes are taken before the store opens, since opening is what renames the file and puts
    // a fresh one in its place.
    const std::string before = ReadFile(File());
    const fs::path wal = File().string() + "-wal";
    const std::optional<std::string> walBefore = fs::exists(wal) ? std::optional(ReadFile(wal)) : std::nullopt;
    {
        auto store = Open();
        EXPECT_TRUE(store->All().empty());
        EXPECT_EQ(store->File(), File());
        store->SetInt("coins", 3);
    }
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole database files.
    EXPECT_TRUE(ReadFile(aside[0]) == before) << "the old file must be kept as it was";
    if (walBefore) {
        // The log gets the new database name plus -wal, so the two still belong together when the
        // old save is opened under its new name.
        EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), *walBefore);
    }
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_NE(log_.Lines()[0].find(File().string()), std::string::npos);
    EXPECT_NE(log_.Lines()[0].find(aside[0].string()), std::string::npos);

    // The replacement must be a healthy store: opening it again finds the value and adds no second
    // line to the log.
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("coins"), 3);
    EXPECT_EQ(log_.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressStoreTest, SecondDamageInTheSameSecondGetsItsOwnName) {
    fs::create_directories(dir_);
    WriteFile(File(), "junk one");
    // The store is destroyed at once, so the next write replaces the content of a closed database.
    Open();
    WriteFile(File(), "junk two");
    Open();
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 2u);
    // The names sort in no promised order of creation, so the test checks that both contents
    // survived, not which file holds which.
    EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST_F(ProgressStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    fs::create_directories(dir_);
    // SQLite treats a file of zero bytes as a new, empty database, so this is not damage.
    WriteFile(File(), "");
    auto store = Open();
    store->SetInt("coins", 1);
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ProgressStoreTest, UnusableDirectoryFallsBackToMemory) {
    fs::create_directories(root_);
    // A regular file at this path makes creating the directory fail. The store then reports an
    // empty path and goes on working in memory.
    WriteFile(dir_, "a file where the directory should be");
    auto store = Open();
    EXPECT_TRUE(store->File().empty());
    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins"), 4);
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_TRUE(log_.Contains("will not be saved"));
}

TEST_F(ProgressStoreTest, FailedWriteStaysInMemoryAndIsSavedOnFlush) {
    auto store = Open();
    store->SetInt("coins", 1);

    // Another connection holding the write lock makes our commits fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take no lock until a first
    // write, and the store's commits would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("coins", 10);
    store->SetInt("coins", 11);
    store->SetString("bus", "coach");
    EXPECT_EQ(store->GetInt("coins"), 11);
    EXPECT_EQ(store->GetString("bus"), "coach");
    // Three writes fail here but one line is logged, so a lasting failure does not fill the log.
    EXPECT_EQ(CountLines(log_, "could not save"), 1);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->SetInt("coins", 11);  // unchanged, but still unsaved: must be written
    store->Flush();
    EXPECT_TRUE(log_.Contains("saving works again"));
    // Closing the store first makes sure that the values below come from the file and not from its
    // memory.
    store.reset();

    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("coins"), 11);
    EXPECT_EQ(reopened->GetString("bus"), "coach");
}

TEST_F(ProgressStoreTest, CheckpointEmptiesTheWal) {
    auto store = Open();
    for (int i = 0; i < 50; ++i) store->SetInt("coins", i);
    const fs::path wal = File().string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);
    store->Checkpoint();
    // A checkpoint can copy the log into the database and leave the log at its old size. Size 0
    // shows that it was also truncated.
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(store->GetInt("coins"), 49);
}

// Remembers one environment variable and restores it on destruction, including the case where it
// was not set. It keeps the name pointer without copying, so the name must outlive the guard;
// string literals do.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because a later setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() { Set(old_); }
    void Set(const std::optional<std::string>& v) {
        // No value removes the variable, while an empty string sets it to empty. The directory
        // test needs both cases.
        if (v)
            setenv(name_, v->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// One player action's writes reach the file in one commit, so a kill can never land between them.
TEST_F(ProgressStoreTest, TransactionCommitsItsWritesTogetherAtItsEnd) {
    auto store = Open();
    store->SetInt("coins", 1000);
    std::vector<int> commits;
    store->SetCommitHook([&](int n) { commits.push_back(n); });
    {
        ProgressStore::Transaction buy(*store);
        store->SetInt("coins", 600);
        {
            ProgressStore::Transaction inner(*store);  // only the outermost one commits
            store->SetInt("skin3", 1);
        }
        EXPECT_TRUE(commits.empty());
        EXPECT_EQ(store->GetInt("coins"), 600) << "written values read back at once";
        // The two unsaved entries are coins and skin3. The inner transaction has ended by now, yet
        // its write still waits for the outer one.
        EXPECT_EQ(store->Unsaved(), 2u);
    }
    EXPECT_EQ(commits.size(), 1u);
    EXPECT_EQ(store->Unsaved(), 0u);
    store->SetInt("coins", 500);
    EXPECT_EQ(commits.size(), 2u) << "outside a transaction each write commits at once";
    // The hook refers to the commits vector, which was declared after the store and would be
    // destroyed before it. Resetting here ends the store while the vector still exists, and makes
    // the next reads come from the file.
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("coins"), 500);
    EXPECT_EQ(reopened->GetInt("skin3"), 1);
}

using ProgressStoreKillTest = ProgressStoreTest;

TEST_F(ProgressStoreKillTest, KilledInsideATransactionTheFileHoldsNoneOfIt) {
    // This baseline is committed and closed before the child starts, so 1000 is what the file must
    // still hold after the kill.
    Open()->SetInt("coins", 1000);
    EXPECT_EXIT(
        {
            auto store = Open();
            ProgressStore::Transaction buy(*store);
            store->SetInt("coins", 600);
            store->SetInt("skin3", 1);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 1000);
    EXPECT_FALSE(store->HasKey("skin3"));
}

// A value written by another tool beyond an int reads clamped, not cut to its low 32 bits.
TEST_F(ProgressStoreTest, IntBeyondThirtyTwoBitsReadsClamped) {
    Open()->SetInt("coins", 1);
    // 4295067296 is 2^32 + 100000. Cut to its low 32 bits it would read as a believable 100000,
    // and the negative one as -100000, so the clamped limits below cannot come about by
    // truncation.
    RawSql(File(),
           "UPDATE progress SET value = 4295067296 WHERE key = 'coins';"
           "INSERT INTO progress VALUES ('debt', 1, -4295067296)");
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), INT_MAX);
    EXPECT_EQ(store->GetInt("debt"), INT_MIN);
}

// XDG_DATA_HOME counts only when it is an absolute path; empty or relative values fall through to
// HOME. An unset or empty HOME leads to a folder below the working directory.
TEST(DataDirTest, FollowsXdgThenHomeThenWorkingDirectory) {
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/ada", "/x/data/coachline"},
        {std::nullopt, "/home/ada", "/home/ada/.local/share/coachline"},
        {"", "/home/ada", "/home/ada/.local/share/coachline"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/coachline"},
        {std::nullopt, std::nullopt, "./coachline-data"},
        {std::nullopt, "", "./coachline-data"},
    };
    // Both variables are set anew for each case, and the guards put back the real environment even
    // if a check fails.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    for (const auto& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected) << c.xdg.value_or("<unset>") << " " << c.home.value_or("<unset>");
    }
}

}  // namespace
}  // namespace cl
