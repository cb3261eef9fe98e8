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

struct sqlite3;
struct sqlite3_stmt;

namespace cl {

// The saved game: a flat map of ints, floats and strings under case-sensitive keys.
// Reads come from a memory mirror of the table; every write is committed at once
// (WAL, synchronous=NORMAL), so it survives a crash without Flush(). Not thread-safe.
class ProgressStore {
public:
    // Entry::type values.
    enum Type : int { Int = 1, Float = 2, String = 3 };
    struct Entry {
        std::string key;
        int type;
        std::string value;  // as text, floats in shortest round-trip form
    };

    // Opens <dir>/progress.db, creating dir and file as needed. A damaged store is
    // moved aside with one log line and a fresh one is started; if no file can be
    // used at all the store lives in memory for this run. Never returns null.
    static std::unique_ptr<ProgressStore> Open(const std::filesystem::path& dir, Log& log);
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

    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);

    // Retries writes that failed (disk full, locked) in one transaction, then checkpoints.
    void Flush();
    // Moves the WAL into the database file; costs milliseconds, so call it off the frame.
    void Checkpoint();

    std::vector<Entry> All() const;  // sorted by key
    const std::filesystem::path& File() const { return file_; }  // empty when in memory

private:
    using Value = std::variant<int, float, std::string>;
    struct Problem;

    explicit ProgressStore(Log& log) : log_(&log) {}
    std::optional<Problem> Attach(const std::string& name);
    void Detach();
    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value v);
    bool Commit(const std::string& key, const Value& v);

    Log* log_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;  // keys whose last commit failed
    bool failing_ = false;                         // a failure was logged and not yet cleared
};

}  // namespace cl
