/*
 * Supplies a cheap shader for instanced meshes that does its lighting per vertex. Build compiles
 * the same source twice, without and with the texture read. Use picks one of the two and gives it
 * the pass's camera and light, after which SetRoofShade acts on that choice.
 */
#include "desktop/InsetProgram.hpp"

#include <glm/gtc/type_ptr.hpp>

#include "desktop/ShaderSources.hpp"

namespace coachline {

namespace {

// After the scene's mesh and per-instance inputs (MeshInputs).
constexpr const char* kVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRoofShade;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = InstanceModel();
    mat3 basis = mat3(model);
    vec3 n = WorldNormal(basis, AxisScale(basis));
    vec3 light = uLightColor * max(dot(n, uLightDir), 0.0) + uAmbient * (0.78 + 0.22 * n.y);
    light *= mix(1.0, uRoofShade, step(0.5, abs(aNormal.y)));
    // A glowing lamp keeps its own colour.
    vColor = vec4(iColor.rgb * mix(light, vec3(1.0), iParams.w), iColor.a);
    vUv = iUvRect.xy + aUv * iUvRect.zw;
    gl_Position = uViewProj * model * vec4(aPos, 1.0);
}
)";

constexpr const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
#if TEXTURED
    fragColor = vColor * texture(uTex, vUv);
#else
    fragColor = vColor;
#endif
}
)";

}  // namespace

bool InsetProgram::Build(std::string& error) {
    for (int textured = 0; textured < 2; ++textured) {
        Variant& v = variants_[textured];
        // `#version` has to be the first line of a shader, so the switch goes right after it and
        // before the shared text.
        const std::string fragment =
            std::string("#version 300 es\n#define TEXTURED ") + (textured ? "1" : "0") + "\n" + kFragment;
        if (!v.program.Build(std::string("#version 300 es\n") + MeshInputs() + kVertex, fragment, error)) return false;
        v.viewProj = v.program.Uniform("uViewProj");
        v.lightDir = v.program.Uniform("uLightDir");
        v.lightColor = v.program.Uniform("uLightColor");
        v.ambient = v.program.Uniform("uAmbient");
        v.roofShade = v.program.Uniform("uRoofShade");
        v.tex = v.program.Uniform("uTex");
    }
    return true;
}

void InsetProgram::Use(bool textured, const cl::Mat4& viewProj, const cl::Vec3& toSun, const cl::Vec3& sunColor,
                       const cl::Vec3& ambient, unsigned stamp) {
    Variant& v = variants_[textured ? 1 : 0];
    current_ = &v;
    v.program.Use();
    // Uniforms stay with their program, so each variant keeps its own stamp and loads the light
    // once a pass. A new pass needs a new stamp, and as variants start at 0 the first one has to
    // differ from 0.
    if (v.stamp == stamp) return;
    v.stamp = stamp;
    const cl::Vec3 l = glm::normalize(toSun);
    glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(v.lightDir, 1, glm::value_ptr(l));
    glUniform3fv(v.lightColor, 1, glm::value_ptr(sunColor));
    glUniform3fv(v.ambient, 1, glm::value_ptr(ambient));
    glUniform1i(v.tex, 0);
}

// The stamp does not cover this value and each variant holds its own, so set it again after Use
// switches variants. Before the first Use it does nothing.
void InsetProgram::SetRoofShade(float shade) const {
    if (current_) glUniform1f(current_->roofShade, shade);
}

}  // namespace coachline
