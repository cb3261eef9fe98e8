/*
 * Puts together the GLSL ES 3.00 source text of the renderer's programs from string pieces;
 * nothing here calls GL. A scene program is one vertex text and one fragment text made from the
 * same SurfaceVariant: its fields become #define lines, and its kind picks the Surface body that
 * the shared main calls. Both stages take their varyings from one text, so the two must be built
 * from equal variants to link and to light alike. The depth and cover programs take no variant.
 * The pieces are constants and each call returns a new string, so calls may come in whatever
 * order.
 */
#include "desktop/ShaderSources.hpp"

#include <array>
#include <utility>

#include "desktop/SurfaceVariant.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

namespace {

// Links a material's shader to the surface that draws it; a shader without a row makes
// SurfaceKindOf return false. Keep the count in the type equal to the rows: a larger count would
// compile, but fill the rest with zero-valued pairs, which could match a shader by accident.
constexpr std::array<std::pair<cl::MaterialShader, SurfaceKind>, 6> kSurfaces{{
    {cl::MaterialShader::Standard, SurfaceKind::Standard},
    {cl::MaterialShader::Road, SurfaceKind::Road},
    {cl::MaterialShader::Building, SurfaceKind::Building},
    {cl::MaterialShader::Grass, SurfaceKind::Grass},
    {cl::MaterialShader::Foliage, SurfaceKind::Foliage},
    {cl::MaterialShader::Glass, SurfaceKind::Glass},
}};

// The surfaces' noise: value noise on an integer hash, which costs a software rasteriser a few
// integer multiplies where a float hash takes a chain of fract and dot. hash12 reads the lattice
// cell its point lies in.
constexpr const char* kSceneNoise = R"(
float hashCell(ivec2 c) {
    uvec2 q = uvec2(c);
    uint n = (q.x * 1597334673u) ^ (q.y * 3812015801u);
    n = (n ^ (n >> 16)) * 2246822519u;
    return float(n >> 8) * (1.0 / 16777216.0);
}
float hash12(vec2 p) {
    return hashCell(ivec2(floor(p)));
}
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = p - i;
    ivec2 c = ivec2(i);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hashCell(c), hashCell(c + ivec2(1, 0)), u.x),
               mix(hashCell(c + ivec2(0, 1)), hashCell(c + ivec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p, int octaves) {
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise(p);
        p = p * 2.03 + vec2(17.1, 9.3);
        amp *= 0.5;
    }
    return sum;
}
)";

// Per-instance attributes carry each object: its model matrix, colour, uv rect and
// (seed, glossiness, metallic, emission).
constexpr const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvRect;
layout(location = 9) in vec4 iParams;
mat4 InstanceModel() {
    return mat4(iModel0, iModel1, iModel2, iModel3);
}
vec3 AxisScale(mat3 basis) {
    return vec3(length(basis[0]), length(basis[1]), length(basis[2]));
}
// The vertex's normal in the world: the inverse transpose of a rotation times a scale.
vec3 WorldNormal(mat3 basis, vec3 scale) {
    return normalize(basis * (aNormal / max(scale * scale, vec3(1e-8))));
}
)";

// What the scene's vertex program hands its fragment programs; VARYING is `out` in the one and
// `in` in the other.
constexpr const char* kSceneVaryings = R"(
VARYING vec3 vWorld;
VARYING vec3 vNormal;
VARYING vec2 vUv;
VARYING vec3 vLocal;
VARYING vec3 vLocalN;
flat VARYING vec4 vColor;
flat VARYING vec3 vHalfSize;
flat VARYING vec3 vAlongAxis;
flat VARYING vec3 vParams;
flat VARYING float vGlow;
VARYING vec3 vShadow;  // where the sun's map sees this point, lifted off the surface a little
// What is smooth across a triangle (constant across a flat face), worked out per vertex: the
// sun's Lambert term before the shadow, the hemisphere ambient's weight and how much of the
// sky's fill a side can take.
VARYING vec3 vLight;
)";

