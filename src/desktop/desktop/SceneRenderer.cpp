#include "desktop/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/BitHash.hpp"
#include "desktop/TextureCache.hpp"
#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

namespace {

constexpr cl::Vec3 kDayZenith{0.20f, 0.42f, 0.80f};
constexpr cl::Vec3 kDayHorizon{0.70f, 0.81f, 0.92f};
constexpr cl::Vec3 kDayGround{0.42f, 0.44f, 0.42f};
constexpr float kSpritePixelsPerUnit = 100.0f;
// In a draw's params.z: the standard shader multiplies its colour by the texture.
constexpr float kTexturedSurface = -1.0f;
constexpr glm::vec4 kNoFog{0.0f, 1.0f, 0.0f, 0.0f};
// How much of the sky's horizon colour lights a side turned from the sun (the sky's colours
// darken with its exposure, so night stays dark).
constexpr float kSkyFill = 0.4f;
// The ground slabs the sky's cut considers, biggest first.
constexpr std::size_t kGroundSlabs = 8;
// The sun's map covers the ground around the bus (the chase camera looks at it from behind)
// at about 6 cm a texel; farther away only the sky's light and the ambient shade.
constexpr int kShadowMapSize = 1024;
constexpr float kShadowRadius = 30.0f;  // metres of the sun's map around the camera's view
constexpr float kShadowDepth = 600.0f;
// Round shapes smaller than this share of their distance (about a dozen pixels across at 720p)
// are drawn coarse; below the second (about 60 pixels), middling.
constexpr float kCoarseBelow = 0.02f;
constexpr float kMediumBelow = 0.1f;
// A mini-map is drawn again every third frame (20 times a second at 60 fps); its marker lags by
// two frames at most.
constexpr int kInsetInterval = 3;
// Roofs seen from above, as the facade program shades them.
constexpr float kRoofShade = 0.5f;
// A map is read, not looked at: it keeps the light of a clear day whatever the sky does, so it
// stays as readable at night and in a storm as at noon.
constexpr cl::Vec3 kMapToSun{0.3f, 0.8f, 0.3f};
constexpr cl::Vec3 kMapSun{0.8f, 0.78f, 0.72f};
constexpr cl::Vec3 kMapAmbient{0.45f};

// FNV-1a over some bytes, onto `h`.
void MixHash(std::uint64_t& h, const void* data, std::size_t bytes) {
    // The bytes are taken raw and in order: 0.0f and -0.0f hash differently, and a type with
    // padding would mix in noise.
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

cl::Vec3 Rgb(cl::Color32 c) { return cl::Vec3(c.ToFloat()); }

// A spot light's half cone, as the cosine of its angle, from its whole cone in degrees.
float SpotCos(const cl::Light& light) {
    return std::cos(glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f));
}
// Rain: streaks at full density in a box around the eye, how they fall and how they look.
constexpr int kRainStreaks = 900;
constexpr float kRainBox = 26.0f;
constexpr float kRainHeight = 16.0f;
constexpr float kRainFall = 14.0f;  // m/s of scaled time
constexpr cl::Vec3 kRainStreak{0.025f, 0.75f, 0.025f};
constexpr float kRainClear = 3.0f;  // m around the eye without streaks

// The sky's brightness for an exposure: full day at 8, dusk near 1.5, night at 0.45 and below.
float SkyBrightness(float exposure) {
    // Exposure is measured in doublings above 0.4 and scaled so that 8, twenty times as much,
    // gives 1. An exposure of 1.5 gives 0.44, the power lifts that to 0.52, and the brightness is
    // 0.54. Returning early also keeps zero out of the logarithm.
    if (exposure <= 0.4f) return 0.05f;
    const float b = std::clamp(std::log2(exposure / 0.4f) / std::log2(20.0f), 0.0f, 1.0f);
    return 0.05f + 0.95f * std::pow(b, 0.8f);
}

// A repeatable number in [0, 1) for streak i's coordinate k.
float StreakHash(int i, int k) {
    // Depends on i and k alone, so a streak keeps its place and speed from frame to frame with
    // nothing stored.
    return BitHash::Unit(static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ static_cast<std::uint32_t>(k) * 0x85EBCA77u);
}

// v moved by whole periods into [centre - period / 2, centre + period / 2).
float WrapAround(float v, float centre, float period) {
    // The inner fmod is negative when v lies below the box, so a period is added and the remainder
    // taken again. With v 30, centre 10 and period 26, 33 leaves 7 and the result is 4, one period
    // below 30.
    return centre + std::fmod(std::fmod(v - centre + period * 0.5f, period) + period, period) - period * 0.5f;
}

// Fog modes as the shader numbers them: 1 linear, 2 exponential, 3 exponential squared.
float FogModeNumber(cl::FogMode mode) {
    switch (mode) {
        case cl::FogMode::Linear: return 1.0f;
        case cl::FogMode::Exponential: return 2.0f;
        case cl::FogMode::ExponentialSquared: return 3.0f;
    }
    return 0.0f;
}

// The fog's formula as the shaders take it: linear from its start to its end, exponential, or
// exponential squared; none when fog is off.
glm::vec4 FogFormula(const cl::RenderSettings& rs) {
    const float mode = rs.fog ? FogModeNumber(rs.fogMode) : 0.0f;
    constexpr float kLog2e = 1.44269504f;
    if (mode == 1.0f) {
        const float span = std::max(rs.fogEndDistance - rs.fogStartDistance, 0.001f);
        return {-1.0f / span, rs.fogEndDistance / span, 0.0f, 0.0f};
    }
    if (mode == 2.0f) return {0.0f, 1.0f, rs.fogDensity * kLog2e, 0.0f};
    if (mode == 3.0f) return {0.0f, 1.0f, 0.0f, rs.fogDensity * rs.fogDensity * kLog2e};
    return kNoFog;
}

bool HasFloat(const cl::Material& m, std::string_view prop) { return m.floats.find(prop) != m.floats.end(); }

bool HasColor(const cl::Material& m, std::string_view prop) { return m.colors.find(prop) != m.colors.end(); }

// Planes of the view frustum (normals inward) from a view-projection matrix.
std::array<glm::vec4, 6> FrustumPlanes(const cl::Mat4& m) {
    // glm stores columns, so m[c][r] with r fixed reads a row. A point is inside when -w <= x <=
    // w, and likewise for y and z; each half of that becomes one plane, such as r3 + r0 for -w <=
    // x.
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<glm::vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // A normal of unit length makes the plane's value a distance in world units, which
    // SphereVisible can compare with a radius.
    for (auto& p : planes) p /= glm::length(cl::Vec3(p));
    return planes;
}

// Rejects a sphere only when it lies wholly behind one plane. One beyond a corner of the frustum
// can still pass: that costs a draw but never drops something in view.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const cl::Vec3& c, float r) {
    for (const auto& p : planes)
        if (glm::dot(cl::Vec3(p), c) + p.w < -r) return false;
    return true;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (!names_.live()) return;  // gone with their context
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (coverVao_) glDeleteVertexArrays(1, &coverVao_);
    if (clampSampler_) glDeleteSamplers(1, &clampSampler_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// Failure costs only the shadows: Init keeps the result in shadowsWork_ and goes on, and Draw then
// leaves the sun's map out. What was made before the failure is freed by the destructor.
bool SceneRenderer::InitShadows() {
    std::string why;
    if (!depth_.Build(DepthVertexSource(), DepthFragmentSource(), why)) {
        engine_.log().Warn("desktop: no shadows: " + why);
        return false;
    }
    depthViewProj_ = depth_.Uniform("uViewProj");
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now compares a reference depth with the stored one instead of returning the depth.
    // OpenGL ES 3 also counts a depth texture with linear filters as incomplete unless this mode
    // is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has a depth attachment and no colour, so colour output and reads are
    // switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) engine_.log().Warn("desktop: no shadows: the depth map's framebuffer is incomplete");
    return complete;
}

// The locations belong to the program just linked and must be looked up again if it is rebuilt. GL
// gives -1 for a uniform a variant does not use and ignores writes to -1, so DrawGroup can set the
// full list without asking which variant it holds.
bool SceneRenderer::BuildScene(SceneProgram& p, const SurfaceVariant& variant, std::string& error) {
    if (!p.program.Build(SceneVertexSource(variant), SceneFragmentSource(variant), error)) return false;
    const GlProgram& g = p.program;
    p.viewProj = g.Uniform("uViewProj");
    p.meshHalf = g.Uniform("uMeshHalf");
    p.tex = g.Uniform("uTex");
    p.lightDir = g.Uniform("uLightDir");
    p.lightColor = g.Uniform("uLightColor");
    p.ambient = g.Uniform("uAmbient");
    p.skyFill = g.Uniform("uSkyFill");
    p.camPos = g.Uniform("uCamPos");
    p.farFrom = g.Uniform("uFarFrom");
    p.fog = g.Uniform("uFog");
    p.fogColor = g.Uniform("uFogColor");
    p.skyZenith = g.Uniform("uSkyZenith");
    p.skyHorizon = g.Uniform("uSkyHorizon");
    p.night = g.Uniform("uNight");
    p.pointCount = g.Uniform("uPointCount");
    p.pointPos = g.Uniform("uPointPos");
    p.pointColor = g.Uniform("uPointColor");
    p.pointDir = g.Uniform("uPointDir");
    p.shadowMatrix = g.Uniform("uShadowMatrix");
    p.shadow = g.Uniform("uShadow");
    return true;
}

bool SceneRenderer::Init(std::string& error) {
    if (ready_) return true;
    // Every kind's plainest program now, so a fault in the sources shows at start; the
    // others are built as the scene first asks for them.
    constexpr SurfaceKind kinds[] = {SurfaceKind::Standard, SurfaceKind::Road,    SurfaceKind::Building,
                                     SurfaceKind::Grass,    SurfaceKind::Foliage, SurfaceKind::Glass};
    for (SurfaceKind k : kinds) {
        const SurfaceVariant v = SurfaceVariant::For(k, FogKind::None, {});
        std::string why;
        SceneProgram& p = programs_[v.Index()];
        p.tried = true;
        if (!BuildScene(p, v, why)) {
            error = "scene shader " + std::to_string(static_cast<int>(k)) + ": " + why;
            return false;
        }
    }
    if (!sky_.Init(error)) {
        error = "sky shader: " + error;
        return false;
    }
    if (!insetProgram_.Build(error)) {
        error = "inset shader: " + error;
        return false;
    }
    if (std::string coverWhy; cover_.Build(CoverVertexSource(), DepthFragmentSource(), coverWhy))
        glGenVertexArrays(1, &coverVao_);
    else
        engine_.log().Warn("desktop: every pixel under a mini-map is shaded: " + coverWhy);
    glGenBuffers(1, &instanceBuffer_);
    glGenSamplers(1, &clampSampler_);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    shadowsWork_ = InitShadows();
    meshes_.Build();
    cameras_.reserve(8);
    items_.reserve(1024);
    order_.reserve(1024);
    instances_.reserve(1024);
    ready_ = true;
    return true;
}

// Builds a variant the first time it is asked for and returns null if that failed. `tried` is set
// before the build, so a variant that fails is neither rebuilt nor logged again on later frames;
// DrawGroup then falls back to the kind's plainest program.
SceneRenderer::SceneProgram* SceneRenderer::Program(const SurfaceVariant& variant) {
    SceneProgram& p = programs_[variant.Index()];
    if (!p.tried) {
        p.tried = true;
        std::string why;
        if (!BuildScene(p, variant, why))
            engine_.log().Warn("desktop: scene shader " + std::to_string(static_cast<int>(variant.kind)) +
                               " variant " + std::to_string(variant.Index()) + " does not build; drawn plain: " + why);
    }
    return p.program.id() ? &p : nullptr;
}

// The transparent comparator lets find take the string_view as it is, so a string is made only for
// a name not seen before.
bool SceneRenderer::FirstTime(std::set<std::string, std::less<>>& seen, std::string_view name) {
    if (seen.find(name) != seen.end()) return false;
    seen.emplace(name);
    return true;
}

void SceneRenderer::GatherAtmosphere() {
    Atmosphere& a = atmosphere_;
    const cl::RenderSettings& rs = engine_.renderSettings();
    a.ambient = Rgb(rs.ambientLight);
    const cl::Vec3 flashColour = GatherLights();
    const float exposure = ReadSky(rs.skybox);
    // A dark sky or a weak sun switches on the lit windows.
    const float sunLuma = glm::dot(a.sunColor, cl::Vec3(0.299f, 0.587f, 0.114f));
    a.night =
        std::max(std::clamp((0.75f - exposure) / 0.5f, 0.0f, 1.0f), std::clamp((0.45f - sunLuma) / 0.3f, 0.0f, 1.0f));
    a.flash = std::clamp(glm::dot(flashColour, cl::Vec3(0.299f, 0.587f, 0.114f)), 0.0f, 2.0f);
    if (a.flash > 0.0f) {
        a.ambient += flashColour * 0.45f;
        a.exposure = std::max(a.exposure, std::min(0.6f, 0.3f * a.flash));
    }
    a.fog = FogFormula(rs);
    // Fog is lit by the sky: it darkens with it at night instead of glowing.
    a.fogColor = Rgb(rs.fogColor) * (rs.skybox ? std::max(a.exposure, 0.12f) : 1.0f);
}

cl::Vec3 SceneRenderer::GatherLights() {
    Atmosphere& a = atmosphere_;
    bool haveSun = false;
    cl::Vec3 flashColour{0.0f};
    // The point and spot lights nearest the eye are the ones drawn.
    const cl::Camera* eye = nullptr;
    for (const cl::Camera* cam : cameras_)
        if (!cam->orthographic) {
            eye = cam;
            break;
        }
    const cl::Vec3 eyeAt = eye ? eye->transform().position() : cl::Vec3(0.0f);
    lamps_.clear();
    for (const cl::Component* c : engine_.components()) {
        const auto* light = dynamic_cast<const cl::Light*>(c);
        if (!light || light->destroyed() || !light->isActiveAndEnabled()) continue;
        const cl::Vec3 colour = Rgb(light->color) * light->intensity;
        if (light->kind == cl::LightKind::Directional) {
            // The first is the sun; any other is a flash that lights everything at once.
            if (haveSun) {
                flashColour += colour;
                continue;
            }
            haveSun = true;
            a.toSun = -glm::normalize(light->transform().forward());
            a.sunColor = colour;
            continue;
        }
        const cl::Vec3 at = light->transform().position();
        const bool spot = light->kind == cl::LightKind::Spot;
        const glm::vec4 dir = spot ? glm::vec4(glm::normalize(light->transform().forward()), SpotCos(*light))
                                   : glm::vec4(0.0f, 0.0f, 1.0f, -2.0f);
        const float cut = std::sin(glm::radians(std::clamp(light->spotCutoff, -90.0f, 90.0f)));
        lamps_.push_back({glm::length(at - eyeAt) - light->range, glm::vec4(at, std::max(light->range, 0.01f)), dir,
                          glm::vec4(colour, cut)});
    }
    std::stable_sort(lamps_.begin(), lamps_.end(),
                     [](const Lamp& x, const Lamp& y) { return x.distance < y.distance; });
    a.pointCount = 0;
    for (const Lamp& lamp : lamps_) {
        if (a.pointCount >= static_cast<int>(a.pointPos.size())) break;
        const auto k = static_cast<std::size_t>(a.pointCount++);
        a.pointPos[k] = lamp.pos;
        a.pointDir[k] = lamp.dir;
        a.pointColor[k] = lamp.colour;
    }
    if (!haveSun) {
        a.toSun = glm::normalize(cl::Vec3(0.3f, 0.8f, 0.3f));
        a.sunColor = cl::Vec3(0.0f);
    }
    return flashColour;
}

float SceneRenderer::ReadSky(const cl::Material* sky) {
    Atmosphere& a = atmosphere_;
    float exposure = 1.0f;
    a.exposure = 1.0f;
    a.zenith = kDayZenith;
    a.horizon = kDayHorizon;
    a.ground = kDayGround;
    if (!sky) return exposure;
    if (HasFloat(*sky, "_Exposure")) {
        exposure = std::max(sky->GetFloat("_Exposure"), 0.0f);
        a.exposure = SkyBrightness(exposure);
        a.ambient *= 0.35f + 0.65f * a.exposure;
    }
    if (HasColor(*sky, "_SkyTint")) {
        a.zenith = Rgb(sky->GetColor("_SkyTint"));
        a.horizon = glm::mix(a.zenith, cl::Vec3(1.0f), 0.6f);
    }
    if (HasColor(*sky, "_GroundColor")) a.ground = Rgb(sky->GetColor("_GroundColor"));
    return exposure;
}

// Appends one item with whatever follows from the mesh, material and matrix. The callers then
// correct items_.back() for what it cannot tell, such as a texture in use. The item holds the
// mesh's address, so the mesh must outlive the frame's drawing.
void SceneRenderer::AddItem(const GpuMesh& mesh, const cl::Material* material, GLuint texture, glm::vec4 color,
                            glm::vec4 uvRect, const cl::Mat4& model, bool twoSided) {
    DrawItem d;
    const glm::mat3 basis(model);
    // The lengths of the matrix's columns are the scale along the object's own axes, whatever its
    // rotation.
    const cl::Vec3 scale{glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])};
    const cl::Vec3 halfSize = mesh.halfExtent * scale;
    d.centre = cl::Vec3(model[3]);
    // Half the box's diagonal, so the sphere holds the box however it is turned: a unit cube gets
    // 0.87. It is centred on the model's origin, which suits meshes built around theirs.
    d.radius = glm::length(halfSize);
    d.mesh = &mesh;
    d.drawn = &mesh;
    d.texture = texture;
    d.kind = SurfaceKind::Standard;
    glm::vec3 surface{0.0f};
    if (material) {
        if (!SurfaceKindOf(material->shader, d.kind) && FirstTime(badShaders_, material->name))
            engine_.log().Warn("material '" + material->name + "' names shader '" +
                               std::string(cl::EnumName(material->shader)) +
                               "', which is none of standard, road, building, grass, foliage, glass; drawn as standard");
        // "_Emission" 1 draws a lamp at its own colour, day or night, lit side or not.
        surface = {material->GetFloat("_Glossiness"), material->GetFloat("_Metallic"),
                   std::clamp(material->GetFloat("_Emission"), 0.0f, 1.0f)};
    }
    // Alpha just below 1 still counts as opaque, so rounding in a colour does not push an item
    // into the blended half of the order.
    d.transparent = IsTransparentSurface(d.kind) || color.a < 0.999f;
    d.twoSided = twoSided;
    d.shadowed = false;
    d.lamplit = false;
    d.textured = false;
    d.mirror = surface.y > 0.0f;
    d.program = 0;
    // An odd number of negative scales turns the triangles' winding round; DrawInstances picks the
    // front face by this.
    d.mirrored = glm::determinant(basis) < 0.0f;
    // Ground and road slabs lie under everything else and would only fill the shadow map.
    const float spread = std::max(halfSize.x, halfSize.z);
    // Flat means thinner than a hundredth of its wider side and tilted by less than about 26
    // degrees. A slab 100 m long, 8 m wide and 0.2 m thick has halves of 50 and 0.1, and 0.1 is
    // below 0.5, so it counts.
    d.flat = halfSize.y < 0.01f * spread && std::abs(glm::normalize(basis[1]).y) > 0.9f;
    const cl::Vec3 p = d.centre;
    // A number in [0, 97) taken from the position alone: something standing still keeps it from
    // frame to frame, and something that moves does not.
    const float seed = std::fmod(std::abs(p.x * 12.9898f + p.y * 4.1414f + p.z * 78.233f), 97.0f);
    d.instance = {model, color, uvRect, {seed, surface.x, surface.y, surface.z}};
    d.sortKey = 0.0f;
    items_.push_back(d);
}

