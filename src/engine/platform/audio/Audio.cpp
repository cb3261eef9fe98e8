#include "platform/audio/Audio.hpp"

#include <memory>

#include "platform/Assets.hpp"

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
    if (auto len = def.find("length"); len != def.end()) {
        if (!len->is_number() || len->get<float>() <= 0.0f) {
            error = "length: expected a number of seconds above 0";
            return nullptr;
        }
        c->length = len->get<float>();
    }
    return c;
}

}  // namespace

void RegisterAudioTypes(Registry& r) {
    r.Register<AudioSource>();
    AssetLibrary::RegisterKind(AudioClip::Kind, MakeClip);
}

}  // namespace cl