// Positions reach the surfaces in two frames: vWorld for patterns that run on across objects, and
// vLocal with vHalfSize, in the object's own axes but at its scaled size, for lanes and storeys. A
// mesh half of 0.5 scaled by 8 gives a vHalfSize of 4. vLocalN stays unscaled and unrotated, so a
// body can tell a top from a side however the object is turned. In vLight, a face looking up gets
// ambient 1.0 and fill 0, a wall 0.78 and 1, and a face looking down 0.56 and 1.
constexpr const char* kSceneVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uMeshHalf;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDir;
void main() {
    mat4 model = InstanceModel();
    mat3 basis = mat3(model);
    vec3 scale = AxisScale(basis);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vec3 n = WorldNormal(basis, scale);
    vNormal = n;
    vUv = iUvRect.xy + aUv * iUvRect.zw;
    vLocal = aPos * scale;
    vLocalN = aNormal;
    vColor = iColor;
    vHalfSize = uMeshHalf * scale;
    vAlongAxis = normalize(vHalfSize.z >= vHalfSize.x ? basis[2] : basis[0]);
    vParams = iParams.xyz;
    vGlow = iParams.w;
    float ndl = dot(n, uLightDir);
    // Walls see the sky: where the sun does not reach them, its fill keeps them from going
    // black by day. Ground in shadow keeps its dark.
    vLight = vec3(max((ndl + WRAP) / (1.0 + WRAP), 0.0), 0.78 + 0.22 * n.y, clamp(1.0 - n.y, 0.0, 1.0));
    // The sun's map is an orthographic view: no division, and once a vertex rather than a pixel.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.06, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

// The version line must be the very first text of a shader, so this string opens without a line
// break. Fragment shaders have no default float precision, and their ints default to mediump, too
// narrow for the 32-bit multiplies in hashCell. The vertex stage defaults to highp, and a uniform
// declared in both stages, as uLightDir is, must have the same precision in each or the program
// does not link.
constexpr const char* kSceneHeader = R"(#version 300 es
precision highp float;
precision highp int;
)";

// The point arrays hold four lights, so uPointCount must stay within 0 to 4; a light's range in
// uPointPos.w divides its distance and must be above zero. The fog formula gives the share of the
// surface's colour that is kept: linear fog from 50 to 150 has x = -0.01 and y = 1.5, so 0.5 is
// kept at distance 100. A variant that compiles a uniform's use away may report location -1 for
// it, which glUniform ignores. Shadow samplers have no default precision, hence the highp on
// uShadow.
constexpr const char* kSceneUniforms = R"(
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;  // towards the sun, of unit length
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyFill;  // the sky's light on a side the sun does not reach
uniform vec3 uCamPos;
uniform float uFarFrom;  // where the far programs take over; out of reach for a map's view
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform float uNight;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];  // a spot's w: the sine of its cut-off above its axis
uniform vec4 uPointDir[4];  // a spot's direction and the cosine of its half cone; w below -1 for a point light
uniform highp sampler2DShadow uShadow;
)";