// The list does not depend on a camera: hidden objects are left to each pass's own culling. Rain
// has to be added after the loop, when the strongest stage is known.
void SceneRenderer::GatherItems() {
    items_.clear();
    rain_ = Rain{};
    const GpuMesh* quad = meshes_.Find("quad");
    for (const cl::Component* c : engine_.components()) {
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        if (const auto* mr = dynamic_cast<const cl::MeshRenderer*>(c)) {
            // A rain stage is not drawn where it stands: it makes rain fall around the eye.
            if (const cl::Material* m = mr->material; m && m->shader == cl::MaterialShader::Rain) {
                const float density = HasFloat(*m, "_Intensity") ? m->GetFloat("_Intensity") : 1.0f;
                // Stages do not add up: 0.4 and 0.7 together rain at 0.7, in the colour of the
                // stronger.
                if (density > rain_.intensity) rain_ = {density, m->color.ToFloat()};
                continue;
            }
            const GpuMesh* mesh = meshes_.Find(mr->mesh);
            if (!mesh) {
                if (FirstTime(badMeshes_, mr->mesh))
                    engine_.log().Warn("mesh '" + mr->mesh + "' on '" + mr->gameObject().Path() +
                                       "' is not cube, plane, quad, cylinder, sphere or capsule; not drawn");
                continue;
            }
            const cl::Material* m = mr->material;
            const GLuint tex = m && m->mainTexture ? textures_.Get(*m->mainTexture) : textures_.White();
            glm::vec4 colour = m ? m->color.ToFloat() : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
            // An opaque material ("_Mode" 0) ignores its colour's alpha, as paint colours carry one.
            if (m && m->floats.count("_Mode") && m->GetFloat("_Mode") == 0.0f) colour.a = 1.0f;
            AddItem(*mesh, m, tex, colour, {0, 0, 1, 1}, c->transform().LocalToWorld(), false);
            // The standard shader samples the texture only when asked, in place of metallic.
            if (m && m->mainTexture) {
                items_.back().instance.params.z = kTexturedSurface;
                items_.back().textured = true;
                // The metallic value was just overwritten, so the flag AddItem took from it no
                // longer holds.
                items_.back().mirror = false;
            }
        } else if (const auto* sr = dynamic_cast<const cl::SpriteRenderer*>(c)) {
            const cl::Sprite* sprite = sr->sprite;
            if (!sprite || !sprite->texture || !quad) continue;
            const cl::Texture& t = *sprite->texture;
            // Sized by the sprite's pixels, as a quad facing the camera's default view.
            const glm::vec2 pixels = glm::vec2(textures_.Size(t)) * glm::vec2(sprite->rect.z, sprite->rect.w);
            // The rectangle's z and w are shares of the texture. Half the width of a 512 by 256
            // texture is 256 by 256 pixels, a quad of 2.56 by 2.56 units before the transform's
            // own scale.
            const float w = pixels.x / kSpritePixelsPerUnit;
            const float h = pixels.y / kSpritePixelsPerUnit;
            const cl::Mat4 model = glm::scale(c->transform().LocalToWorld(), cl::Vec3(w, h, 1.0f));
            AddItem(*quad, nullptr, textures_.Get(t), sr->color.ToFloat(), sprite->rect, model, true);
            // Set whatever the tint's alpha, as the texture can have see-through parts of its own.
            items_.back().transparent = true;
            items_.back().instance.params.z = kTexturedSurface;
            items_.back().textured = true;
            items_.back().mirror = false;
        }
    }
    AddRain();
}

