/*
 * Compiles the built-in shader sources into linked GL programs and keeps them in a table by shader
 * name, which draw code then queries. Build fills the table and Release empties it, both with the
 * GL context current. Lookups hand out pointers into the table, so none may be used after Release.
 */
#include "engine/render/gl/GLPrograms.h"

#include "engine/core/Log.h"

namespace Engine::GL {
namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 on failure with the driver's log in error, cut to 2047 characters, and leaves no GL
// object behind.
GLuint Link(const GLShaders::Source& src, bool es, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, GLShaders::Compose(src.vertex, es), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, GLShaders::Compose(src.fragment, es), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only flagged here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

bool GLPrograms::Build(bool es) {
    bool ok = true;
    for (const auto& s : GLShaders::BuiltIn()) {
        std::string error;
        GLuint p = Link(s, es, error);
        if (!p) {
            Log::Error("Shader {} does not compile: {}", s.name, error);
            ok = false;
            // One broken shader doesn't stop the rest from being built; it just gets no table
            // entry.
            continue;
        }
        Program& program = _programs[s.name];
        program.id = p;
        program.renderType = s.renderType;
        program.farPlane = s.farPlane;
        // Keeps pointers into the source list, which must outlive the programs. A uniform the
        // linker dropped has location -1, which glUniform calls ignore.
        for (const auto& u : s.uniforms) program.materialUniforms.emplace_back(&u, glGetUniformLocation(p, u.name.c_str()));
    }
    return ok;
}

// Unknown names fall back to Lit/Color, which must have been built: at() throws otherwise.
Program* GLPrograms::Find(const std::string& name) {
    auto it = _programs.find(name);
    if (it != _programs.end()) return &it->second;
    return &_programs.at("Lit/Color");
}

// Matches by render type: the material's shader and the replacement must share a non-empty one,
// else null. With instanced set, "X" is looked up as "X/Instanced", without falling back to "X".
Program* GLPrograms::Replacement(const std::string& replacement, const std::string& tag, const std::string& shader, bool instanced) {
    if (tag != "RenderType") return nullptr;
    const std::string& value = Find(shader)->renderType;
    auto it = _programs.find(instanced ? replacement + "/Instanced" : replacement);
    if (it == _programs.end() || value.empty() || it->second.renderType != value) return nullptr;
    return &it->second;
}

// Links a throwaway program, leaving the table untouched; an empty result means success.
std::string GLPrograms::CompileCheck(const std::string& shaderName, bool es) {
    for (const auto& s : GLShaders::BuiltIn()) {
        if (s.name != shaderName) continue;
        std::string error;
        GLuint p = Link(s, es, error);
        if (p) glDeleteProgram(p);
        return p ? std::string() : error.empty() ? "link failed" : error;
    }
    return "no shader " + shaderName;
}

void GLPrograms::Release() {
    for (auto& [k, p] : _programs) glDeleteProgram(p.id);
    _programs.clear();
}

}  // namespace Engine::GL