// The sun through its map, a sky-and-ground ambient with the sky's fill, up to four point
// lights, a highlight without pow; then fog.
constexpr const char* kSceneLighting = R"(
// The sun's depth map through the hardware's 2 x 2 filter, fading out towards the map's edge.
float Sunlight() {
#if !SHADOWS
    return 1.0;
#else
    // No branch: a software rasteriser would run both sides. Off the map's edge the fade is
    // whole, and beyond its far end the step lights it.
    vec3 c = vShadow;
    float edge = max(abs(c.x - 0.5), abs(c.y - 0.5));
    float lit = texture(uShadow, vec3(c.xy, c.z - 0.0008));
    return max(mix(lit, 1.0, smoothstep(0.4, 0.5, edge)), step(1.0, c.z));
#endif
}
// Light to multiply an albedo by: the sun's term (per vertex, or per pixel for a bumpy
// normal) through its map, the ambient and the sky's fill, and the lamps.
vec3 Diffuse(vec3 n, float sunTerm, float sun) {
    float direct = sunTerm * sun;
    vec3 diffuse = uLightColor * direct + uAmbient * vLight.y + uSkyFill * (vLight.z * (1.0 - min(direct * 2.0, 1.0)));
#if POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = max(length(d), 0.001);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        float spot = step(-1.0, uPointDir[i].w);
        float cone = mix(1.0, smoothstep(uPointDir[i].w, uPointDir[i].w + 0.08, dot(-d / dist, uPointDir[i].xyz)), spot);
        // A lamp fades from its middle; a headlamp's beam is aimed to light the road evenly out
        // to about half its range and then fades out over the rest.
        float att = mix(fall * fall, 1.0 - smoothstep(0.55 * uPointPos[i].w, uPointPos[i].w, dist), spot);
        // Above its cut-off a spot gives no light, so a dipped beam lights the road, not the fronts.
        float above = -d.y / dist - uPointDir[i].y;
        float cut = mix(1.0, 1.0 - smoothstep(uPointColor[i].w - 0.02, uPointColor[i].w + 0.01, above), spot);
        // A spot low on a vehicle meets the road almost edge-on; its beam still shows on it.
        float facing = max(dot(n, d / dist), 0.0);
        diffuse += uPointColor[i].rgb * (att * cone * cut * mix(facing, 0.45 + 0.55 * facing, spot));
    }
#endif
    return diffuse;
}
// pow(x, power) without pow's log2 and exp2: (1 - (1 - x) power / 8)^8 follows it closely
// where a highlight shows and is 0 where it would hardly show.
float Peak(float x, float power) {
    float t = max(1.0 - (1.0 - x) * (power * 0.125), 0.0);
    t *= t;
    t *= t;
    return t * t;
}
// The sun's Blinn highlight; toEye of unit length.
vec3 Highlight(vec3 n, vec3 toEye, float sun, float amount, float power) {
    vec3 h = normalize(uLightDir + toEye);
    return uLightColor * (amount * Peak(max(dot(n, h), 0.0), power) * sun * step(0.0, dot(n, uLightDir)));
}
// Fine detail (noise, highlights) fades out towards the distance where the far programs,
// which leave it out, take over, so no seam shows between the two.
float Detail(float dist) {
    return clamp((uFarFrom - dist) / 15.0, 0.0, 1.0);
}
vec3 SkyAlong(vec3 dir) {
    return dir.y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(clamp(dir.y, 0.0, 1.0)))
                        : mix(uSkyHorizon, uSkyHorizon * 0.45, clamp(-dir.y * 3.0, 0.0, 1.0));
}
// uFog holds one formula for every mode: clamp(x * d + y) * 2^-(z * d + w * d * d); linear
// fog sets x and y, exponential z, exponential squared w. Each mode is a program of its own,
// so a clear day pays for none of it.
vec3 ApplyFog(vec3 colour, float dist) {
#if FOG == 0
    return colour;
#elif FOG == 1
    return mix(uFogColor, colour, clamp(uFog.x * dist + uFog.y, 0.0, 1.0));
#else
    return mix(uFogColor, colour, exp2(-(uFog.z + uFog.w * dist) * dist));
#endif
}
float Band(float x, float halfWidth) {
    float aa = max(fwidth(x), 0.0001);
    return 1.0 - smoothstep(halfWidth - aa, halfWidth + aa, abs(x));
}
)";

// After a surface's body: Surface gives the pixel's colour and alpha from its normal and its
// direction to the eye (both of unit length) and its distance from the eye; the fog goes over.
constexpr const char* kSceneMain = R"(
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uCamPos - vWorld;
    float dist = length(toEye);
    vec4 surface = Surface(n, toEye / dist, dist);
    fragColor = vec4(ApplyFog(surface.rgb, dist), surface.a);
}
)";

constexpr const char* kStandard = R"(
vec4 Surface(vec3 n, vec3 v, float dist) {
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uTex, vUv);
#endif
    float sun = Sunlight();
    vec3 colour = base.rgb * Diffuse(n, vLight.x, sun);
#if !FAR
    colour += Highlight(n, v, sun, mix(0.03, 0.6, vParams.y) * Detail(dist), mix(8.0, 96.0, vParams.y));
