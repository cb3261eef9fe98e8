#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace cl {

// Rendering data only: headless runs keep it and draw nothing; the desktop backend draws it.

class Texture : public Asset {
public:
    static constexpr const char* Kind = "texture";
    using Asset::Asset;
    std::string file;  // below content/, PNG
    int width = 0, height = 0;
    // A picture made while the game runs (a picked avatar): RGBA rows from the top, in place
    // of a file; `serial` tells such pictures apart in a renderer's cache.
    std::vector<unsigned char> pixels;
    std::uint64_t serial = 0;
};

class Sprite : public Asset {
public:
    static constexpr const char* Kind = "sprite";
    using Asset::Asset;
    Texture* texture = nullptr;
    glm::vec4 rect{0, 0, 1, 1};  // normalised u, v, width, height within the texture
};

// The surfaces a material may ask for; "skybox" is for the sky's material, "rain" for the
// falling rain's.
enum class MaterialShader { Standard, Road, Building, Grass, Foliage, Glass, Skybox, Rain };
template <>
struct EnumNames<MaterialShader> {
    static constexpr std::array<std::string_view, 8> names{"standard", "road",  "building", "grass",
                                                           "foliage",  "glass", "skybox",   "rain"};
};

// Shared by every renderer that uses it: a change lasts for the rest of the run.
class Material : public Asset {
public:
    static constexpr const char* Kind = "material";
    using Asset::Asset;
    MaterialShader shader = MaterialShader::Standard;
    Texture* mainTexture = nullptr;
    Color32 color{255, 255, 255, 255};  // "_Color"
    std::map<std::string, Color32, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;  // "_Exposure", ...
    std::map<std::string, Texture*, std::less<>> textures;

    void SetColor(std::string_view prop, Color32 c);
    Color32 GetColor(std::string_view prop) const;
    void SetFloat(std::string_view prop, float v) { floats[std::string(prop)] = v; }
    float GetFloat(std::string_view prop) const;
    void SetTexture(std::string_view prop, Texture* t);
};

class Camera : public Component {
public:
    static constexpr const char* TypeName = "Camera";
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y, width, height
    Color32 background{120, 160, 210, 255};
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // Width over height of what this camera draws; a positive override wins (tests).
    float aspectOverride = 0.0f;
    // The picture moved across the view, in view widths and heights, the lens shifted off the
    // centre: x 0.25 draws what lies ahead halfway between the centre and the right edge.
    Vec2 lensShift{0.0f};
    float aspect() const;
    // A projection of this camera's with its lens shift applied.
    Mat4 Shifted(const Mat4& projection) const;
    // The enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main(Engine& engine);
    static void Describe(TypeBuilder<Camera>& t);
};

// Where `object` and its shown children appear through `camera` on a screen of this size, as
// the desktop draws them: the screen box (x, y from the top left, width, height, in pixels) of
// their meshes' unit bounds. Zero width and height when nothing lies ahead of the camera.
glm::vec4 ScreenBox(const Camera& camera, const GameObject& object, float width, float height);

enum class LightKind { Directional, Point, Spot };
template <>
struct EnumNames<LightKind> {
    static constexpr std::array<std::string_view, 3> names{"directional", "point", "spot"};
};

class Light : public Component {
public:
    static constexpr const char* TypeName = "Light";
    Color32 color{255, 244, 214, 255};
    float intensity = 1.0f;
    LightKind kind = LightKind::Directional;
    float range = 10.0f;
    float spotAngle = 70.0f;   // a spot's whole cone, in degrees
    float spotCutoff = 90.0f;  // degrees above its axis beyond which a spot gives no light (a dipped beam's cut)
    static void Describe(TypeBuilder<Light>& t);
};

// One of the built-in meshes (platform/render/BuiltinMeshes.hpp); any other name is refused.
class MeshRenderer : public Component {
public:
    static constexpr const char* TypeName = "MeshRenderer";
    std::string mesh = "cube";
    Material* material = nullptr;
    static void Describe(TypeBuilder<MeshRenderer>& t);
};

class SpriteRenderer : public Component {
public:
    static constexpr const char* TypeName = "SpriteRenderer";
    Sprite* sprite = nullptr;
    Color32 color{255, 255, 255, 255};
    static void Describe(TypeBuilder<SpriteRenderer>& t);
};

void RegisterRenderTypes(Registry& r);

}  // namespace cl
