#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/GlProgram.hpp"
#include "desktop/InsetProgram.hpp"
#include "desktop/MeshLibrary.hpp"
#include "desktop/PassClock.hpp"
#include "desktop/RedrawSchedule.hpp"
#include "desktop/RenderPasses.hpp"
#include "desktop/ScaledTarget.hpp"
#include "desktop/ShaderSources.hpp"
#include "desktop/SkyPass.hpp"
#include "desktop/SurfaceVariant.hpp"
#include "platform/Math.hpp"

namespace cl {
class Camera;
class Engine;
class Material;
}  // namespace cl

namespace coachline {

class TextureCache;

// Draws the running scene: the sun's shadow map around the first perspective camera, then
// one pass per enabled camera in depth order, each into its viewport: opaque objects in
// instanced groups, the sky behind them, transparent objects back to front. Buffers are kept
// between frames, so a loaded scene draws without allocating.
class SceneRenderer {
public:
    SceneRenderer(cl::Engine& engine, TextureCache& textures) : engine_(engine), textures_(textures) {}
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Compiles the programs and builds the primitive meshes; false with the reason.
    bool Init(std::string& error);
    // Draws into `framebuffer` (0: the window's) of width x height pixels.
    void Draw(int width, int height, GLuint framebuffer = 0);
    // Screen rects (x, y from the top left, width, height) of the cameras drawn in a part of
    // the screen only, such as the mini-map, so the UI can frame them.
    const std::vector<glm::vec4>& insetViewports() const { return insets_; }
    std::size_t lastDrawCalls() const { return drawCalls_; }
    std::size_t lastTriangles() const { return triangles_; }
    void SetPasses(const RenderPasses& passes) { passes_ = passes; }
    // Times the gathering, the sun's map and each camera into `clock` (null: not timed).
    void SetPassClock(PassClock* clock) { clock_ = clock; }

private:
    struct SceneProgram {
        GlProgram program;
        GLint viewProj = -1, meshHalf = -1, tex = -1, lightDir = -1, lightColor = -1, ambient = -1, skyFill = -1;
        GLint camPos = -1, farFrom = -1;
        GLint fog = -1, fogColor = -1, skyZenith = -1, skyHorizon = -1, night = -1;
        GLint pointCount = -1, pointPos = -1, pointColor = -1, pointDir = -1, shadowMatrix = -1, shadow = -1;
        unsigned setupStamp = 0;
        bool tried = false;  // built, or failed once (and logged)
    };
    struct DrawItem {
        MeshInstance instance;
        cl::Vec3 centre;
        float radius;
        const GpuMesh* mesh;
        const GpuMesh* drawn;  // the mesh or its coarse copy, chosen per pass
        GLuint texture;
        SurfaceKind kind;
        float sortKey;
        bool transparent;
        bool twoSided;  // sprites: seen from both sides, clamped to their rect
        bool mirrored;
        bool flat;
        bool textured;  // the material's texture is drawn
        bool mirror;    // metallic: mirrors the sky
        // Chosen per camera: the sun's map reaches it, a lamp reaches it. Programs without
        // them draw it the same, for less.
        bool shadowed;
        bool lamplit;
        SurfaceVariant variant;  // chosen per camera
        std::size_t program;     // variant's index
    };
    // The frame's sun, sky and fog, shared by every camera.
    struct Atmosphere {
        cl::Vec3 toSun{0.3f, 0.8f, 0.3f};
        cl::Vec3 sunColor{1.0f};
        cl::Vec3 ambient{0.3f};
        cl::Vec3 zenith{0.0f}, horizon{0.0f}, ground{0.0f};
        float exposure = 1.0f;  // the sky's brightness, from the sky material's "_Exposure"
        float night = 0.0f;
        float flash = 0.0f;  // lightning: the lights beyond the sun
        glm::vec4 fog{0.0f, 1.0f, 0.0f, 0.0f};  // as the shaders' fog formula takes it
        cl::Vec3 fogColor{0.5f};
        int pointCount = 0;
        std::array<glm::vec4, 4> pointPos{};
        std::array<glm::vec4, 4> pointColor{};  // w: for a spot, the sine of its cut-off above its axis
        std::array<glm::vec4, 4> pointDir{};
    };
    // Rain shown this frame: the heaviest stage's density (0 none) and its colour.
    struct Rain {
        float intensity = 0.0f;
        glm::vec4 colour{1.0f};
    };

