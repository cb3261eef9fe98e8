#include "desktop/SkyPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "desktop/CloudNoise.hpp"

namespace coachline {

namespace {

// The cloud texture: 512 texels over 32 cells of the coarsest octave, 16 texels a cell.
constexpr int kCloudTexels = 512;
constexpr int kCloudCells = 32;
// The texture unit the clouds are read from, clear of the surfaces' (0) and the sun's map (1).
constexpr int kCloudUnit = 2;
// How fast the clouds drift, in lattice cells a second.
constexpr float kDriftX = 0.004f, kDriftZ = 0.002f;

// The ray through each corner is worked out once a vertex: between the near and the far plane
// it is an affine function of the screen position, so its interpolation is exact.
constexpr const char* kVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A software rasteriser runs both sides of every branch, so above and below the horizon share
// one path with selects; the sun's powers are squarings, one pow is left.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vDir;
out vec4 fragColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uCloudColour;
uniform float uExposure;
uniform float uNight;
uniform float uFog;
uniform vec3 uFogColor;
uniform vec2 uDrift;
uniform sampler2D uClouds;
float hash12(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
void main() {
    vec3 dir = normalize(vDir);
    float t = dir.y;
    float up = max(t, 0.0);
    bool above = t >= 0.0;
    float w = pow(above ? up : min(-t * 4.0, 1.0), above ? 0.45 : 0.6);
    vec3 colour = mix(uHorizon, above ? uZenith : uGround, w);
    vec2 cp = dir.xz / (up + 0.12) * 1.3 + uDrift;
    float cloud = smoothstep(0.485, 0.765, texture(uClouds, cp * CLOUD_SCALE).r) * smoothstep(0.0, 0.2, t);
    colour = mix(colour, uCloudColour, cloud * 0.8);
    float stars = step(0.9975, hash12(floor(dir.xz / (up + 0.35) * 260.0))) * smoothstep(0.05, 0.3, t) * uNight;
    float s = max(dot(dir, uSunDir), 0.0);
    float s2 = s * s;
    float s8 = s2 * s2 * s2 * s2;
    float s128 = s8 * s8;
    s128 *= s128;
    s128 *= s128;
    float s256 = s128 * s128;
    float disc = s256 * s256 * s256 * s128;  // the 896th power: the disc
    float glow = s8 * s2;
    colour += uSunColor * (disc * 6.0 + glow * 0.22) * step(-0.05, t);
    colour *= uExposure;
    // Stars shine through however dark the sky is.
    colour += vec3(stars * 0.9);
    colour = mix(colour, uFogColor, (1.0 - smoothstep(0.0, 0.3, t)) * uFog);
    fragColor = vec4(colour, 1.0);
}
)";

}  // namespace

SkyPass::~SkyPass() {
    if (!names_.live()) return;  // gone with their context
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (cloudTexture_) glDeleteTextures(1, &cloudTexture_);
}

bool SkyPass::Init(std::string& error) {
    std::string fragment = kFragment;
    const std::string scale = "CLOUD_SCALE";
    fragment.replace(fragment.find(scale), scale.size(), std::to_string(1.0f / kCloudCells));
    if (!program_.Build(kVertex, fragment, error)) return false;
    invViewProj_ = program_.Uniform("uInvViewProj");
    zenith_ = program_.Uniform("uZenith");
    horizon_ = program_.Uniform("uHorizon");
    ground_ = program_.Uniform("uGround");
    sunDir_ = program_.Uniform("uSunDir");
    sunColor_ = program_.Uniform("uSunColor");
    cloudColour_ = program_.Uniform("uCloudColour");
    exposure_ = program_.Uniform("uExposure");
    night_ = program_.Uniform("uNight");
    fog_ = program_.Uniform("uFog");
    fogColor_ = program_.Uniform("uFogColor");
    drift_ = program_.Uniform("uDrift");
    clouds_ = program_.Uniform("uClouds");
    glGenVertexArrays(1, &vao_);

    const std::vector<std::uint8_t> texels = CloudNoise::Make(kCloudTexels, kCloudCells);
    glGenTextures(1, &cloudTexture_);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudTexels, kCloudTexels, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Bilinear without mipmaps: one cheap fetch; the clouds fade out before they get fine.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool SkyPass::Draw(const Look& look, const cl::Mat4& viewProj, const SkyClip::Polygon& shown) const {
    if (shown.count < 3) return false;
    // Cut by the scissor to the part's bounds, not drawn as the part itself: the one triangle
    // keeps every pixel's interpolated ray, and so its colour, exactly as it was.
    GLint view[4], box[4];
    glGetIntegerv(GL_VIEWPORT, view);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    if (scissored)
        glGetIntegerv(GL_SCISSOR_BOX, box);
    else
        std::copy(view, view + 4, box);
    cl::Vec2 lo = shown.corner[0], hi = shown.corner[0];
    for (int i = 1; i < shown.count; ++i) {
        lo = glm::min(lo, shown.corner[static_cast<std::size_t>(i)]);
        hi = glm::max(hi, shown.corner[static_cast<std::size_t>(i)]);
    }
    const auto pixel = [](float ndc, GLint origin, GLint size) {
        return static_cast<double>(origin) + (static_cast<double>(ndc) + 1.0) * 0.5 * size;
    };
    const GLint x0 = std::max(box[0], static_cast<GLint>(std::floor(pixel(lo.x, view[0], view[2]))));
    const GLint y0 = std::max(box[1], static_cast<GLint>(std::floor(pixel(lo.y, view[1], view[3]))));
    const GLint x1 = std::min(box[0] + box[2], static_cast<GLint>(std::ceil(pixel(hi.x, view[0], view[2]))));
    const GLint y1 = std::min(box[1] + box[3], static_cast<GLint>(std::ceil(pixel(hi.y, view[1], view[3]))));
    if (x1 <= x0 || y1 <= y0) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    program_.Use();
    glUniformMatrix4fv(invViewProj_, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(zenith_, 1, glm::value_ptr(look.zenith));
    glUniform3fv(horizon_, 1, glm::value_ptr(look.horizon));
    glUniform3fv(ground_, 1, glm::value_ptr(look.ground));
    const cl::Vec3 toSun = glm::normalize(look.toSun);
    glUniform3fv(sunDir_, 1, glm::value_ptr(toSun));
    glUniform3fv(sunColor_, 1, glm::value_ptr(look.sunColor));
    const cl::Vec3 cloud = glm::mix(cl::Vec3(0.92f, 0.93f, 0.96f), look.sunColor, 0.15f) * glm::mix(1.0f, 0.25f, look.night);
    glUniform3fv(cloudColour_, 1, glm::value_ptr(cloud));
    glUniform1f(exposure_, look.exposure);
    glUniform1f(night_, look.night);
    glUniform1f(fog_, look.fog ? 0.9f : 0.0f);
    glUniform3fv(fogColor_, 1, glm::value_ptr(look.fogColor));
    // Whole periods of the texture dropped, so the drift keeps its precision in a long session.
    const double period = kCloudCells;
    const glm::vec2 drift{static_cast<float>(std::fmod(look.time * kDriftX, period)),
                          static_cast<float>(std::fmod(look.time * kDriftZ, period))};
    glUniform2fv(drift_, 1, glm::value_ptr(drift));
    glUniform1i(clouds_, kCloudUnit);
    glActiveTexture(GL_TEXTURE0 + kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
    return true;
}

}  // namespace coachline
