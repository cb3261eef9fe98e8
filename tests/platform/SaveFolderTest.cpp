#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>

#include "platform/Log.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/store/SaveFolder.hpp"

namespace cl {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("coachline-savefolder-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        oldDir_ = root_ / "share" / "coachline";
        newDir_ = root_ / "share" / "CoachlineGames" / "Coachline";
        log_.SetEcho(nullptr);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A save of `coins` in `dir`, closed as a game that ends leaves it.
    void Save(const fs::path& dir, int coins) {
        Log quiet;
        quiet.SetEcho(nullptr);
        ProgressStore::Open(dir, quiet)->SetInt("coins", coins);
    }
    int Coins(const fs::path& dir) {
        Log quiet;
        quiet.SetEcho(nullptr);
        return ProgressStore::Open(dir, quiet)->GetInt("coins");
    }
    std::size_t LogLines() const { return log_.Written(); }

    fs::path root_, oldDir_, newDir_;
    Log log_;
};

// Where earlier versions kept the save and where the platform keeps it now: the player's
// coins are in the folder the game then plays from, whatever was there before.
TEST_F(SaveFolderTest, AnOldSaveMovesOverOnceAndNothingIsLost) {
    std::unique_ptr<ProgressStore> running;  // a game still playing from the old folder
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool movesToNew;      // else the game plays from the old folder
        int coins;            // in the folder played from
        const char* logged;   // the one line, or none
        bool oldSaveStays;    // progress.db still in the old folder
        bool supersededKept;  // the old save kept beside, renamed
        bool nextStartInNew;  // where the next start plays from
    } cases[] = {
        {"no old save", [] {}, true, 0, nullptr, false, false, true},
        {"an old save only", [&] { Save(oldDir_, 1200); }, true, 1200, "saved game: moved from", false, false, true},
        {"an old save whose last writes are only in its write-ahead log",
         [&] {
             Log quiet;
             quiet.SetEcho(nullptr);
             auto open = ProgressStore::Open(root_ / "crashed", quiet);
             open->SetInt("coins", 700);
             ASSERT_TRUE(fs::exists(root_ / "crashed" / "progress.db-wal"));
             fs::create_directories(oldDir_);
             for (const char* f : {"progress.db", "progress.db-wal"}) fs::copy_file(root_ / "crashed" / f, oldDir_ / f);
         },
         true, 700, "saved game: moved from", false, false, true},
        {"both: the new one is played, the old one kept beside it",
         [&] {
             Save(oldDir_, 1200);
             Save(newDir_, 50);
         },
         true, 50, "is kept as", false, true, true},
        {"an old save another copy of the game is playing",
         [&] {
             Save(oldDir_, 1200);
             Log quiet;
             quiet.SetEcho(nullptr);
             running = ProgressStore::Open(oldDir_, quiet);
         },
         false, 1200, "in use by another copy", true, false, true},
        {"a new folder that cannot be made",
         [&] {
             Save(oldDir_, 1200);
             fs::create_directories(newDir_.parent_path().parent_path());
             std::ofstream(newDir_.parent_path()) << "a file where the folder would go";
         },
         false, 1200, "cannot move", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_);
        fs::create_directories(root_);
        log_.Clear();
        c.setUp();
        const std::string oldBytes = ReadBytes(oldDir_ / "progress.db");

        const fs::path played = SaveFolder(newDir_, oldDir_, log_);
        running.reset();
        EXPECT_EQ(played, c.movesToNew ? newDir_ : oldDir_);
        if (c.logged) {
            ASSERT_EQ(LogLines(), 1u);
            EXPECT_TRUE(log_.Contains(c.logged)) << log_.Lines().front();
        } else {
            EXPECT_EQ(LogLines(), 0u);
        }
        EXPECT_EQ(fs::exists(oldDir_ / "progress.db"), c.oldSaveStays);
        EXPECT_EQ(fs::exists(oldDir_ / "progress.db.superseded"), c.supersededKept);
        if (c.supersededKept) {
            EXPECT_EQ(ReadBytes(oldDir_ / "progress.db.superseded"), oldBytes);
        }
        for (const auto& e : fs::recursive_directory_iterator(root_))
            EXPECT_NE(e.path().extension(), ".moving") << e.path();
        EXPECT_EQ(Coins(played), c.coins);

        // Once moved, the next start finds nothing to do; one that could not move tries again.
        log_.Clear();
        const fs::path next = SaveFolder(newDir_, oldDir_, log_);
        EXPECT_EQ(next, c.nextStartInNew ? newDir_ : oldDir_);
        if (c.movesToNew) {
            EXPECT_EQ(LogLines(), 0u);
        }
        EXPECT_EQ(Coins(next), c.coins);
    }
}

TEST_F(SaveFolderTest, NoOldFolderOrTheSameFolderIsLeftAlone) {
    Save(newDir_, 5);
    for (const fs::path& old : {fs::path{}, newDir_, newDir_ / "."}) {
        EXPECT_EQ(SaveFolder(newDir_, old, log_), newDir_) << old;
        EXPECT_EQ(LogLines(), 0u);
        EXPECT_EQ(Coins(newDir_), 5);
    }
}

}  // namespace
}  // namespace cl
