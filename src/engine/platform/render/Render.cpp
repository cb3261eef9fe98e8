/*
 * Builds textures, sprites and materials from their JSON definitions, and registers them along
 * with the camera, light and renderer components. Each Make function checks its definition, fills
 * a fresh asset and hands it over; at the first bad value it writes `error` and returns null, and
 * the half-filled asset is freed. Sprites and materials look their textures up in the library
 * while they are being made, so a texture has to be there before whatever names it.
 */
#include "platform/render/Render.hpp"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Assets.hpp"

namespace cl {

namespace {

// Asset definitions hold no scene references: any reference in one is an error.
class NoSceneContext : public FieldContext {
public:
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "assets cannot refer to scene objects";
        return nullptr;
    }
    Asset* ResolveAsset(std::string_view, const Json&, std::string& error) override {
        error = "assets name other assets by a plain string";
        return nullptr;
    }
};

// Guards the find() calls that follow. On a value that is not an object, nlohmann's find() just
// returns end(), so a material written as an array would pass with its defaults, since none of its
// keys is required.
bool ExpectObject(const Json& def, std::string& error) {
    if (def.is_object()) return true;
    error = "expected an object, found " + JsonTypeName(def);
    return false;
}

// A missing optional key succeeds and leaves `out` as it was, so the caller's default stands. A
// missing required key, or a value that is not a string, fails with `error` set.
bool ReadString(const Json& def, const char* key, bool required, std::string& out, std::string& error) {
    auto it = def.find(key);
    if (it == def.end()) {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    if (!it->is_string()) {
        error = std::string(key) + ": expected a string, found " + JsonTypeName(*it);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// A missing key succeeds and keeps the value `out` came with. 0 is accepted; -1 is refused, and so
// is 2.0, which the parser stores as a float.
bool ReadSize(const Json& def, const char* key, int& out, std::string& error) {
    auto it = def.find(key);
    if (it == def.end()) return true;
    if (!it->is_number_integer() || it->get<long long>() < 0) {
        error = std::string(key) + ": expected a size in pixels (an integer of 0 or more)";
        return false;
    }
    out = it->get<int>();
    return true;
}

// `where` is the value's place within the definition; the loader's own path goes behind it, so the
// message can point inside the colour.
bool ReadColor(const Json& v, const std::string& where, Color32& out, std::string& error) {
    NoSceneContext ctx;
    if (auto e = FieldTraits<Color32>::Load(out, v, ctx)) {
        error = where + e->path + ": " + e->reason;
        return false;
    }
    return true;
}

Texture* FindTexture(const AssetLibrary& lib, const Json& v, const std::string& where, std::string& error) {
    if (!v.is_string()) {
        error = where + ": expected a texture name, found " + JsonTypeName(v);
        return nullptr;
    }
    // The cast relies on the lookup being by Texture::Kind, the kind MakeTexture is registered
    // for.
    auto* t = static_cast<Texture*>(lib.Find(Texture::Kind, v.get<std::string>()));
    if (!t) error = where + ": no texture named '" + v.get<std::string>() + "' is defined before it";
    return t;
}

// Needed before a table is walked: items() also takes an array and hands out its indexes as keys,
// so a "colors" array would set properties named "0", "1" and so on. A missing table passes.
bool ExpectTable(const Json& def, const char* key, std::string& error) {
    auto it = def.find(key);
    if (it == def.end() || it->is_object()) return true;
    error = std::string(key) + ": expected an object of named properties, found " + JsonTypeName(*it);
    return false;
}

std::unique_ptr<Asset> MakeTexture(const std::string& name, const Json& def, AssetLibrary&, std::string& error) {
    if (!ExpectObject(def, error)) return nullptr;
    auto t = std::make_unique<Texture>(name);
    // The chain stops at the first failure, so `error` keeps that one's message. The picture file
    // is named here, not opened.
    if (!ReadString(def, "file", true, t->file, error) || !ReadSize(def, "width", t->width, error) ||
        !ReadSize(def, "height", t->height, error))
        return nullptr;
    return t;
}

std::unique_ptr<Asset> MakeSprite(const std::string& name, const Json& def, AssetLibrary& lib, std::string& error) {
    if (!ExpectObject(def, error)) return nullptr;
    auto s = std::make_unique<Sprite>(name);
    auto tex = def.find("texture");
    if (tex == def.end()) {
        error = "missing \"texture\"";
        return nullptr;
    }
    s->texture = FindTexture(lib, *tex, "texture", error);
    if (!s->texture) return nullptr;
    // Without a rect the sprite keeps 0, 0, 1, 1, the whole texture. [0.5, 0, 0.5, 1] would take
    // its right half.
    if (auto rect = def.find("rect"); rect != def.end()) {
        if (!rect->is_array() || rect->size() != 4) {
            error = "rect: expected [u, v, width, height], found " + JsonTypeName(*rect);
            return nullptr;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(*rect)[i].is_number()) {
                error = "rect/" + std::to_string(i) + ": expected a number";
                return nullptr;
            }
            s->rect[static_cast<int>(i)] = (*rect)[i].get<float>();
        }
    }
    return s;
}

std::unique_ptr<Asset> MakeMaterial(const std::string& name, const Json& def, AssetLibrary& lib, std::string& error) {
    if (!ExpectObject(def, error)) return nullptr;
    auto m = std::make_unique<Material>(name);
    if (auto it = def.find("shader"); it != def.end()) {
        NoSceneContext ctx;
        if (auto e = FieldTraits<MaterialShader>::Load(m->shader, *it, ctx)) {
            error = "shader: " + e->reason;
            return nullptr;
        }
    }
    // A null counts as absent and leaves the material without a main texture. In the "textures"
    // table a null is refused, because FindTexture wants a string.
    if (auto it = def.find("mainTexture"); it != def.end() && !it->is_null()) {
        m->mainTexture = FindTexture(lib, *it, "mainTexture", error);
        if (!m->mainTexture) return nullptr;
    }
    if (auto it = def.find("color"); it != def.end() && !ReadColor(*it, "color", m->color, error)) return nullptr;
    if (!ExpectTable(def, "colors", error) || !ExpectTable(def, "floats", error) ||
        !ExpectTable(def, "textures", error))
        return nullptr;
    if (auto it = def.find("colors"); it != def.end()) {
        for (const auto& [prop, v] : it->items()) {
            Color32 c;
            if (!ReadColor(v, "colors/" + prop, c, error)) return nullptr;
            m->SetColor(prop, c);
        }
    }
    if (auto it = def.find("floats"); it != def.end()) {
        for (const auto& [prop, v] : it->items()) {
            if (!v.is_number()) {
                error = "floats/" + prop + ": expected a number, found " + JsonTypeName(v);
                return nullptr;
            }
            m->SetFloat(prop, v.get<float>());
        }
    }
    if (auto it = def.find("textures"); it != def.end()) {
        for (const auto& [prop, v] : it->items()) {
            Texture* t = FindTexture(lib, v, "textures/" + prop, error);
            if (!t) return nullptr;
            m->SetTexture(prop, t);
        }
    }
    return m;
}

}  // namespace

// Components go into the registry passed in; the asset kinds go through static calls on
// AssetLibrary, so they are not tied to `r`.
void RegisterRenderTypes(Registry& r) {
    r.Register<Camera>();
    r.Register<Light>();
    r.Register<MeshRenderer>();
    r.Register<SpriteRenderer>();
    AssetLibrary::RegisterKind(Texture::Kind, MakeTexture);
    AssetLibrary::RegisterKind(Sprite::Kind, MakeSprite);
    AssetLibrary::RegisterKind(Material::Kind, MakeMaterial);
}

}  // namespace cl
