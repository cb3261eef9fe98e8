#include "platform/store/ProgressStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <ctime>

namespace cl {

namespace fs = std::filesystem;

struct ProgressStore::Problem {
    bool damaged;  // the file itself is at fault, so moving it aside helps
    std::string why;
};

namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kCreate =
    "BEGIN;"
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT";

constexpr const char* kUpsert =
    "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Another process holding the file, or a lack of memory, says nothing about the file.
bool Transient(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_NOMEM || rc == SQLITE_INTERRUPT;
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

std::unique_ptr<ProgressStore> ProgressStore::Open(const fs::path& dir, Log& log) {
    std::unique_ptr<ProgressStore> store(new ProgressStore(log));
    const fs::path file = dir / "progress.db";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::optional<Problem> problem;
    if (ec)
        problem = Problem{false, "cannot create " + dir.string() + ": " + ec.message()};
    else
        problem = store->Attach(file.string());

    if (problem && problem->damaged && fs::exists(file, ec)) {
        // Close without the usual checkpoint, so the old files move aside as they were.
        if (store->db_) sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        store->Detach();
        const fs::path aside = MoveAside(file, ec);
        if (!ec) {
            log.Warn("progress store: " + file.string() + " was unusable (" + problem->why + "); moved it to " +
                     aside.string() + " and started a fresh save");
            problem = store->Attach(file.string());
        } else {
            problem->why += "; moving it aside failed: " + ec.message();
        }
    }
    if (!problem) {
        store->file_ = file;
        store->Checkpoint();
        return store;
    }
    store->Detach();
    log.Error("progress store: cannot use " + file.string() + " (" + problem->why +
              "); progress will not be saved this run");
    return OpenInMemory(log);
}

std::unique_ptr<ProgressStore> ProgressStore::OpenInMemory(Log& log) {
    std::unique_ptr<ProgressStore> store(new ProgressStore(log));
    // Without even an in-memory database the values still live in the mirror.
    if (store->Attach(":memory:")) store->Detach();
    return store;
}

ProgressStore::~ProgressStore() {
    Flush();
    if (!unsaved_.empty())
        log_->Error("progress store: " + std::to_string(unsaved_.size()) + " changed values could not be saved");
    Detach();
}

std::optional<ProgressStore::Problem> ProgressStore::Attach(const std::string& name) {
    auto fail = [this](int rc) { return Problem{!Transient(rc), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)}; };
    int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) return Problem{true, "the file is read-only"};
    sqlite3_busy_timeout(db_, 200);  // ride out another process briefly holding the file

    std::string version, tables;
    if ((rc = QueryOne(db_, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryOne(db_, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK) return fail(rc);
    if (version == "0" && tables == "0") {
        // Small pages: each commit appends one page to the WAL, and the save is tiny.
        if ((rc = Exec(db_, "PRAGMA page_size = 1024")) != SQLITE_OK) return fail(rc);
        if ((rc = Exec(db_, kCreate)) != SQLITE_OK) return fail(rc);
    } else if (version != std::to_string(kSchemaVersion)) {
        return Problem{true, "it is a database of another kind or version"};
    } else {
        std::string check;
        if ((rc = QueryOne(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');  // the log gets one line
            return Problem{true, "it is corrupt: " + check};
        }
    }

    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM progress", -1, &s, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    auto text = [s](int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return p ? std::string(p, sqlite3_column_bytes(s, col)) : std::string();
    };
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = text(0);
        switch (sqlite3_column_int(s, 1)) {
            case Int: values_[std::move(key)] = sqlite3_column_int(s, 2); break;
            case Float: values_[std::move(key)] = static_cast<float>(sqlite3_column_double(s, 2)); break;
            case String: values_[std::move(key)] = text(2); break;
            default: break;  // a type this build doesn't know: leave the row alone
        }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return fail(rc);

    // Only now that the file is known to be ours may it be changed.
    // No automatic checkpoint: it costs milliseconds on the writing thread.
    rc = Exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0");
    if (rc != SQLITE_OK) return fail(rc);

    sqlite3_busy_timeout(db_, 0);  // a frame's write must fail fast rather than wait
    return std::nullopt;
}

void ProgressStore::Detach() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
    upsert_ = nullptr;
    db_ = nullptr;
    values_.clear();  // a failed load may have left part of a damaged file behind
    unsaved_.clear();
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

std::string ProgressStore::GetString(std::string_view key) const {
    return GetString(key, std::string()).value();
}

std::optional<std::string> ProgressStore::GetString(std::string_view key,
                                                    std::optional<std::string> fallback) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? std::optional<std::string>(*s) : fallback;
}

bool ProgressStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void ProgressStore::SetInt(std::string_view key, int v) { Put(key, v); }
void ProgressStore::SetFloat(std::string_view key, float v) { Put(key, v); }
void ProgressStore::SetString(std::string_view key, std::string_view v) { Put(key, std::string(v)); }

void ProgressStore::Put(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(v)).first;
    } else if (it->second == v && !unsaved_.contains(key)) {
        return;  // already saved as is
    } else {
        it->second = std::move(v);
    }

    if (!Commit(it->first, it->second)) {
        unsaved_.insert(it->first);
        return;
    }
    if (auto u = unsaved_.find(key); u != unsaved_.end()) unsaved_.erase(u);
    if (failing_ && unsaved_.empty()) {
        failing_ = false;
        log_->Info("progress store: saving works again");
    }
}

bool ProgressStore::Commit(const std::string& key, const Value& v) {
    if (!upsert_) return true;  // memory only: nothing to commit to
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
                    "); keeping changes in memory and retrying on flush");
    }
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

void ProgressStore::Flush() {
    if (db_ && !unsaved_.empty()) {
        sqlite3_busy_timeout(db_, 500);  // off the frame: worth waiting for a lock
        bool ok = Exec(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
        for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = Commit(*it, values_.find(*it)->second);
        ok = ok && Exec(db_, "COMMIT") == SQLITE_OK;
        if (ok)
            unsaved_.clear();
        else
            Exec(db_, "ROLLBACK");
        sqlite3_busy_timeout(db_, 0);
        if (ok && failing_) {
            failing_ = false;
            log_->Info("progress store: saving works again");
        }
    }
    Checkpoint();
}

void ProgressStore::Checkpoint() {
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