#endif
#if MIRROR
    vec3 mirrored = SkyAlong(reflect(-v, n)) * base.rgb;
    colour = mix(colour, colour * 0.6 + mirrored * 0.5, vParams.z * 0.5);
#endif
    colour = mix(colour, base.rgb, vGlow);
    return vec4(colour, base.a);
}
)";

// Asphalt with two lanes: a dashed centre line, edge lines and kerb stones, laid along the
// longer horizontal side of the object; dashes follow world position so pieces line up. Far
// pieces keep the lines and take the noise at its mean.
constexpr const char* kRoad = R"(
vec4 Surface(vec3 n, vec3 v, float dist) {
    bool alongZ = vHalfSize.z >= vHalfSize.x;
    float across = alongZ ? vLocal.x : vLocal.z;
    float halfWidth = alongZ ? vHalfSize.x : vHalfSize.z;
    float along = dot(vWorld, vAlongAxis);
    float lane = abs(across) - halfWidth * 0.5;
    float wear = Band(abs(lane) - 0.85, 0.35);
#if FAR
    vec3 kerb = vec3(0.63, 0.62, 0.59) * 0.96;
    vec3 asphalt = vColor.rgb * (0.96 * (1.0 - 0.096 * wear));
    vec3 paint = vec3(0.93, 0.92, 0.84) * 0.91;
#else
    float detail = Detail(dist);
    float fade = clamp(1.0 - dist / 70.0, 0.0, 1.0);
    // Three noises serve five uses: the kerb's and the paint's grit share one, the wheel
    // tracks' wear follows the blotches' first octave.
    float grit = (noise(vWorld.xz * 3.5) - 0.5) * detail;
    float broad = noise(vWorld.xz * 0.12);
    float blotch = mix(-0.125, 0.5 * broad + 0.25 * noise(vWorld.xz * 0.2436 + vec2(17.1, 9.3)) - 0.5, detail);
    vec3 kerb = vec3(0.63, 0.62, 0.59) * (0.96 + 0.08 * grit);
    float grain = hash12(vWorld.xz * 28.0) - 0.5;
    vec3 asphalt = vColor.rgb * (1.0 + 0.16 * grain * fade + 0.32 * blotch);
    asphalt *= 1.0 - 0.12 * wear * (0.8 + 0.4 * (broad - 0.5) * detail);
    vec3 paint = vec3(0.93, 0.92, 0.84) * (0.91 + 0.18 * grit);
#endif
    kerb *= 1.0 - 0.35 * Band(fract(along) - 0.5, 0.02);
    vec3 albedo;
    if (vLocalN.y < 0.5) {
        albedo = kerb;
    } else {
        albedo = asphalt;
        float marks = 0.0;
        if (halfWidth > 2.4) {
            float dash = step(fract(along / 9.0), 0.42);
            marks = max(marks, Band(across, 0.08) * dash);
        }
        if (halfWidth > 1.2) marks = max(marks, Band(abs(across) - (halfWidth - 0.55), 0.07));
        albedo = mix(albedo, paint, marks);
        if (halfWidth > 1.2) albedo = mix(albedo, kerb, step(halfWidth - 0.3, abs(across)));
    }
    float sun = Sunlight();
    vec3 colour = albedo * Diffuse(n, vLight.x, sun);
#if !FAR
    colour += Highlight(n, v, sun, 0.05 * detail, 12.0);
#endif
    return vec4(colour, 1.0);
}
)";

