/*
 * Builds audio clip assets from their JSON definitions and checks them against the sound files
 * they name. RegisterAudioTypes makes the components and the clip kind known. MakeClip looks only
 * at the JSON and opens no file, so a missing file or a wrong length comes to light only when
 * CheckClipFiles runs over the loaded library.
 */
#include "platform/audio/Audio.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Assets.hpp"
#include "platform/audio/ClipFile.hpp"

namespace cl {

namespace {

std::unique_ptr<Asset> MakeClip(const std::string& name, const Json& def, AssetLibrary&, std::string& error) {
    if (!def.is_object()) {
        error = "expected an object, found " + JsonTypeName(def);
        return nullptr;
    }
    auto c = std::make_unique<AudioClip>(name);
    auto file = def.find("file");
    if (file == def.end() || !file->is_string()) {
        error = file == def.end() ? "missing \"file\"" : "file: expected a string, found " + JsonTypeName(*file);
        return nullptr;
    }
    c->file = file->get<std::string>();
    if (auto stream = def.find("stream"); stream != def.end()) {
        if (!stream->is_boolean()) {
            error = "stream: expected true or false, found " + JsonTypeName(*stream);
            return nullptr;
        }
        c->stream = stream->get<bool>();
    }
    // Without a "length" the clip keeps the default of 1 s, and CheckClipFiles holds that value
    // against the file as well.
    if (auto len = def.find("length"); len != def.end()) {
        if (!len->is_number() || len->get<float>() <= 0.0f) {
            error = "length: expected a number of seconds above 0";
            return nullptr;
        }
        c->length = len->get<float>();
    }
    return c;
}

// A clip's stated length may round its file's; more than this is a mistake.
constexpr double kLengthTolerance = 0.01;

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f s", s);
    return buf;
}

}  // namespace

void CheckClipFiles(const AssetLibrary& assets, const std::string& where, std::vector<std::string>& errors) {
    auto kind = assets.all().find(AudioClip::Kind);
    // A library with no clips has nothing to check and adds no errors.
    if (kind == assets.all().end()) return;
    for (const auto& [name, asset] : kind->second) {
        // The cast is unchecked: it relies on the assets under this kind being the AudioClips that
        // MakeClip builds.
        const auto& clip = static_cast<const AudioClip&>(*asset);
        const std::string at = where + ": /" + AudioClip::Kind + "/" + name;
        ClipFileInfo info;
        std::string why;
        if (!ReadClipFile(assets.contentRoot / clip.file, info, why)) {
            // The length is compared only when the file could be read, so a clip adds at most one
            // line. A stated 2.5 s passes for a file of 2.505 s and is reported for one of 2.52 s.
            errors.push_back(at + "/file: " + clip.file + ": " + why);
        } else if (std::abs(info.seconds() - clip.length) > kLengthTolerance) {
            errors.push_back(at + "/length: " + Seconds(clip.length) + ", but " + clip.file + " lasts " +
                             Seconds(info.seconds()));
        }
    }
}

void RegisterAudioTypes(Registry& r) {
    r.Register<AudioSource>();
    r.Register<AudioListener>();
    AssetLibrary::RegisterKind(AudioClip::Kind, MakeClip);
}

}  // namespace cl
