#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Log.hpp"
#include "platform/store/SaveLock.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace cl {

// The saved game: a flat map of ints, floats and strings under case-sensitive keys.
// Reads come from a memory mirror of the table; every write is committed at once
// (WAL, synchronous=NORMAL), so it survives a crash without Flush(). Not thread-safe.
//
// Only a file that is damaged (not a database, corrupt, failing quick_check, not a save of
// this game) is ever moved aside. Any other trouble (a full disk, an I/O error, a read-only
// file or folder, a file of another user) leaves the file where it is: the game plays from
// memory and Flush()/Checkpoint() retry until everything is written. A save of a newer
// format, or one that another copy of the game is using, is played from but never written.
class ProgressStore {
public:
    // Entry::type values.
    enum Type : int { Int = 1, Float = 2, String = 3 };
    struct Entry {
        std::string key;
        int type;
        std::string value;  // as text, floats in shortest round-trip form
    };

    // Opens <dir>/progress.db, creating dir and file as needed, with one log line for any
    // problem. Never returns null. `vfs` names an SQLite VFS (tests inject faults with one).
    static std::unique_ptr<ProgressStore> Open(const std::filesystem::path& dir, Log& log, const std::string& vfs = {});
    static std::unique_ptr<ProgressStore> OpenInMemory(Log& log);
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // A missing key, or one holding another type, reads as that type's zero.
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    // fallback unless a string is stored under key.
    std::optional<std::string> GetString(std::string_view key, std::optional<std::string> fallback) const;
    bool HasKey(std::string_view key) const;

    // The value is readable at once either way; false when it is not (yet) on disk.
    bool SetInt(std::string_view key, int v);
    bool SetFloat(std::string_view key, float v);
    bool SetString(std::string_view key, std::string_view v);

    // Joins the writes of one player action (a purchase pays and sets the item): while the
    // outermost Transaction lives, writes are readable at once but held back; when it ends
    // they are committed together. The file never holds part of an action: if that commit
    // fails they stay pending together and are retried as one, like any unsaved change.
    // Transactions nest; only the outermost one commits.
    class Transaction {
    public:
        explicit Transaction(ProgressStore& store) : store_(store) { ++store_.depth_; }
        ~Transaction() { store_.EndTransaction(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        ProgressStore& store_;
    };

    // Called after each commit reaches the file, with the number of commits so far. Tests
    // use it to kill the game between two commits; the game sets none.
    void SetCommitHook(std::function<void(int)> hook) { commitHook_ = std::move(hook); }

    // Writes whatever is pending (reopening the file if it could not be used), then checkpoints.
    void Flush();
    // Moves the WAL into the database file, and retries pending writes; costs milliseconds,
    // so call it off the frame.
    void Checkpoint();

    std::vector<Entry> All() const;  // sorted by key
    // The file being written; empty while none is.
    const std::filesystem::path& File() const { return file_; }
    // Where later log lines go (the log they went to is ending).
    void SetLog(Log& log) { log_ = &log; }
    // Changes not on disk yet.
    std::size_t Unsaved() const { return unsaved_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    struct Problem;
    enum class Mode {
        Saving,   // the file is open and written
        Waiting,  // the file cannot be used now: play from memory and retry
        Frozen,   // the file must not be written this run: play from memory only
        Memory,   // no file at all, by request
    };

    explicit ProgressStore(Log& log) : log_(&log) {}
    void Start();
    void Retry();
    // Opens the save, makes its table if it is new and reads it into `loaded`, once it is known
    // to be the game's own; the problem otherwise.
    std::optional<Problem> Connect(Values& loaded);
    // What an SQLite result code says about the save.
    Problem Failure(int rc) const;
    // Side files left unwritable by a read-only save that is writable again.
    void RemoveUnwritableSideFiles() const;
    // Makes the table of a new, empty file; `version` is the format read after.
    std::optional<Problem> CreateTables(std::string& version);
    // A problem unless the open file is a save of this format, whole.
    std::optional<Problem> CheckOurs(const std::string& version);
    std::optional<Problem> ConnectAfterMovingDamage(Values& loaded);
    void Disconnect();
    // Runs a read on a read-only view of the save; untouched, nothing is made beside the file.
    bool ReadOnly(const std::function<int(sqlite3*)>& query, bool untouched) const;
    bool Snapshot(Values& out, bool untouched = false) const;
    // The save's format number, read untouched; none when there is no readable save.
    std::optional<long> SavedFormat() const;
    void Wait(const std::string& why);
    void Freeze(const std::string& why, bool readSave, bool untouched = false);
    const Value* Find(std::string_view key) const;
    bool Put(std::string_view key, Value v);
    bool Commit(const std::string& key, const Value& v);
    void CommitPending(int waitMs);
    void Recovered();
    void Committed();
    void EndTransaction();

    Log* log_;
    std::filesystem::path path_;  // where the save lives (empty in memory)
    std::filesystem::path file_;  // path_ while it is being written
    std::string vfs_;
    Mode mode_ = Mode::Memory;
    SaveLock lock_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    Values values_;
    std::set<std::string, std::less<>> unsaved_;  // keys whose last change is not on disk
    bool failing_ = false;                        // a failure was logged and not yet cleared
    int depth_ = 0;                               // open Transactions
    int commits_ = 0;                             // commits that reached the file
    std::function<void(int)> commitHook_;
};

}  // namespace cl
