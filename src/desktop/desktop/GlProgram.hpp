#pragma once
#include <GLES3/gl3.h>

#include <string>

#include "desktop/GlGeneration.hpp"

namespace coachline {

// One linked GLSL ES program; uniform locations are looked up once by the caller.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& o) noexcept : id_(o.id_), names_(o.names_) { o.id_ = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;

    // False with the compiler's or linker's message in `error`; the program stays empty.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
    GlStamp names_;
};

}  // namespace coachline