    bool BuildScene(SceneProgram& p, const SurfaceVariant& variant, std::string& error);
    // The variant's program, built the first time it is asked for; null (logged once) when it
    // does not build.
    SceneProgram* Program(const SurfaceVariant& variant);
    // The frame's sun, lamps, sky, night and fog into atmosphere_.
    void GatherAtmosphere();
    // The sun, the lamps nearest the eye; returns the colour of the flashes (directional
    // lights beyond the sun).
    cl::Vec3 GatherLights();
    // The sky's colours and brightness from its material (null: the day's); returns its
    // exposure as the material gives it.
    float ReadSky(const cl::Material* sky);
    void GatherItems();
    // The biggest opaque level slabs of items_, which the sky need not be drawn under.
    void GatherGround();
    // Streaks falling around the first perspective camera, as many as the rain's density asks.
    void AddRain();
    void AddItem(const GpuMesh& mesh, const cl::Material* material, GLuint texture, glm::vec4 color, glm::vec4 uvRect,
                 const cl::Mat4& model, bool twoSided);
    // What the sun's map shows: its view and the casters of order_; equal means unchanged.
    std::uint64_t ShadowSignature(const cl::Mat4& lightViewProj) const;
    // A drawn lamp's reach touches the sphere.
    bool LampReaches(const cl::Vec3& centre, float radius) const;
    // Copies the items of order_ into the instance buffer, in that order.
    void UploadInstances();
    // Items of order_ from `first` that draw in one call with it.
    std::size_t GroupEnd(std::size_t first, bool depthOnly) const;
    bool InitShadows();
    // The enabled cameras into cameras_, in depth order (scene order among equals).
    void CollectCameras();
    // The sun's map around the first perspective camera, where there is a sun and shadows
    // work, bound for the cameras; shadowOn_ says whether it is.
    void DrawSunMap();
    // The sun's depth map around what `cam` looks at, drawn again when its casters or its
    // view changed and its schedule lets it.
    void DrawShadows(const cl::Camera& cam);
    // The sun's view of the ground around what `cam` looks at, moved in whole texels.
    static cl::Mat4 SunViewOf(const cl::Camera& cam, const cl::Vec3& toSun);
    // Fills order_ with the opaque solid items inside `planes`, grouped by mesh.
    void CullCasters(const std::array<glm::vec4, 6>& planes);
    // order_'s depths into the sun's map.
    void DrawCasters(const cl::Mat4& lightViewProj);
    // One camera's pass into its viewport: its view, what of items_ it sees, in drawing order,
    // drawn with the sky behind the opaque ones.
    void DrawCamera(const cl::Camera& cam, int width, int height, unsigned stamp);
    // What a camera sees from where: projection times view, its eye and its far plane.
    struct CameraView {
        cl::Mat4 viewProj;
        cl::Vec3 eye;
        float farClip;
    };
    static CameraView ViewOf(const cl::Camera& cam, float aspect);
    // The fog, the sun's map and the detail distance of the camera about to be drawn.
    void ChooseCameraLook(const cl::Camera& cam);
    // Clears the camera's `area` (x, y, w, h in the bound buffer): colour too where nothing
    // behind it shows through; a full view first hides the insets drawn over it.
    void ClearView(const cl::Camera& cam, bool kept, bool inset, const glm::ivec4& area, int width, int height);
    // Fills order_ with the items in view, each with its mesh detail and program chosen.
    void CullItems(const cl::Camera& cam, const CameraView& view);
    // Opaque grouped into instanced draws, near first within a group; transparent after, far first.
    void SortItems();
    // Draws order_ (with the plain program when `plain`), the sky after the opaque ones unless
    // `skyless`.
    void DrawItems(const CameraView& view, bool skyless, bool plain, unsigned stamp);
    // Marks the near plane where cameras after `cam` draw over it, so its pixels there are
    // never shaded.
    void CoverLaterInsets(const cl::Camera& cam, int width, int height);
    void DrawSky(const cl::Mat4& viewProj, const cl::Vec3& eye, float farClip);
    // A camera drawn into part of the screen: its own buffer, redrawn every few frames and
    // copied to the screen every frame.
    struct KeptInset {
        const cl::Camera* camera = nullptr;  // compared, never followed: it may be gone
        ScaledTarget target;
        RedrawSchedule schedule;
        bool seen = false;
        explicit KeptInset(int interval) : schedule(interval) {}
    };
    KeptInset& KeptInsetFor(const cl::Camera& cam);
    // Draws order_[first, end) with the inset's plain program.
    void DrawPlainGroup(std::size_t first, std::size_t end, const cl::Mat4& viewProj, unsigned stamp);
    // The group's faces, texture and instances, once its program is set up.
    void DrawInstances(std::size_t first, std::size_t end);
    // Draws order_[first, end): one group of instances.
    void DrawGroup(std::size_t first, std::size_t end, const cl::Mat4& viewProj, const cl::Vec3& camPos,
                   unsigned stamp);
    // True the first time a bad name is seen, so each gets one log line.
    static bool FirstTime(std::set<std::string, std::less<>>& seen, std::string_view name);

