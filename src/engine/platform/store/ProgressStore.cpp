#include "platform/store/ProgressStore.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>

namespace cl {

namespace fs = std::filesystem;

struct ProgressStore::Problem {
    enum Kind {
        Trouble,  // the file may be fine: leave it where it is and retry
        Damaged,  // the file itself is at fault, so moving it aside helps
        Newer,    // a save of a later version of the game: read it, never write it
    } kind;
    std::string why;
};

namespace {

constexpr int kSchemaVersion = 1;
// Opening waits this long for another process briefly holding the file; a frame's write never waits.
constexpr int kOpenWaitMs = 2000;
constexpr int kFlushWaitMs = 500;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Only SQLite's own verdict on the bytes says the file is damaged; every other error is trouble.
bool Damage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a one-value query; rc is SQLITE_OK when a value came back.
int QueryOne(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out.assign(text ? text : "");
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(s);
    return rc;
}

template <class Values>
int ReadRows(sqlite3* db, Values& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM progress", -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    auto text = [s](int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return p ? std::string(p, sqlite3_column_bytes(s, col)) : std::string();
    };
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = text(0);
        switch (sqlite3_column_int(s, 1)) {
            case ProgressStore::Int: {
                // Read whole and clamped: a value beyond an int must not wrap (2^32 + 100000 is not 100000).
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                out[std::move(key)] = static_cast<int>(std::clamp<sqlite3_int64>(
                    v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                break;
            }
            case ProgressStore::Float:
                out[std::move(key)] = static_cast<float>(sqlite3_column_double(s, 2));
                break;
            case ProgressStore::String:
                out[std::move(key)] = text(2);
                break;
            default:
                break;  // a type this build doesn't know: leave the row alone
        }
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's URI form of a path, so that '?' or '#' in a folder name stay part of it.
std::string Uri(const fs::path& file, const char* query) {
    std::string out = "file:";
    for (char ch : fs::absolute(file).string()) {
        if (ch == '?' || ch == '#' || ch == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[static_cast<unsigned char>(ch) >> 4];
            out += kHex[ch & 0xf];
        } else {
            out += ch;
        }
    }
    return out + query;
}

std::uintmax_t SizeOr0(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

fs::path MoveAside(const fs::path& file, std::error_code& ec) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = file.string() + ".damaged-" + stamp;
    fs::path aside = base;
    for (int n = 2; fs::exists(aside); ++n) aside = base + "-" + std::to_string(n);

    fs::rename(file, aside, ec);
    if (ec) return {};
    // A stale WAL left beside a fresh database would be replayed into it, so it must go.
    for (const char* side : {"-wal", "-shm"}) {
        const fs::path from = file.string() + side;
        std::error_code sideEc;
        if (!fs::exists(from, sideEc)) continue;
        fs::rename(from, aside.string() + side, sideEc);
        if (sideEc) fs::remove(from, sideEc);
    }
    return aside;
}

}  // namespace

std::unique_ptr<ProgressStore> ProgressStore::Open(const fs::path& dir, Log& log, const std::string& vfs) {
    std::unique_ptr<ProgressStore> store(new ProgressStore(log));
    store->path_ = dir / "progress.db";
    store->vfs_ = vfs;
    store->Start();
    return store;
}

std::unique_ptr<ProgressStore> ProgressStore::OpenInMemory(Log& log) {
    return std::unique_ptr<ProgressStore>(new ProgressStore(log));
}

ProgressStore::~ProgressStore() {
    Flush();
    if (!unsaved_.empty())
        log_->Error("progress store: " + std::to_string(unsaved_.size()) + " changed values could not be saved");
    Disconnect();
}

void ProgressStore::Start() {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (ec) return Wait("cannot create " + path_.parent_path().string() + ": " + ec.message());
    if (lock_.Acquire(path_) == SaveLock::State::TakenElsewhere)
        return Freeze("another copy of the game is using " + path_.parent_path().string(), true);

    Values loaded;
    std::optional<Problem> problem = ConnectAfterMovingDamage(loaded);
    if (!problem) {
        values_ = std::move(loaded);
        file_ = path_;
        mode_ = Mode::Saving;
        Checkpoint();
        return;
    }
    Disconnect();
    if (problem->kind == Problem::Newer) return Freeze(problem->why, true, true);
    // Trouble: what the file holds is still the player's, so play from it if it can be read.
    if (SizeOr0(path_) == 0 || Snapshot(values_)) return Wait(problem->why);
    Freeze("it can neither be opened (" + problem->why + ") nor read", false);
}

std::optional<ProgressStore::Problem> ProgressStore::ConnectAfterMovingDamage(Values& loaded) {
    std::optional<Problem> problem = Connect(loaded);
    if (!problem || problem->kind != Problem::Damaged) return problem;
    // Close without the usual checkpoint, so the old files move aside as they were.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Disconnect();
    loaded.clear();  // a failed load may have left part of a damaged file behind
    std::error_code ec;
    const fs::path aside = MoveAside(path_, ec);
    if (ec) return Problem{Problem::Trouble, problem->why + "; moving it aside failed: " + ec.message()};
    log_->Warn("progress store: " + path_.string() + " was unusable (" + problem->why + "); moved it to " +
               aside.string() + " and started a fresh save");
    problem = Connect(loaded);
    if (problem) problem->kind = Problem::Trouble;  // a fresh file is never moved aside again
    return problem;
}

std::optional<ProgressStore::Problem> ProgressStore::Connect(Values& loaded) {
    Disconnect();
    if (lock_.held()) RemoveUnwritableSideFiles();
    // A save of a newer game stays byte for byte as it is, its WAL too: opening it for
    // writing would fold the WAL in on close, or make one beside it.
    if (const std::optional<long> format = SavedFormat(); format && *format > kSchemaVersion)
        return Problem{Problem::Newer,
                       "it was saved by a newer version of the game (format " + std::to_string(*format) + ")"};
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             vfs_.empty() ? nullptr : vfs_.c_str());
    if (rc != SQLITE_OK) return Failure(rc);
    sqlite3_busy_timeout(db_, kOpenWaitMs);
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    const Problem notWritable{Problem::Trouble, "the file or its folder cannot be written"};

    std::string version, tables;
    if ((rc = QueryOne(db_, "PRAGMA user_version", version)) != SQLITE_OK) return Failure(rc);
    if ((rc = QueryOne(db_, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK) return Failure(rc);
    if (version == "0" && tables == "0") {
        if (readOnly) return notWritable;
        if (std::optional<Problem> p = CreateTables(version)) return p;
    }
    if (std::optional<Problem> p = CheckOurs(version)) return p;
    if (readOnly) return notWritable;

    if ((rc = ReadRows(db_, loaded)) != SQLITE_OK) return Failure(rc);
    // Only now that the file is known to be ours may it be changed.
    // No automatic checkpoint: it costs milliseconds on the writing thread.
    std::string journal;
    if ((rc = QueryOne(db_, "PRAGMA journal_mode = WAL", journal)) != SQLITE_OK) return Failure(rc);
    if (journal != "wal") return notWritable;
    rc = Exec(db_, "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0");
    if (rc != SQLITE_OK) return Failure(rc);
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return Failure(rc);

    sqlite3_busy_timeout(db_, 0);  // a frame's write must fail fast rather than wait
    return std::nullopt;
}

ProgressStore::Problem ProgressStore::Failure(int rc) const {
    return Problem{Damage(rc) ? Problem::Damaged : Problem::Trouble, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
}

void ProgressStore::RemoveUnwritableSideFiles() const {
    // SQLite makes the WAL and its index with the save's permissions, so a save that was
    // read-only leaves them so after it is writable again. The index is rebuilt from the
    // WAL, and an empty WAL holds nothing: with no other copy of the game on the save
    // (the lock says so) both can go.
    for (const char* side : {"-shm", "-wal"}) {
        const fs::path p = path_.string() + side;
        const bool index = side[1] == 's';
        std::error_code ec;
        if (fs::exists(p, ec) && ::access(p.c_str(), W_OK) != 0 && (index || SizeOr0(p) == 0)) fs::remove(p, ec);
    }
}

std::optional<ProgressStore::Problem> ProgressStore::CreateTables(std::string& version) {
    // Small pages: each commit appends one page to the WAL, and the save is tiny.
    int rc = Exec(db_, "PRAGMA page_size = 1024");
    if (rc != SQLITE_OK) return Failure(rc);
    // Another copy may be creating it at the same moment: whoever comes second finds it made.
    if ((rc = Exec(db_, "BEGIN IMMEDIATE")) != SQLITE_OK) return Failure(rc);
    rc = QueryOne(db_, "PRAGMA user_version", version);
    if (rc == SQLITE_OK && version == "0" && (rc = Exec(db_, kCreate)) == SQLITE_OK)
        rc = Exec(db_, "PRAGMA user_version = 1");
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        const Problem p = Failure(rc);
        Exec(db_, "ROLLBACK");
        return p;
    }
    if ((rc = QueryOne(db_, "PRAGMA user_version", version)) != SQLITE_OK) return Failure(rc);
    return std::nullopt;
}

std::optional<ProgressStore::Problem> ProgressStore::CheckOurs(const std::string& version) {
    long number = 0;
    std::from_chars(version.data(), version.data() + version.size(), number);
    if (number > kSchemaVersion)
        return Problem{Problem::Newer, "it was saved by a newer version of the game (format " + version + ")"};
    if (number != kSchemaVersion) return Problem{Problem::Damaged, "it is a database of another kind"};
    std::string columns;
    int rc = QueryOne(db_, "SELECT count(*) FROM pragma_table_info('progress') WHERE name IN ('key', 'type', 'value')",
                      columns);
    if (rc != SQLITE_OK) return Failure(rc);
    if (columns != "3") return Problem{Problem::Damaged, "it is a database of another kind"};
    std::string check;
    if ((rc = QueryOne(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return Failure(rc);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');  // the log gets one line
        return Problem{Problem::Damaged, "it is corrupt: " + check};
    }
    return std::nullopt;
}

void ProgressStore::Disconnect() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
    upsert_ = nullptr;
    db_ = nullptr;
    file_.clear();
}

bool ProgressStore::ReadOnly(const std::function<int(sqlite3*)>& query, bool untouched) const {
    const fs::path wal = path_.string() + "-wal";
    auto read = [&](const std::string& uri, const std::string& vfs) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 vfs.empty() ? nullptr : vfs.c_str());
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kOpenWaitMs);
            rc = query(db);
        }
        sqlite3_close(db);
        return rc == SQLITE_OK;
    };
    // Read-only, beside another copy that may be writing (which may make the WAL's index).
    // Untouched, nothing is made beside the file: with no WAL to replay the file alone is
    // the save, else a copy elsewhere replays it. A full disk cannot make the index either.
    if (!untouched && read(Uri(path_, "?mode=ro"), vfs_)) return true;
    if (SizeOr0(wal) == 0) return read(Uri(path_, "?immutable=1"), vfs_);

