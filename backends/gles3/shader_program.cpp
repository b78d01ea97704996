/*
 * Compiles a vertex and a fragment shader, links them into one program and looks up its uniforms.
 * A failure at any stage throws with the driver's log, read before the failed object is deleted. A
 * throwing constructor never reaches the destructor, so each failure path deletes what it has made
 * so far.
 */
#include "backends/gles3/shader_program.h"

#include <stdexcept>
#include <vector>

namespace backend {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminating zero and is 0 when there is no log; at least one
    // zeroed char keeps data() a valid, empty string.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    }
    return log.data();
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("gles3: the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader of '" + name + "' does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource)
    : _name(name) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // The program keeps attached shaders alive, so these calls only mark them to go with it, and a
    // failed link has no shaders left to release.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(_program, true);
        glDeleteProgram(_program);
        throw std::runtime_error("gles3: shader '" + name + "' does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_program); }

GLint ShaderProgram::Uniform(const char* uniformName) const {
    const GLint location = glGetUniformLocation(_program, uniformName);
    // Compilers may drop a uniform that does not affect the output, so one that is declared but
    // unused also ends up here.
    if (location < 0) throw std::runtime_error("gles3: shader '" + _name + "' has no uniform '" + uniformName + "'");
    return location;
}

}  // namespace backend
