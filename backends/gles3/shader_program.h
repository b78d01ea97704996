#pragma once
// A linked GLSL ES 3.00 program. Attribute locations are fixed in the sources (layout
// qualifiers), so only uniforms are looked up, once, by name.

#include <GLES3/gl3.h>

#include <string>

namespace backend {

class ShaderProgram {
public:
    // Throws std::runtime_error with `name` and the compiler's log when a stage fails.
    ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(_program); }
    // Throws when the program has no active uniform of that name.
    GLint Uniform(const char* uniformName) const;

private:
    std::string _name;
    GLuint _program = 0;
};

}  // namespace backend