    std::error_code ec;
    const fs::path copy = fs::temp_directory_path(ec) / ("coachline-save-" + std::to_string(getpid()));
    bool ok = !ec && fs::create_directories(copy, ec) && !ec;
    ok = ok && fs::copy_file(path_, copy / "progress.db", ec) && fs::copy_file(wal, copy / "progress.db-wal", ec);
    ok = ok && read(Uri(copy / "progress.db", ""), {});
    fs::remove_all(copy, ec);
    return ok;
}

bool ProgressStore::Snapshot(Values& out, bool untouched) const {
    Values rows;
    if (!ReadOnly([&rows](sqlite3* db) { return ReadRows(db, rows); }, untouched)) return false;
    out = std::move(rows);
    return true;
}

std::optional<long> ProgressStore::SavedFormat() const {
    if (SizeOr0(path_) == 0) return std::nullopt;
    std::string version;
    if (!ReadOnly([&version](sqlite3* db) { return QueryOne(db, "PRAGMA user_version", version); }, true))
        return std::nullopt;
    long number = 0;
    std::from_chars(version.data(), version.data() + version.size(), number);
    return number;
}

void ProgressStore::Wait(const std::string& why) {
    mode_ = Mode::Waiting;
    failing_ = true;
    log_->Error("progress store: cannot save to " + path_.string() + " (" + why +
                "); the game goes on from memory and progress will not be saved until the file can be written "
                "again (retried at every scene load)");
}

void ProgressStore::Freeze(const std::string& why, bool readSave, bool untouched) {
    mode_ = Mode::Frozen;
    const bool read = readSave && Snapshot(values_, untouched);
    log_->Warn("progress store: " + path_.string() + ": " + why +
               (read ? "; playing from it, but nothing of this run will be saved"
                     : "; playing from a fresh start, and nothing of this run will be saved") +
               " (the file is left as it is)");
}

void ProgressStore::Retry() {
    if (mode_ != Mode::Waiting) return;
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (ec) return;
    if (!lock_.held() && lock_.Acquire(path_) == SaveLock::State::TakenElsewhere) {
        return Freeze("another copy of the game is using " + path_.parent_path().string(), false);
    }
    Values loaded;
    std::optional<Problem> problem = ConnectAfterMovingDamage(loaded);
    if (problem) {
        Disconnect();
        if (problem->kind == Problem::Newer) Freeze(problem->why, false);
        return;
    }
    file_ = path_;
    mode_ = Mode::Saving;
    if (loaded.empty()) {
        // A fresh file (none was there, or a damaged one went aside): it gets everything.
        for (const auto& [key, v] : values_) unsaved_.insert(key);
    } else {
        // What this run changed wins; the rest may have moved on meanwhile.
        for (auto& [key, v] : loaded)
            if (!unsaved_.contains(key)) values_[key] = std::move(v);
    }
    CommitPending(kFlushWaitMs);
}

const ProgressStore::Value* ProgressStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int ProgressStore::GetInt(std::string_view key) const {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : 0;
}

float ProgressStore::GetFloat(std::string_view key) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : 0.0f;
}

