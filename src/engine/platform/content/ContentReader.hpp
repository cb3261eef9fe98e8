#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cl {

// Every read of the game's content (scenes, prefabs, textures, sounds, fonts, configuration)
// goes through one reader, so the content can come from a folder on the desktop, from an APK's
// assets on a phone, or from memory in a test. Paths are the ones the game builds below its
// content root; a reader decides what they name.
class ContentReader {
public:
    virtual ~ContentReader() = default;
    // The size of the file `file` names, or none when there is no such file (a folder is none).
    virtual std::optional<std::uintmax_t> Size(const std::filesystem::path& file) const = 0;
    // The whole file into `bytes`; false when it is missing or cannot be read.
    virtual bool Read(const std::filesystem::path& file, std::string& bytes) const = 0;
    // The files directly in `folder`, sorted by path; empty when there is no such folder.
    virtual std::vector<std::filesystem::path> List(const std::filesystem::path& folder) const = 0;

    bool Exists(const std::filesystem::path& file) const { return Size(file).has_value(); }
};

// The desktop's reader: the files themselves.
class FileContentReader final : public ContentReader {
public:
    std::optional<std::uintmax_t> Size(const std::filesystem::path& file) const override;
    bool Read(const std::filesystem::path& file, std::string& bytes) const override;
    std::vector<std::filesystem::path> List(const std::filesystem::path& folder) const override;
};

// Files held in memory, by path (compared after lexical normalisation, so "a/./b" is "a/b").
class MemoryContentReader final : public ContentReader {
public:
    void Add(const std::filesystem::path& file, std::string bytes);
    // Every file below `folder` on disk, under the same relative paths below `as`.
    void AddFolder(const std::filesystem::path& folder, const std::filesystem::path& as);

    std::optional<std::uintmax_t> Size(const std::filesystem::path& file) const override;
    bool Read(const std::filesystem::path& file, std::string& bytes) const override;
    std::vector<std::filesystem::path> List(const std::filesystem::path& folder) const override;

private:
    std::map<std::string, std::string> files_;
};

// The reader every content read uses: the files on disk until another is set. It is
// process-wide, as the content is: one game reads one content.
ContentReader& Content();
// Sets the reader (none puts the files on disk back) and returns the one it replaces.
std::shared_ptr<ContentReader> UseContentReader(std::shared_ptr<ContentReader> reader);

// Sets a reader for as long as it lives, then puts the previous one back.
class ScopedContentReader {
public:
    explicit ScopedContentReader(std::shared_ptr<ContentReader> reader)
        : previous_(UseContentReader(std::move(reader))) {}
    ~ScopedContentReader() { UseContentReader(std::move(previous_)); }
    ScopedContentReader(const ScopedContentReader&) = delete;
    ScopedContentReader& operator=(const ScopedContentReader&) = delete;

private:
    std::shared_ptr<ContentReader> previous_;
};

}  // namespace cl