void SceneRenderer::GatherGround() {
    ground_.clear();
    const GpuMesh* cube = meshes_.Find("cube");
    for (const DrawItem& d : items_) {
        if (d.mesh != cube || !d.flat || d.transparent) continue;
        const cl::Mat4& m = d.instance.model;
        const cl::Vec3 x = cl::Vec3(m[0]) * cube->halfExtent.x;
        const cl::Vec3 y = cl::Vec3(m[1]) * cube->halfExtent.y;
        const cl::Vec3 z = cl::Vec3(m[2]) * cube->halfExtent.z;
        // Only a box with a level top and bottom fills the same footprint at every height.
        constexpr float kTilt = 1e-4f;
        if (std::abs(x.y) > kTilt * glm::length(x) || std::abs(z.y) > kTilt * glm::length(z) ||
            glm::length(glm::vec2(y.x, y.z)) > kTilt * std::abs(y.y))
            continue;
        SkyClip::Slab s;
        s.centre = {m[3].x, m[3].z};
        s.halfX = {x.x, x.z};
        s.halfZ = {z.x, z.z};
        s.bottom = m[3].y - std::abs(y.y);
        s.top = m[3].y + std::abs(y.y);
        ground_.push_back(s);
    }
    // The biggest few do: a slab left out only lets the sky reach lower than it need.
    const auto area = [](const SkyClip::Slab& s) { return std::abs(s.halfX.x * s.halfZ.y - s.halfX.y * s.halfZ.x); };
    if (ground_.size() > kGroundSlabs) {
        std::partial_sort(ground_.begin(), ground_.begin() + kGroundSlabs, ground_.end(),
                          [&](const SkyClip::Slab& a, const SkyClip::Slab& b) { return area(a) > area(b); });
        ground_.resize(kGroundSlabs);
    }
}