std::string ProgressStore::GetString(std::string_view key) const { return GetString(key, std::string()).value(); }

std::optional<std::string> ProgressStore::GetString(std::string_view key, std::optional<std::string> fallback) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? std::optional<std::string>(*s) : fallback;
}

bool ProgressStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

bool ProgressStore::SetInt(std::string_view key, int v) { return Put(key, v); }
bool ProgressStore::SetFloat(std::string_view key, float v) { return Put(key, v); }
bool ProgressStore::SetString(std::string_view key, std::string_view v) { return Put(key, std::string(v)); }

bool ProgressStore::Put(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(v)).first;
    } else if (it->second == v && !unsaved_.contains(key)) {
        return true;  // already saved as is
    } else {
        it->second = std::move(v);
    }

    if (mode_ == Mode::Memory) return true;
    if (mode_ != Mode::Saving || depth_ > 0) {
        // Outside Saving it waits for the file; inside a transaction, for the action's end.
        unsaved_.insert(it->first);
        return false;
    }
    if (unsaved_.empty() || (unsaved_.size() == 1 && unsaved_.contains(key))) {
        if (!Commit(it->first, it->second)) {
            unsaved_.insert(it->first);
            return false;
        }
        unsaved_.clear();
        Recovered();
        Committed();
        return true;
    }
    // Earlier changes are still waiting: write them all with this one, or none.
    unsaved_.insert(it->first);
    CommitPending(0);
    return !unsaved_.contains(key);
}