// Facades: floors of 3.2 m with bays of about 2.8 m, shop windows on the ground floor, and a
// share of the windows lit after dark.
constexpr const char* kBuilding = R"(
vec4 Surface(vec3 n, vec3 v, float dist) {
    vec3 base = vColor.rgb * (0.88 + 0.24 * hash12(vec2(vParams.x, 3.7)));
    // Both faces' paths run for every pixel on a software rasteriser, so the light is
    // gathered once: a dull highlight on the roof, a sharp one in the windows.
    bool roofFace = abs(vLocalN.y) > 0.5;
    float sun = Sunlight();
    vec3 diffuse = Diffuse(n, vLight.x, sun);
#if FAR
    vec3 highlight = vec3(0.0);
    float roofGrain = 1.0;
#else
    float detail = Detail(dist);
    vec3 highlight = Highlight(n, v, sun, (roofFace ? 0.02 : 0.8) * detail, roofFace ? 8.0 : 80.0);
#endif
    bool sideX = abs(vLocalN.x) > 0.5;
    float h = sideX ? vLocal.z : vLocal.x;
    float y = vLocal.y + vHalfSize.y;
#if FAR
    float grit = 0.0;
#else
    // One noise for both faces, as both paths run: the roof's across it, the wall's up it.
    float grit = (noise(roofFace ? vWorld.xz * 2.0 : vec2(h * 0.7, y * 3.0)) - 0.5) * detail;
#endif
    vec3 colour;
    if (roofFace) {
        vec3 roof = base * 0.5 * (1.0 + 0.3 * grit);
        colour = roof * diffuse + highlight;
    } else {
        float faceHalf = sideX ? vHalfSize.z : vHalfSize.x;
        float bays = max(1.0, floor(2.0 * faceHalf / 2.8));
        float bx = (h + faceHalf) / (2.0 * faceHalf / bays);
        float fy = y / 3.2;
        float floors = floor(2.0 * vHalfSize.y / 3.2);
        vec2 cell = vec2(floor(bx), floor(fy));
        vec2 f = vec2(fract(bx), fract(fy));
        vec2 aa = max(fwidth(vec2(bx, fy)), vec2(0.0001));
        bool ground = cell.y < 0.5;
        vec2 lo = ground ? vec2(0.08, 0.06) : vec2(0.2, 0.3);
        vec2 hi = ground ? vec2(0.92, 0.78) : vec2(0.8, 0.84);
        vec2 inside = smoothstep(lo - aa, lo + aa, f) * (1.0 - smoothstep(hi - aa, hi + aa, f));
        float window = inside.x * inside.y * step(fy, floors - 0.15);
        float frame = inside.x * inside.y * (1.0 - window);
        vec3 wall = base * (0.97 + 0.06 * grit);
        wall *= 1.0 - 0.18 * (1.0 - smoothstep(0.0, 0.05 + aa.y, f.y)) * step(0.5, cell.y);
        vec3 sky = SkyAlong(reflect(-v, n));
        float t = 1.0 - max(dot(n, v), 0.0);
        float fres = 0.25 + 0.6 * t * t * t;
        vec3 glass = mix(vec3(0.10, 0.14, 0.19), sky, fres);
        float lit = step(0.52, hash12(cell + vec2(vParams.x * 7.3, vParams.x))) * uNight;
        vec3 warm = vec3(1.0, 0.80, 0.48) * (0.75 + 0.5 * hash12(cell * 1.7 + vParams.x));
        vec3 litWall = wall * diffuse;
        vec3 litGlass = (glass * diffuse + highlight) * 0.6 + glass * 0.4;
        colour = mix(litWall, litGlass, window);
        colour = mix(colour, colour * 0.7, frame);
        colour = mix(colour, warm * 1.15, window * lit);
    }
    return vec4(colour, 1.0);
}
)";

// Dry patches come from three octaves of noise whose mean is 0.4375, just under the 0.45 where
// drying starts, so average ground stays at 0.82 of its colour and only the peaks turn yellowish.
// The patches are in the far program too, since they are broad enough to be seen from there. The
// finer noise and the speckle are centred on zero before they are scaled, so leaving them out does
// not shift the average brightness. The speckle is gone at distance 60.
constexpr const char* kGrass = R"(
vec4 Surface(vec3 n, vec3 v, float dist) {
    vec2 p = vWorld.xz;
    vec3 base = vColor.rgb;
    vec3 dry = base * vec3(1.28, 1.16, 0.68);
    vec3 albedo = mix(base * 0.82, dry, smoothstep(0.45, 0.78, fbm(p * 0.025, 3)));
#if !FAR
    float detail = Detail(dist);
    float fade = clamp(1.0 - dist / 60.0, 0.0, 1.0);
    albedo *= 1.0 + 0.24 * (noise(p * 0.35) - 0.5) * detail;
    albedo *= 1.0 + (hash12(p * 22.0) - 0.5) * 0.22 * fade;
#endif
    vec3 colour = albedo * Diffuse(n, vLight.x, Sunlight());
    return vec4(colour, vColor.a);
}
)";