// Rain becomes ordinary items, so culling, sorting and instancing treat it like the rest. It is
// built around the first perspective camera in depth order; with none, there is no rain.
void SceneRenderer::AddRain() {
    const GpuMesh* cube = meshes_.Find("cube");
    const cl::Camera* eye = nullptr;
    for (const cl::Camera* cam : cameras_)
        if (!cam->orthographic) {
            eye = cam;
            break;
        }
    if (!cube || !eye || rain_.intensity <= 0.0f) return;
    const cl::Vec3 centre = eye->transform().position();
    const int count = static_cast<int>(kRainStreaks * std::clamp(rain_.intensity, 0.0f, 1.0f));
    // Wrapped before it is narrowed to float, so the fall still moves in fine steps after a long
    // run.
    const float fallen = static_cast<float>(std::fmod(engine_.time().time * kRainFall, 1.0e4));
    // Lit by lightning like everything else, but never lost in the dark.
    glm::vec4 colour = rain_.colour;
    colour.a = std::min(colour.a, 0.75f);
    const cl::Quat lean = glm::angleAxis(glm::radians(8.0f), cl::Vec3(1, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Each streak keeps its place on the ground as the eye moves, wrapping round the box.
        const float x = WrapAround(StreakHash(i, 0) * kRainBox * 40.0f, centre.x, kRainBox);
        const float z = WrapAround(StreakHash(i, 1) * kRainBox * 40.0f, centre.z, kRainBox);
        // One passing right by the lens would fill the view as a grey bar.
        if (glm::length(glm::vec2(x - centre.x, z - centre.z)) < kRainClear) continue;
        // Streaks start at their own heights and fall at 0.85 to 1.15 times the common speed, so
        // they do not drop as one sheet. One that starts 8 m down and has fallen 14 m is at 22,
        // which wraps to 6 m down, or 2 m above the eye.
        const float drop = std::fmod(StreakHash(i, 2) * kRainHeight + fallen * (0.85f + 0.3f * StreakHash(i, 3)),
                                     kRainHeight);
        const cl::Vec3 at{x, centre.y + kRainHeight * 0.5f - drop, z};
        const cl::Mat4 model = glm::scale(glm::translate(cl::Mat4(1.0f), at) * glm::mat4_cast(lean), kRainStreak);
        AddItem(*cube, nullptr, textures_.White(), colour, {0, 0, 1, 1}, model, true);
        DrawItem& d = items_.back();
        // AddItem had no material to go by and chose the standard kind.
        d.kind = SurfaceKind::Glass;
        d.transparent = true;
        d.flat = false;
    }
}

void SceneRenderer::Draw(int width, int height, GLuint framebuffer) {
    target_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    drawCalls_ = 0;
    triangles_ = 0;
    insets_.clear();
    if (!ready_ || width <= 0 || height <= 0) return;
    // Cleared once the sun's map is drawn: a software rasteriser then merges this clear with the
    // first camera's into one pass over the buffer, where clearing before the map's own pass
    // would fill it twice.
    const auto clear = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.05f, 0.06f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };

    cameras_.clear();
    for (auto& kept : keptInsets_) kept->seen = false;
    if (passes_.scene) CollectCameras();
    if (cameras_.empty()) {
        clear();
        // Kept pictures go stale while nothing is drawn.
        shadowSchedule_.Invalidate();
        keptInsets_.clear();
        return;
    }

    const bool timed = clock_ && clock_->enabled();
    if (timed) clock_->Start();
    GatherAtmosphere();
    GatherItems();
    GatherGround();
    if (timed) clock_->Stop("gathering");
    DrawSunMap();
    clear();
    for (const cl::Camera* cam : cameras_) {
        if (timed) clock_->Start();
        DrawCamera(*cam, width, height, ++stamp_);
        if (timed) clock_->Stop("camera '" + cam->gameObject().name + "'");
    }
    // A camera hidden or gone gives up its buffer; shown again, it is drawn afresh.
    std::erase_if(keptInsets_, [](const std::unique_ptr<KeptInset>& kept) { return !kept->seen; });
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBindSampler(0, 0);
}