bool ProgressStore::Commit(const std::string& key, const Value& v) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(v.index()) + 1);
    if (const int* i = std::get_if<int>(&v))
        sqlite3_bind_int(upsert_, 3, *i);
    else if (const float* f = std::get_if<float>(&v))
        sqlite3_bind_double(upsert_, 3, *f);
    else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE && !failing_) {
        failing_ = true;
        log_->Error("progress store: could not save \"" + key + "\" (" + sqlite3_errmsg(db_) +
                    "); keeping changes in memory and retrying at the next scene load");
    }
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

void ProgressStore::CommitPending(int waitMs) {
    // Inside a transaction nothing is committed: the action's writes go together at its end.
    if (mode_ != Mode::Saving || unsaved_.empty() || depth_ > 0) return;
    sqlite3_busy_timeout(db_, waitMs);
    bool ok = Exec(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = Commit(*it, values_.find(*it)->second);
    ok = ok && Exec(db_, "COMMIT") == SQLITE_OK;
    if (!ok && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    sqlite3_busy_timeout(db_, 0);
    if (!ok) return;
    unsaved_.clear();
    Recovered();
    Committed();
}

void ProgressStore::Committed() {
    ++commits_;
    if (commitHook_) commitHook_(commits_);
}

void ProgressStore::EndTransaction() {
    if (--depth_ > 0) return;
    CommitPending(0);
}

void ProgressStore::Recovered() {
    if (!failing_) return;
    failing_ = false;
    log_->Info("progress store: saving works again; everything is in " + path_.string());
}

void ProgressStore::Flush() { Checkpoint(); }

void ProgressStore::Checkpoint() {
    Retry();
    CommitPending(kFlushWaitMs);
    if (!db_) return;
    // TRUNCATE also shrinks the WAL file back to nothing.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        log_->Warn(std::string("progress store: checkpoint failed (") + sqlite3_errmsg(db_) + ")");
}

std::vector<ProgressStore::Entry> ProgressStore::All() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) {
        Entry& e = out.emplace_back(Entry{key, static_cast<int>(v.index()) + 1, {}});
        if (const int* i = std::get_if<int>(&v)) {
            e.value = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&v)) {
            char buf[32];
            e.value.assign(buf, std::to_chars(buf, buf + sizeof buf, *f).ptr);
        } else {
            e.value = std::get<std::string>(v);
        }
    }
    return out;
}

}  // namespace cl