// Leaves: clumps of light and shade, a bumpy normal and soft wrap lighting; far trees keep the
// clumps and leave the bumps out.
constexpr const char* kFoliage = R"(
vec4 Surface(vec3 n, vec3 v, float dist) {
    float sun = Sunlight();
#if FAR
    float sunTerm = vLight.x;
#else
    vec3 q = vWorld * 2.6;
    vec3 bump = vec3(noise(q.yz), noise(q.zx + 5.1), noise(q.xy + 9.7)) - 0.5;
    n = normalize(n + bump * (0.9 * Detail(dist)));
    float sunTerm = max((dot(n, uLightDir) + WRAP) / (1.0 + WRAP), 0.0);
#endif
    float clump = fbm(vWorld.xz * 1.4 + vec2(vWorld.y * 1.9, vParams.x), 3);
    vec3 albedo = vColor.rgb * mix(0.55, 1.2, clump);
    albedo *= vec3(1.0 + 0.12 * (hash12(vec2(vParams.x, 1.3)) - 0.5), 1.0, 1.0 - 0.1 * hash12(vec2(vParams.x, 8.1)));
    vec3 colour = albedo * Diffuse(n, sunTerm, sun);
    return vec4(colour, 1.0);
}
)";

// Tinted glass that mirrors the sky at grazing angles and catches the sun.
constexpr const char* kGlass = R"(
vec4 Surface(vec3 n, vec3 v, float dist) {
    vec3 r = reflect(-v, n);
    float t = 1.0 - max(dot(n, v), 0.0);
    float fres = 0.18 + 0.82 * t * t * t;
    vec3 tint = vColor.rgb;
#if TEXTURED
    tint *= texture(uTex, vUv).rgb;
#endif
    vec3 colour = mix(tint * (uAmbient + uLightColor * 0.35), SkyAlong(r), fres * 0.85);
    colour += uLightColor * 2.5 * Peak(max(dot(r, uLightDir), 0.0), 220.0);
    float alpha = clamp(vColor.a + fres * 0.45, 0.0, 1.0);
    return vec4(colour, alpha);
}
)";

// After the mesh inputs.
constexpr const char* kDepthVertex = R"(
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * InstanceModel() * vec4(aPos, 1.0);
}
)";

// ES needs a fragment stage to link a program, even one that only writes depth. The empty main
// leaves gl_FragCoord.z as the depth, and with no output declared it needs no colour attachment.
constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle over the whole viewport at the near plane: depth only, for screen a later camera
// covers.
constexpr const char* kCoverVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, -1.0, 1.0);
}
)";

}  // namespace

// Finds the surface for a material's shader and returns true, or returns false and leaves `out` as
// it was, so a caller must check the result or set `out` beforehand.
bool SurfaceKindOf(cl::MaterialShader shader, SurfaceKind& out) {
    // A plain scan is enough for six rows; if a shader were listed twice, the first row would win.
    for (const auto& [name, kind] : kSurfaces)
        if (name == shader) {
            out = kind;
            return true;
        }
    return false;
}

// Answers from the kind alone. The glass body works out its alpha from the view angle: a colour
// alpha of 0.3 becomes about 0.38 seen head on and 0.75 at a grazing angle. Standard and Grass
// also pass their colour's alpha through, which this answer does not take into account.
bool IsTransparentSurface(SurfaceKind kind) { return kind == SurfaceKind::Glass; }