void SceneRenderer::CollectCameras() {
    for (const cl::Component* c : engine_.components())
        if (const auto* cam = dynamic_cast<const cl::Camera*>(c); cam && !cam->destroyed() && cam->isActiveAndEnabled())
            if (passes_.insets || cam->viewport == glm::vec4(0, 0, 1, 1)) cameras_.push_back(cam);
    // Scene order breaks depth ties; std::sort keeps no order of its own.
    for (std::size_t i = 0; i < cameras_.size(); ++i)
        for (std::size_t j = i + 1; j < cameras_.size(); ++j)
            if (cameras_[j]->depth < cameras_[i]->depth) std::swap(cameras_[i], cameras_[j]);
}

void SceneRenderer::DrawSunMap() {
    shadowOn_ = false;
    for (const cl::Camera* cam : cameras_)
        if (!cam->orthographic && shadowsWork_ && passes_.shadows && glm::length(atmosphere_.sunColor) > 0.0f) {
            DrawShadows(*cam);
            break;
        }
    // A frame without the sun's map leaves it stale for the next that has one.
    if (!shadowOn_) shadowSchedule_.Invalidate();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowOn_ ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawShadows(const cl::Camera& cam) {
    const cl::Vec3 toSun = glm::normalize(atmosphere_.toSun);
    const cl::Mat4 lightViewProj = SunViewOf(cam, toSun);
    const auto planes = FrustumPlanes(lightViewProj);
    CullCasters(planes);
    // A new scene or a turned sun draws the map at once; casters that moved or a view that
    // followed the bus, every other frame. A map kept keeps its own matrix and box, so only
    // what moved since lags.
    const std::uint64_t signature = ShadowSignature(lightViewProj);
    std::uint64_t key = engine_.sceneLoads();
    MixHash(key, glm::value_ptr(toSun), sizeof(toSun));
    if (!shadowSchedule_.Due(key, signature != shadowSignature_)) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        shadowOn_ = true;
        return;
    }
    shadowSignature_ = signature;
    shadowPlanes_ = planes;
    shadowMatrix_ =
        glm::translate(cl::Mat4(1.0f), cl::Vec3(0.5f)) * glm::scale(cl::Mat4(1.0f), cl::Vec3(0.5f)) * lightViewProj;
    if (clock_) clock_->Start();
    DrawCasters(lightViewProj);
    if (clock_) clock_->Stop("sun's map");
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    shadowOn_ = true;
}

