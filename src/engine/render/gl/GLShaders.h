#pragma once
// The built-in shader programs, written in the common subset of GLSL 3.30 core and
// GLSL ES 3.00: the same body compiles under either version header. Each lists the
// uniforms a material sets, with the value they take when the material has none.
// The mesh programs shrink by "_Shrink" about "_PlanetCenter" and light normal-less
// surfaces as parts of the sphere round it.
//   "Planet/Border"     region fill: owner colour from "_CountryColor" at column round(uv2.x * N)
//   "Planet/Ocean"      the sea sphere in "_Color", drawn a little inside the land
//   "Planet/BorderLine" screen-space region rims "_LineWidth" pixels wide; "_FullLine" and
//                       "_Fade" set their strength
//   "Unlit/Line"        line renderers and outlines (screen or world width)
//   "Lit/Color"         any other material: "_Color" with a head light
//   "Lit/Texture"       "_MainTex" at the mesh's uv times "_Color", with the head light
//   "Lit/Texture/Instanced", "Lit/Color/Instanced"  the same for instanced draws: model
//                       matrix, "_Color" and "_MainTex_ST" per instance
//   "Unlit/Sprite/Instanced"  instanced sprite quads, keeping pixels of alpha 0.5 and more
//   "Hidden/FullScreen" a texture over the whole viewport
//   "Unlit/Sprite"      sprite renderers: texture times vertex colour, blended
//   "Hidden/Vantel/Normals" (and "/Instanced")  replacement for "Opaque": view-space normals
//   "Hidden/Vantel/Outline Post Process"  post pass: edges from depth and normal steps
//   Lit programs also write the view-space normal to a second output.
//   "Unlit/Text"        world-space text meshes: "_MainTex" (the font atlas) times the vertex
//                       colour and "_Color", keeping pixels of alpha 0.5 and more
//   "Sky/Space"         the sky sphere, seen from inside at far depth: "_TopColor" to
//                       "_BottomColor" over the height of the view direction, "_Stars" the star share
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine::GLShaders {

struct Uniform {
    enum class Kind { Float, Vector, Color, Texture };
    std::string name;
    Kind kind;
    glm::vec4 fallback{0.0f};  // a float's is x; a texture's is white
};

struct Source {
    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<Uniform> uniforms;
    // The value of its "RenderType" tag, which replacement rendering matches.
    std::string renderType;
    // Everything it draws lies on the far plane: without depth writes it may go after the
    // depth-writing opaque scene and shade only the pixels that scene left uncovered.
    bool farPlane = false;
};

const std::vector<Source>& BuiltIn();
// The body with the version header (and default precision for ES) in front.
std::string Compose(const std::string& body, bool es);

}  // namespace Engine::GLShaders