namespace {

// How far the sun's light wraps round each kind's surfaces (soft ones light past the edge).
constexpr std::array<const char*, kSurfaceKinds> kWrap{"0.0", "0.0", "0.0", "0.1", "0.45", "0.0"};

// Turns a variant into the #define lines that its shader text tests. The wrap is looked up by the
// kind's number, so kWrap must follow the enum's order and have an entry for each kind: a missing
// one would be a null pointer made into a string. Its entries are written with a decimal point
// because GLSL ES does not turn an int into a float by itself. With foliage's 0.45, a face edge-on
// to the sun still gets 0.45 / 1.45, about 0.31 of its light.
std::string Features(const SurfaceVariant& v) {
    // The line break at the end matters: a directive runs to the end of its line, so without it
    // the next define would become part of this one's value.
    const auto define = [](const char* name, const std::string& value) {
        return std::string("#define ") + name + " " + value + "\n";
    };
    // Each macro is written even when its value is 0, because GLSL ES treats an undefined name in
    // an #if as an error, not as 0. The flags come out as numbers, which is what #if can test. For
    // FOG, 0 leaves the colour alone, 1 is the linear formula and any other value takes the
    // exponential branch, so FogKind's numbers must keep to that.
    return define("SHADOWS", std::to_string(v.shadows)) + define("POINT_LIGHTS", std::to_string(v.lamps)) +
           define("TEXTURED", std::to_string(v.textured)) + define("MIRROR", std::to_string(v.mirror)) +
           define("FAR", std::to_string(v.far)) + define("FOG", std::to_string(static_cast<int>(v.fog))) +
           define("WRAP", kWrap[static_cast<std::size_t>(v.kind)]);
}

}  // namespace

// The vertex half of a scene program. WRAP is the one feature its own text uses, for the sun's
// term in vLight, so a vertex text made for another kind would still compile but light the surface
// wrongly.
std::string SceneVertexSource(const SurfaceVariant& variant) {
    // The order counts: the version line comes first, the defines before the text that uses them,
    // and VARYING must mean `out` before the shared varyings are read.
    return std::string("#version 300 es\n") + Features(variant) + kMeshInputs + "#define VARYING out\n" +
           kSceneVaryings + kSceneVertex;
}

// The fragment half of a scene program, with VARYING now meaning `in` over the same declarations.
// To add a surface, write a body that defines Surface with the same signature; lighting, noise and
// fog are there for it to use.
std::string SceneFragmentSource(const SurfaceVariant& variant) {
    // Indexed by the kind's number without a range check, so the order must be the enum's and a
    // new kind needs its body here as well as its entries in kWrap and kSurfaces.
    constexpr std::array<const char*, 6> bodies{kStandard, kRoad, kBuilding, kGrass, kFoliage, kGlass};
    // GLSL needs a function declared before it is called, and these pieces have no prototypes. So
    // the uniforms come before the lighting that reads them, noise and lighting before the body
    // that calls them, and main last, as it calls both Surface and ApplyFog.
    return std::string(kSceneHeader) + Features(variant) + "#define VARYING in\n" + kSceneVaryings + kSceneUniforms +
           kSceneNoise + kSceneLighting +
           bodies[static_cast<std::size_t>(variant.kind)] + kSceneMain;
}

// Lets another program share the scene's vertex layout: the fixed locations 0 to 9 mean the same
// vertex arrays and instance buffer can feed it. The text carries no version line, so the caller
// must put one in front of it.
std::string MeshInputs() { return kMeshInputs; }

// Uses the same inputs as the scene, so casters are drawn from the same instances. It takes only
// the position and the model matrix, and no variant, so one program serves every kind of surface.
std::string DepthVertexSource() { return std::string("#version 300 es\n") + kMeshInputs + kDepthVertex; }

// Holds no varyings, so it links with a vertex stage that outputs nothing but gl_Position.
std::string DepthFragmentSource() { return kDepthFragment; }

// Needs no vertex buffer: a draw of three vertices gives the corners (-1, -1), (3, -1) and (-1, 3)
// from gl_VertexID, a triangle that contains the whole viewport. With z at -1 and w at 1 it lies
// on the near plane, which is depth 0 in the default depth range, so with a less-than depth test
// whatever is drawn there afterwards fails.
std::string CoverVertexSource() { return kCoverVertex; }

}  // namespace coachline
