#include "platform/store/SaveFolder.hpp"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Log.hpp"
#include "platform/store/SaveLock.hpp"

namespace cl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSave = "progress.db";
// The write-ahead log may hold the last writes of a game that ended without closing the store.
constexpr const char* kSides[] = {"-wal", "-shm"};

fs::path Side(const fs::path& file, const char* side) { return file.string() + side; }

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) || a.lexically_normal() == b.lexically_normal();
}

// Renames the old save and its side files to progress.db.superseded (or -2, -3...).
bool KeepAside(const fs::path& old, fs::path& aside, std::error_code& ec) {
    const std::string base = old.string() + ".superseded";
    aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(Side(aside, "-wal"), ec); ++n)
        aside = base + "-" + std::to_string(n);
    for (const char* side : kSides)
        if (fs::exists(Side(old, side), ec)) fs::rename(Side(old, side), Side(aside, side), ec);
    if (!ec) fs::rename(old, aside, ec);
    return !ec;
}

// Copies the save and its side files in under temporary names, then renames them into
// place, the database last: until it is there, the new folder holds no save, so a move cut
// short is simply made again.
bool CopyOver(const fs::path& old, const fs::path& to, std::error_code& ec) {
    fs::create_directories(to.parent_path(), ec);
    if (ec) return false;
    std::vector<std::pair<fs::path, fs::path>> moves;
    for (const char* side : kSides) {
        if (fs::exists(Side(old, side), ec))
            moves.emplace_back(Side(old, side), Side(to, side));
        else if (fs::remove(Side(to, side), ec); ec)  // a stray log there would be replayed into the save
            return false;
    }
    moves.emplace_back(old, to);
    for (const auto& [from, dest] : moves)
        if (!fs::copy_file(from, Side(dest, ".moving"), fs::copy_options::overwrite_existing, ec)) break;
    for (std::size_t i = 0; !ec && i < moves.size(); ++i)
        fs::rename(Side(moves[i].second, ".moving"), moves[i].second, ec);
    if (ec) {
        std::error_code ignored;
        for (const auto& [from, dest] : moves) fs::remove(Side(dest, ".moving"), ignored);
        for (std::size_t i = 0; i + 1 < moves.size(); ++i) fs::remove(moves[i].second, ignored);
        return false;
    }
    std::error_code ignored;
    fs::remove(old, ignored);
    for (const char* side : kSides) fs::remove(Side(old, side), ignored);
    return true;
}

}  // namespace

fs::path SaveFolder(const fs::path& folder, const fs::path& oldFolder, Log& log) {
    std::error_code ec;
    const fs::path old = oldFolder / kSave;
    if (oldFolder.empty() || SameFolder(folder, oldFolder) || !fs::is_regular_file(old, ec)) return folder;

    SaveLock lock;
    if (lock.Acquire(old) == SaveLock::State::TakenElsewhere) {
        log.Warn("saved game: " + old.string() + " is in use by another copy of the game; it is played from there");
        return oldFolder;
    }
    const fs::path save = folder / kSave;
    if (fs::exists(save, ec)) {
        fs::path aside;
        if (!KeepAside(old, aside, ec)) {
            log.Warn("saved game: " + save.string() + " is played; the older " + old.string() +
                     " stays, but cannot be renamed (" + ec.message() + ")");
            return folder;
        }
        log.Info("saved game: " + save.string() + " is played; the older one from " + old.string() + " is kept as " +
                 aside.string());
        return folder;
    }
    if (!CopyOver(old, save, ec)) {
        log.Warn("saved game: cannot move " + old.string() + " to " + folder.string() + " (" + ec.message() +
                 "); it is played from where it is");
        return oldFolder;
    }
    lock.Release();
    fs::remove(Side(old, ".lock"), ec);
    log.Info("saved game: moved from " + old.string() + " to " + save.string());
    return folder;
}

}  // namespace cl
