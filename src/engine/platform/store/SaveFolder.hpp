#pragma once
#include <filesystem>

namespace cl {

class Log;

// The folder the save is kept in: `folder`, the platform's own place for it. A save left in
// `oldFolder` (where the game kept it before) is moved over once, with one log line, and the
// old one is gone only once the new one is whole. When `folder` already holds a save, that
// one is kept and the old one stays where it was, renamed `progress.db.superseded`, so
// nothing is lost and the move is not tried again. When the old save cannot be moved (it is
// in use by another copy of the game, or a file cannot be written), the game keeps playing
// from `oldFolder` and tries again next time.
std::filesystem::path SaveFolder(const std::filesystem::path& folder, const std::filesystem::path& oldFolder, Log& log);

}  // namespace cl