cl::Mat4 SceneRenderer::SunViewOf(const cl::Camera& cam, const cl::Vec3& toSun) {
    const cl::Transform& t = cam.transform();
    const cl::Vec3 focus = t.position() + t.forward() * (kShadowRadius * 0.6f);
    const cl::Vec3 up = std::abs(toSun.y) > 0.99f ? cl::Vec3(0, 0, 1) : cl::Vec3(0, 1, 0);
    const cl::Mat4 view = glm::lookAt(focus + toSun * (kShadowDepth * 0.5f), focus, up);
    cl::Mat4 proj = glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, kShadowDepth);
    // Moves in whole texels only, so shadow edges do not crawl as the camera moves.
    const glm::vec4 origin = proj * view * glm::vec4(0, 0, 0, 1);
    const float half = kShadowMapSize * 0.5f;
    const glm::vec2 snapped = glm::round(glm::vec2(origin) * half) / half;
    proj = glm::translate(cl::Mat4(1.0f), cl::Vec3(snapped - glm::vec2(origin), 0.0f)) * proj;
    return proj * view;
}

void SceneRenderer::CullCasters(const std::array<glm::vec4, 6>& planes) {
    order_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        DrawItem& d = items_[i];
        if (d.transparent || d.flat || !SphereVisible(planes, d.centre, d.radius)) continue;
        d.drawn = d.mesh->coarse ? d.mesh->coarse : d.mesh;
        order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return items_[a].drawn != items_[b].drawn ? items_[a].drawn < items_[b].drawn : a < b;
    });
}

