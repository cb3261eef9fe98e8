// Scene and prefab files: any text is refused with one line or loads, within the limits.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Assets.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "state/RegisterGame.hpp"

namespace {

namespace fs = std::filesystem;

// A content folder of the game's own prefabs and assets, where the input is one more file.
struct Content {
    fs::path root;
    cl::AssetLibrary assets;
    // Declared after assets, which it is created from, so it is destroyed first.
    std::shared_ptr<cl::JsonSceneSource> source;

    Content() {
        coachline::RegisterAllTypes();
        const fs::path game = fs::path(COACHLINE_SOURCE_DIR) / "content";
        // The process id gives fuzzers running side by side separate folders. A folder left behind
        // under a reused id is cleared before the copy.
        root = fs::temp_directory_path() / ("coachline-fuzz-scene-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::copy(game / "prefabs", root / "prefabs");
        fs::copy_file(game / "assets.json", root / "assets.json");
        fs::copy_file(game / "scenes" / "scenes.json", root / "scenes" / "scenes.json");
        std::string error;
        assets.contentRoot = root;
        // A failure here is a broken setup and not a finding about the input, but nothing can be
        // tested without the content, so the process stops.
        if (!assets.LoadFile(root / "assets.json", error)) std::abort();
        source = cl::JsonSceneSource::Create(root, assets, error);
        if (!source) std::abort();
    }
    ~Content() { fs::remove_all(root); }
};

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// loader opens it. Truncating keeps the tail of a longer earlier input out of a shorter one.
void Put(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once, on the first input; later inputs only overwrite the same two files.
    static Content content;
    std::string error;
    const fs::path scene = content.root / "scenes" / "fuzz.scene.json";
    Put(scene, data, size);
    // Only a refusal is checked: it must give a reason, and the reason must not contain a line
    // break.
    if (!content.source->PrepareFile(scene, error) && (error.empty() || error.find('\n') != std::string::npos))
        std::abort();  // a refusal is always one line
    const fs::path prefab = content.root / "prefabs" / "fuzz.prefab.json";
    Put(prefab, data, size);
    // Without this, a reason left from the scene could pass for the prefab's own.
    error.clear();
    if (!content.source->PreparePrefab(prefab, error) && (error.empty() || error.find('\n') != std::string::npos))
        std::abort();
    return 0;
}
