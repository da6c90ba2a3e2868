#pragma once
// The built-in shader programs, compiled once, found by shader name.
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/gl/GLShaders.h"

namespace Engine::GL {

struct Program {
    GLuint id = 0;
    // The uniforms materials set, with their locations (-1: not used by the program).
    std::vector<std::pair<const GLShaders::Uniform*, GLint>> materialUniforms;
    std::unordered_map<std::string, GLint> locations;
    std::string renderType;
    bool farPlane = false;
    GLint Loc(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name.c_str());
        locations[name] = l;
        return l;
    }
};

class GLPrograms {
public:
    // Compiles every built-in program; false (errors logged) when one fails.
    bool Build(bool es);
    // The program of that shader; "Lit/Color" for names it does not have.
    Program* Find(const std::string& name);
    bool Has(const std::string& name) const { return _programs.count(name) != 0; }
    // Replacement rendering: the program of `replacement` (its "/Instanced" form for
    // instanced draws) whose "RenderType" equals that of the shader `shader` draws with
    // (unknown shaders draw as "Lit/Color"); null when it has none, or the tag is another.
    Program* Replacement(const std::string& replacement, const std::string& tag, const std::string& shader, bool instanced);
    // Compiles one built-in program body under either header; the error text when it fails.
    static std::string CompileCheck(const std::string& shaderName, bool es);
    void Release();

private:
    std::map<std::string, Program> _programs;
};

}  // namespace Engine::GL