void SceneRenderer::DrawCasters(const cl::Mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Thin boards and quads cast from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    UploadInstances();
    for (std::size_t first = 0; first < order_.size();) {
        const std::size_t end = GroupEnd(first, true);
        const GpuMesh& mesh = *items_[order_[first]].drawn;
        MeshLibrary::Bind(mesh, instanceBuffer_, first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(end - first));
        ++drawCalls_;
        triangles_ += static_cast<std::size_t>(mesh.indexCount / 3) * (end - first);
        first = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

namespace {

// A camera's viewport in pixels from the bottom left; w or h 0 or less when nothing shows.
glm::ivec4 ViewportPixels(const cl::Camera& cam, int width, int height) {
    const glm::vec4 vp = glm::clamp(cam.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    const int x = static_cast<int>(std::lround(vp.x * width));
    const int y = static_cast<int>(std::lround(vp.y * height));
    return {x, y, std::min(static_cast<int>(std::lround(vp.z * width)), width - x),
            std::min(static_cast<int>(std::lround(vp.w * height)), height - y)};
}

}  // namespace

void SceneRenderer::CoverLaterInsets(const cl::Camera& cam, int width, int height) {
    const auto self = std::find(cameras_.begin(), cameras_.end(), &cam);
    if (self == cameras_.end() || !cover_.id()) return;
    bool covered = false;
    for (auto later = self + 1; later != cameras_.end(); ++later) {
        const glm::ivec4 r = ViewportPixels(**later, width, height);
        if (r.z <= 0 || r.w <= 0 || (r.z >= width && r.w >= height)) continue;
        if (!covered) {
            covered = true;
            cover_.Use();
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
            glDepthMask(GL_TRUE);
            glDisable(GL_CULL_FACE);
            glDisable(GL_BLEND);
            glBindVertexArray(coverVao_);
        }
        glViewport(r.x, r.y, r.z, r.w);
        glScissor(r.x, r.y, r.z, r.w);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    if (!covered) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
}

void SceneRenderer::DrawCamera(const cl::Camera& cam, int width, int height, unsigned stamp) {
    const glm::ivec4 pixels = ViewportPixels(cam, width, height);
    const int x = pixels.x, y = pixels.y, w = pixels.z, h = pixels.w;
    if (w <= 0 || h <= 0) return;
    const bool inset = w < width || h < height;
    if (inset) insets_.push_back({float(x), float(height - y - h), float(w), float(h)});
    // A mini-map is drawn into its own buffer every few frames and copied to the screen every
    // frame, with the plain program; a new scene or size draws it at once.
    KeptInset* kept = inset ? &KeptInsetFor(cam) : nullptr;
    if (kept && !kept->target.Prepare(w, h)) kept = nullptr;
    if (kept) {
        std::uint64_t key = engine_.sceneLoads();
        const std::array<int, 2> size{w, h};
        MixHash(key, size.data(), sizeof(size));
        if (!kept->schedule.Due(key, true)) {
            kept->target.CopyOnto(target_, x, y);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, kept->target.framebuffer());
    }
    const glm::ivec4 area{kept ? 0 : x, kept ? 0 : y, w, h};
    glViewport(area.x, area.y, w, h);
    glScissor(area.x, area.y, w, h);
    glEnable(GL_SCISSOR_TEST);

    const CameraView view = ViewOf(cam, static_cast<float>(w) / static_cast<float>(h));
    ChooseCameraLook(cam);
    ClearView(cam, kept != nullptr, inset, area, width, height);
    CullItems(cam, view);
    SortItems();
    UploadInstances();
    DrawItems(view, cam.orthographic, kept != nullptr, stamp);
    if (kept) kept->target.CopyOnto(target_, x, y);
}

SceneRenderer::CameraView SceneRenderer::ViewOf(const cl::Camera& cam, float aspect) {
    const float nearClip = std::max(cam.nearClipPlane, 0.01f);
    const float farClip = std::max(cam.farClipPlane, nearClip + 0.01f);
    cl::Mat4 proj;
    if (cam.orthographic) {
        const float s = cam.orthographicSize;
        proj = glm::ortho(-s * aspect, s * aspect, -s, s, nearClip, farClip);
    } else {
        proj = glm::perspective(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
    }
    proj = cam.Shifted(proj);
    const cl::Transform& t = cam.transform();
    const cl::Vec3 camPos = t.position();
    const cl::Mat4 camWorld = glm::translate(cl::Mat4(1.0f), camPos) * glm::mat4_cast(t.rotation());
    // The scene looks down +z; GL looks down -z.
    const cl::Mat4 view = glm::scale(cl::Mat4(1.0f), cl::Vec3(1, 1, -1)) * glm::inverse(camWorld);
    return {proj * view, camPos, farClip};
}

void SceneRenderer::ChooseCameraLook(const cl::Camera& cam) {
    cameraFog_ = cam.orthographic ? kNoFog : atmosphere_.fog;
    cameraFogKind_ = cameraFog_ == kNoFog                          ? FogKind::None
                     : cameraFog_.z == 0.0f && cameraFog_.w == 0.0f ? FogKind::Linear
                                                                     : FogKind::Exponential;
    cameraShadows_ = shadowOn_ && !cam.orthographic;
    // A map's scale does not shrink with distance: it keeps its detail.
    cameraFarFrom_ = cam.orthographic ? std::numeric_limits<float>::max() : kFarFrom;
}

void SceneRenderer::ClearView(const cl::Camera& cam, bool kept, bool inset, const glm::ivec4& area, int width,
                              int height) {
    glDepthMask(GL_TRUE);
    if (cam.orthographic || kept) {
        const glm::vec4 bg = cam.background.ToFloat();
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (!inset) {
        // A mini-map over this view hides what lies under it: those pixels are not worth shading.
        CoverLaterInsets(cam, width, height);
        glViewport(area.x, area.y, area.z, area.w);
        glScissor(area.x, area.y, area.z, area.w);
    }
}

void SceneRenderer::CullItems(const cl::Camera& cam, const CameraView& view) {
    const auto planes = FrustumPlanes(view.viewProj);
    order_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        DrawItem& d = items_[i];
        if (!SphereVisible(planes, d.centre, d.radius)) continue;
        d.sortKey = glm::dot(d.centre - view.eye, d.centre - view.eye);
        const float size2 = d.radius * d.radius;
        const bool small = size2 < kCoarseBelow * kCoarseBelow * d.sortKey;
        const bool middling = size2 < kMediumBelow * kMediumBelow * d.sortKey;
        d.drawn = d.mesh->coarse && (cam.orthographic || small) ? d.mesh->coarse
                  : d.mesh->medium && middling                 ? d.mesh->medium
                                                               : d.mesh;
        d.shadowed = cameraShadows_ && SphereVisible(shadowPlanes_, d.centre, d.radius);
        d.lamplit = LampReaches(d.centre, d.radius);
        SurfaceVariant::Needs needs;
        needs.shadowed = d.shadowed;
        needs.lamplit = d.lamplit;
        needs.textured = d.textured;
        needs.mirror = d.mirror;
        needs.far = std::sqrt(d.sortKey) - d.radius > cameraFarFrom_;
        d.variant = SurfaceVariant::For(passes_.surfaces ? d.kind : SurfaceKind::Standard, cameraFogKind_, needs);
        d.program = d.variant.Index();
        order_.push_back(i);
    }
}

void SceneRenderer::SortItems() {
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const DrawItem& da = items_[a];
        const DrawItem& db = items_[b];
        if (da.transparent != db.transparent) return !da.transparent;
        if (da.transparent) return da.sortKey > db.sortKey || (da.sortKey == db.sortKey && a < b);
        if (da.flat != db.flat) return !da.flat;
        if (da.program != db.program) return da.program < db.program;
        if (da.drawn != db.drawn) return da.drawn < db.drawn;
        if (da.texture != db.texture) return da.texture < db.texture;
        if (da.mirrored != db.mirrored) return db.mirrored;
        if (da.twoSided != db.twoSided) return db.twoSided;
        return da.sortKey < db.sortKey || (da.sortKey == db.sortKey && a < b);
    });
}

void SceneRenderer::DrawItems(const CameraView& view, bool skyless, bool plain, unsigned stamp) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    bool skyDrawn = skyless;
    for (std::size_t first = 0; first < order_.size();) {
        const bool transparent = items_[order_[first]].transparent;
        if (transparent && !skyDrawn) {
            skyDrawn = true;
            DrawSky(view.viewProj, view.eye, view.farClip);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        const std::size_t end = GroupEnd(first, false);
        if (plain)
            DrawPlainGroup(first, end, view.viewProj, stamp);
        else
            DrawGroup(first, end, view.viewProj, view.eye, stamp);
        first = end;
    }
    if (!skyDrawn) DrawSky(view.viewProj, view.eye, view.farClip);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Finds the buffer by the camera's address and marks it as seen, or Draw would drop it at the end
// of the frame. The entries are held by pointer, so a reference stays good when the list grows.
SceneRenderer::KeptInset& SceneRenderer::KeptInsetFor(const cl::Camera& cam) {
    for (auto& kept : keptInsets_)
        if (kept->camera == &cam) {
            kept->seen = true;
            return *kept;
        }
    keptInsets_.push_back(std::make_unique<KeptInset>(kInsetInterval));
    KeptInset& kept = *keptInsets_.back();
    kept.camera = &cam;
    kept.seen = true;
    return kept;
}

void SceneRenderer::DrawPlainGroup(std::size_t first, std::size_t end, const cl::Mat4& viewProj, unsigned stamp) {
    const DrawItem& d = items_[order_[first]];
    insetProgram_.Use(d.texture != textures_.White(), viewProj, kMapToSun, kMapSun, kMapAmbient, stamp);
    insetProgram_.SetRoofShade(d.kind == SurfaceKind::Building ? kRoofShade : 1.0f);
    DrawInstances(first, end);
}

// Reads order_, so it is called after the casters are sorted and before a camera refills the list.
// Meshes are hashed by address, which makes the value good for comparing within one run only.
std::uint64_t SceneRenderer::ShadowSignature(const cl::Mat4& lightViewProj) const {
    // FNV-1a over the sun's view and each caster's mesh and placement, in drawing order.
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](const void* data, std::size_t bytes) { MixHash(h, data, bytes); };
    mix(glm::value_ptr(lightViewProj), sizeof(cl::Mat4));
    for (std::size_t i : order_) {
        const DrawItem& d = items_[i];
        mix(&d.drawn, sizeof(d.drawn));
        mix(glm::value_ptr(d.instance.model), sizeof(d.instance.model));
    }
    return h;
}

// True when the item's sphere overlaps a lamp's range: a range of 12 reaches a radius of 3 from
// anywhere within 15 m. A spot's direction is ignored, so an item behind one may get the lamplit
// program without being lit, but a lit one is not missed.
bool SceneRenderer::LampReaches(const cl::Vec3& centre, float radius) const {
    for (int i = 0; i < atmosphere_.pointCount; ++i) {
        const glm::vec4& lamp = atmosphere_.pointPos[static_cast<std::size_t>(i)];
        const float reach = lamp.w + radius;
        const cl::Vec3 d = cl::Vec3(lamp) - centre;
        if (glm::dot(d, d) < reach * reach) return true;
    }
    return false;
}

// Instance n in the buffer is item order_[n], so this runs after the sort, and order_ must not
// change until the pass has drawn.
void SceneRenderer::UploadInstances() {
    instances_.clear();
    for (std::size_t i : order_) instances_.push_back(items_[i].instance);
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(MeshInstance);
    // A fresh store each pass, so no draw still reading the last one has to be waited for.
    instanceCapacity_ = std::max(instanceCapacity_, instances_.capacity() * sizeof(MeshInstance));
    // Sized by the largest capacity reached so far, so the store keeps one size once the scene
    // settles.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Returns the index just past the run that begins at `first`, which must be inside order_. Meshes
// A, A, B give 2 from 0 and 3 from 2. For the sun's map only the mesh matters, so items with
// different textures share a draw.
std::size_t SceneRenderer::GroupEnd(std::size_t first, bool depthOnly) const {
    const DrawItem& a = items_[order_[first]];
    std::size_t end = first + 1;
    for (; end < order_.size(); ++end) {
        const DrawItem& b = items_[order_[end]];
        if (b.drawn != a.drawn) break;
        if (depthOnly) continue;
        if (b.transparent != a.transparent || b.flat != a.flat || b.program != a.program || b.texture != a.texture ||
            b.mirrored != a.mirrored || b.twoSided != a.twoSided)
            break;
    }
    return end;
}

void SceneRenderer::DrawSky(const cl::Mat4& viewProj, const cl::Vec3& eye, float farClip) {
    if (!passes_.sky) return;
    // Rays pointing down far enough meet the ground, which is drawn already.
    const SkyClip::Polygon shown = SkyClip::Above(viewProj, SkyClip::GroundDrop(ground_, viewProj, eye, farClip));
    const Atmosphere& a = atmosphere_;
    SkyPass::Look look;
    look.zenith = a.zenith;
    look.horizon = a.horizon;
    look.ground = a.ground;
    look.toSun = a.toSun;
    look.sunColor = a.sunColor;
    look.fogColor = a.fogColor;
    look.exposure = a.exposure;
    look.night = a.night;
    look.fog = cameraFog_ != kNoFog;
    look.time = engine_.time().unscaledTime;
    if (!sky_.Draw(look, viewProj, shown)) return;
    ++drawCalls_;
    ++triangles_;
}

void SceneRenderer::DrawGroup(std::size_t first, std::size_t end, const cl::Mat4& viewProj, const cl::Vec3& camPos,
                              unsigned stamp) {
    const DrawItem& d = items_[order_[first]];
    SceneProgram* built = Program(d.variant);
    // Init built every kind's plainest program.
    if (!built) built = &programs_[SurfaceVariant::For(d.variant.kind, FogKind::None, {}).Index()];
    SceneProgram& p = *built;
    p.program.Use();
    if (p.setupStamp != stamp) {
        const Atmosphere& a = atmosphere_;
        p.setupStamp = stamp;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.camPos, 1, glm::value_ptr(camPos));
        glUniform1f(p.farFrom, cameraFarFrom_);
        glUniform3fv(p.lightDir, 1, glm::value_ptr(a.toSun));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(a.sunColor));
        glUniform3fv(p.ambient, 1, glm::value_ptr(a.ambient));
        glUniform4fv(p.fog, 1, glm::value_ptr(cameraFog_));
        glUniform3fv(p.fogColor, 1, glm::value_ptr(a.fogColor));
        const cl::Vec3 zenith = a.zenith * a.exposure;
        const cl::Vec3 horizon = a.horizon * a.exposure;
        const cl::Vec3 fill = horizon * kSkyFill;
        glUniform3fv(p.skyFill, 1, glm::value_ptr(fill));
        glUniform3fv(p.skyZenith, 1, glm::value_ptr(zenith));
        glUniform3fv(p.skyHorizon, 1, glm::value_ptr(horizon));
        glUniform1f(p.night, a.night);
        glUniform1i(p.pointCount, a.pointCount);
        glUniform4fv(p.pointPos, 4, glm::value_ptr(a.pointPos[0]));
        glUniform4fv(p.pointColor, 4, glm::value_ptr(a.pointColor[0]));
        glUniform4fv(p.pointDir, 4, glm::value_ptr(a.pointDir[0]));
        glUniform1i(p.tex, 0);
        glUniform1i(p.shadow, 1);
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    }
    glUniform3fv(p.meshHalf, 1, glm::value_ptr(d.drawn->halfExtent));
    DrawInstances(first, end);
}

// Takes culling, winding, texture and mesh from the group's first item, which holds for the rest
// because GroupEnd ended the run where any of them changed.
void SceneRenderer::DrawInstances(std::size_t first, std::size_t end) {
    const DrawItem& d = items_[order_[first]];
    if (d.twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // The view's z flip turns outward-wound triangles clockwise; a mirrored object turns them back.
        glFrontFace(d.mirrored ? GL_CCW : GL_CW);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    // Sprites are two-sided, and clamping keeps their edges from picking up colour from the
    // texture's opposite side. Sampler 0 hands the others back to their texture's own settings.
    glBindSampler(0, d.twoSided ? clampSampler_ : 0);
    MeshLibrary::Bind(*d.drawn, instanceBuffer_, first);
    glDrawElementsInstanced(GL_TRIANGLES, d.drawn->indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(end - first));
    ++drawCalls_;
    triangles_ += static_cast<std::size_t>(d.drawn->indexCount / 3) * (end - first);
}

}  // namespace coachline