    cl::Engine& engine_;
    TextureCache& textures_;
    MeshLibrary meshes_;
    std::array<SceneProgram, SurfaceVariant::kCount> programs_;
    SkyPass sky_;
    InsetProgram insetProgram_;
    std::vector<std::unique_ptr<KeptInset>> keptInsets_;
    GLuint clampSampler_ = 0;
    GlProgram depth_;
    GlProgram cover_;
    GLuint coverVao_ = 0;
    GLint depthViewProj_ = -1;
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
    GLuint target_ = 0;  // the framebuffer this frame is drawn into
    cl::Mat4 shadowMatrix_{1.0f};
    std::array<glm::vec4, 6> shadowPlanes_{};  // the sun's map's box, for what it reaches
    std::uint64_t shadowSignature_ = 0;  // of the map as last drawn
    // While the bus drives, the sun's map is drawn every other frame; moving casters' shadows
    // lag a frame behind on the others.
    RedrawSchedule shadowSchedule_{2};
    bool shadowsWork_ = false;
    bool shadowOn_ = false;
    // The camera being drawn: map views stay clear of fog and skip the sun's map.
    glm::vec4 cameraFog_{0.0f, 1.0f, 0.0f, 0.0f};
    FogKind cameraFogKind_ = FogKind::None;
    float cameraFarFrom_ = kFarFrom;
    bool cameraShadows_ = false;
    Atmosphere atmosphere_;
    Rain rain_;
    struct Lamp {
        float distance;  // from the eye to the edge of its reach
        glm::vec4 pos, dir, colour;
    };
    std::vector<Lamp> lamps_;
    std::vector<const cl::Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<SkyClip::Slab> ground_;
    std::vector<std::size_t> order_;
    std::vector<MeshInstance> instances_;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<glm::vec4> insets_;
    std::set<std::string, std::less<>> badShaders_, badMeshes_;
    std::size_t drawCalls_ = 0;
    std::size_t triangles_ = 0;
    RenderPasses passes_;
    PassClock* clock_ = nullptr;
    unsigned stamp_ = 0;
    bool ready_ = false;
    GlStamp names_;
};

}  // namespace coachline
