#pragma once
// The built-in shader programs, written in the common subset of GLSL 3.30 core and
// GLSL ES 3.00: the same body compiles under either version header.
//   "Planet/Border"     region fill: owner colour from "_CountryColor" at column round(uv2.x * N)
//   "Planet/Ocean"      the sea sphere in "_Color", drawn a little inside the land
//   "Planet/BorderLine" screen-space region rims; "_FullLine" and the fade value set their strength
//   "Unlit/Line"        line renderers and outlines (screen or world width)
//   "Lit/Color"         any other material: "_Color" with a head light
//   "Hidden/FullScreen" a texture over the whole viewport
//   "Unlit/Sprite"      sprite renderers: texture times vertex colour, blended
//   "Sky/Space"         the sky sphere, seen from inside at far depth: "_TopColor" to
//                       "_BottomColor" over the height of the view direction, "_Stars" the star share
#include <string>
#include <vector>

namespace Engine::GLShaders {

struct Source {
    std::string name;
    std::string vertex;
    std::string fragment;
};

const std::vector<Source>& BuiltIn();
// The body with the version header (and default precision for ES) in front.
std::string Compose(const std::string& body, bool es);

}  // namespace Engine::GLShaders
