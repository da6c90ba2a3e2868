/*
 * Holds the GLSL bodies of the built-in programs as text and assembles them into one table of
 * named sources. Fragment bodies are glued from shared pieces in order of use: the depth-normal
 * packing, then the lighting block that calls it, then a short main that calls Light(). A define
 * in front of a body (INSTANCED, RIM, CUTOUT) picks a variant of the same text. The bodies carry
 * no version line; Compose adds it last, in front of the defines. Names passed from vertex to
 * fragment body have to match on both sides, so a rename touches each body that shares them.
 */
#include "engine/render/gl/GLShaders.h"

#include <initializer_list>

namespace Engine::GLShaders {
namespace {

// The second output of opaque programs, for post passes: the view-space normal (octahedral,
// the camera-facing half in the middle) in red and green, and the view depth over the far
// plane in 16 bits across blue and alpha. Plain 8-bit channels, so OpenGL ES 3.0 renders it.
const char* kDepthNormalsPacking = R"(
vec2 PackNormal(vec3 n) {
    n = vec3(n.xy, -n.z) / (abs(n.x) + abs(n.y) + abs(n.z));
    vec2 p = n.z >= 0.0 ? n.xy : (1.0 - abs(n.yx)) * vec2(n.x >= 0.0 ? 1.0 : -1.0, n.y >= 0.0 ? 1.0 : -1.0);
    return p * 0.5 + 0.5;
}
vec2 PackDepth(float d) {
    float v = floor(clamp(d, 0.0, 1.0) * 65535.0 + 0.5);
    float hi = floor(v / 256.0);
    return vec2(hi, v - hi * 256.0) / 255.0;
}
vec4 PackDepthNormal(vec3 viewNormal, float viewDepth, float farClip) {
    return vec4(PackNormal(normalize(viewNormal)), PackDepth(viewDepth / farClip));
}
)";

// With INSTANCED the model matrix, colour and uv rectangle come with each instance.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec2 aUV2;
layout(location = 4) in vec4 aColor;
#ifdef INSTANCED
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iST;
#else
uniform mat4 _Model;
#endif
uniform mat4 _ViewProj;
uniform vec3 _PlanetCenter;
uniform float _Shrink;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vUV2;
out vec4 vColor;
void main() {
#ifdef INSTANCED
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vUV = aUV * iST.xy + iST.zw;
    vColor = iColor;
#else
    mat4 model = _Model;
    vUV = aUV;
    vColor = aColor;
#endif
    vec3 world = (model * vec4(aPosition, 1.0)).xyz;
    world = _PlanetCenter + (world - _PlanetCenter) * _Shrink;
    vec3 n = mat3(model) * aNormal;
    // Surfaces without normals are lit as parts of the sphere they lie on.
    if (dot(n, n) < 0.25) n = world - _PlanetCenter;
    vWorld = world;
    vNormal = n;
    vUV2 = aUV2;
    gl_Position = _ViewProj * vec4(world, 1.0);
}
)";

// Goes after kDepthNormalsPacking, whose functions it calls, and its inputs are the outputs of
// kMeshVertex. Light() returns a factor from _Ambient to 1: with 0.35, a surface facing the camera
// gets 0.35 + 0.65 = 1.0, and one edge-on or turned away gets 0.35. Interpolation shortens
// normals, so they are normalized again here. View depth grows along +z, so a normal facing the
// camera has negative z; PackNormal flips it, and (0, 0, -1) packs to 0.5, 0.5. A main that skips
// Light() would leave fragNormal undefined.
const char* kLighting = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
in vec4 vColor;
uniform vec3 _CameraPos;
uniform float _Ambient;
uniform mat4 _View;
uniform float _FarClip;
layout(location = 0) out vec4 fragColor;
// Depth and normal for post passes; a window without that attachment drops it.
layout(location = 1) out vec4 fragNormal;
// A head light: a surface facing the camera shows its colour unchanged. Every lit program
// calls it once, so it writes the depth-normal output too.
float Light() {
    fragNormal = PackDepthNormal(mat3(_View) * normalize(vNormal), (_View * vec4(vWorld, 1.0)).z, _FarClip);
    vec3 n = normalize(vNormal);
    vec3 l = normalize(_CameraPos - vWorld);
    return _Ambient + (1.0 - _Ambient) * max(dot(n, l), 0.0);
}
)";

// The second uv carries a column of the one-row owner texture as column / N. With 200 columns,
// 0.25 gives column 50; rounding absorbs small interpolation errors, and 1.0 would give 200, which
// the clamp brings to 199. texelFetch reads that one texel unfiltered, so neighbouring owners
// never mix. The alpha of _FogColor is the fog's share: 0 keeps the owner's colour, which is also
// the fallback, and 1 replaces it.
const char* kBorderFragment = R"(
uniform sampler2D _CountryColor;
uniform vec4 _FogColor;
void main() {
    int n = textureSize(_CountryColor, 0).x;
    int column = clamp(int(round(vUV2.x * float(n))), 0, n - 1);
    vec4 owner = texelFetch(_CountryColor, ivec2(column, 0), 0);
    fragColor = vec4(mix(owner.rgb, _FogColor.rgb, _FogColor.a) * Light(), 1.0);
}
)";

// Light scales the colour only and alpha passes through. The mesh's own vertex colour is not read
// here; kInstanceColorFragment is the variant that takes its colour from vColor.
const char* kColorFragment = R"(
uniform vec4 _Color;
void main() {
    fragColor = vec4(_Color.rgb * Light(), _Color.a);
}
)";

// The tint multiplies the texture's alpha as well as its colour, while the light touches the
// colour only. The white fallback of _Color leaves the texture as it is.
const char* kTextureFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 c = texture(_MainTex, vUV) * _Color;
    fragColor = vec4(c.rgb * Light(), c.a);
}
)";

// Glyph quads of world-space text: the atlas coverage times the vertex colour, unlit.
const char* kTextFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor * _Color;
    if (c.a < 0.5) discard;
    fragColor = c;
}
)";

// Each vertex knows its own end of the segment and the other one, and is pushed sideways on screen
// by aSide. The direction reverses at the other end, so aSide has to change sign there to stay on
// the same edge. Clip space spans 2 units across the viewport: at 1000 pixels wide, px 4 and aSide
// 1 shift by 4 / 1000, which is 2 pixels, half the width. Multiplying by ca.w cancels the later
// perspective divide. World width is turned into pixels at this end's depth, added to the pixel
// width, then capped. Ends that coincide on screen use a horizontal direction, since a zero vector
// cannot be normalized.
const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aOther;
layout(location = 2) in float aSide;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aAlong;
uniform mat4 _ViewProj;
uniform mat4 _Model;
uniform vec2 _Viewport;
uniform float _WidthPixels;
uniform float _WidthWorld;
uniform float _Proj11;
uniform float _Lift;
uniform float _MaxWidthPixels;
#ifdef RIM
uniform float _LineWidth;
#endif
out vec4 vColor;
void main() {
#ifdef RIM
    float widthPixels = _LineWidth;
#else
    float widthPixels = _WidthPixels;
#endif
    vec3 from = aPosition, to = aOther;
    if (aAlong != 0.0) {
        // A corner bar's end, as far along its direction as the width asks; the other end
        // mirrors it.
        vec3 dir = aOther - aPosition;
        from = aPosition + dir * (aAlong * _WidthWorld);
        to = aPosition - dir * (aAlong * _WidthWorld);
    }
    vec3 a = (_Model * vec4(from, 1.0)).xyz * _Lift;
    vec3 b = (_Model * vec4(to, 1.0)).xyz * _Lift;
    vec4 ca = _ViewProj * vec4(a, 1.0);
    vec4 cb = _ViewProj * vec4(b, 1.0);
    vec2 sa = ca.xy / max(ca.w, 1e-5) * _Viewport;
    vec2 sb = cb.xy / max(cb.w, 1e-5) * _Viewport;
    vec2 d = sb - sa;
    d = dot(d, d) > 1e-12 ? normalize(d) : vec2(1.0, 0.0);
    vec2 perp = vec2(-d.y, d.x);
    float px = min(widthPixels + _WidthWorld * _Proj11 * _Viewport.y * 0.5 / max(ca.w, 1e-5), _MaxWidthPixels);
    ca.xy += perp * aSide * px / _Viewport * ca.w;
    vColor = aColor;
    gl_Position = ca;
}
)";

// A rim's strength goes into alpha alone, so it shows only with blending on. _Fade 1 with
// _FullLine 0 gives 1 - 0.55 = 0.45, _Fade 0 gives 1, and _FullLine 1 gives 1 whatever the fade.
// Other lines multiply the vertex colour, alpha included, by _Tint.
const char* kLineFragment = R"(
in vec4 vColor;
uniform vec4 _Tint;
#ifdef RIM
uniform float _Fade;
uniform float _FullLine;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef RIM
    // Faint while zoomed out (fade 1), strong when close or in one-country mode.
    float strength = mix(1.0 - 0.55 * clamp(_Fade, 0.0, 1.0), 1.0, clamp(_FullLine, 0.0, 1.0));
    fragColor = vColor * vec4(1.0, 1.0, 1.0, strength);
#else
    fragColor = vColor * _Tint;
#endif
}
)";

// Needs no vertex buffer, only a bound vertex array and three vertices. Ids 0, 1 and 2 give p (0,
// 0), (2, 0) and (0, 2), so positions (-1, -1), (3, -1) and (-1, 3). The parts outside are
// clipped, and vUV runs from 0 to 1 across what remains.
const char* kFullVertex = R"(
out vec2 vUV;
void main() {
    // One triangle that covers the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A white _Tint copies the texture unchanged. The tint's alpha scales the output alpha, which
// affects the picture only when blending is on.
const char* kFullFragment = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * _Tint;
}
)";

// There is no model matrix, so positions have to arrive in world space. It writes no vViewDepth,
// so it fits kSpriteFragment only without CUTOUT.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 _ViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = _ViewProj * vec4(aPosition, 1.0);
}
)";

// With CUTOUT the sprite writes depth, so only its mostly opaque part is kept.
const char* kSpriteFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;
#ifdef CUTOUT
in float vViewDepth;
uniform float _FarClip;
layout(location = 1) out vec4 fragNormal;
#endif
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor;
#ifdef CUTOUT
    // Flat cut-outs face the camera.
    if (c.a < 0.5) discard;
    fragNormal = PackDepthNormal(vec3(0.0, 0.0, -1.0), vViewDepth, _FarClip);
#else
    if (c.a <= 0.0) discard;
#endif
    fragColor = c;
}
)";

// Sprite quads from instances alone: the four corners of a strip come from the vertex id.
const char* kSpriteInstancedVertex = R"(
layout(location = 0) in vec3 iCorner;
layout(location = 1) in vec3 iRight;
layout(location = 2) in vec3 iUp;
layout(location = 3) in vec4 iUV;
layout(location = 4) in vec4 iColor;
uniform mat4 _ViewProj;
uniform mat4 _View;
out vec2 vUV;
out vec4 vColor;
out float vViewDepth;
void main() {
    vec2 k = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUV = mix(iUV.xy, iUV.zw, k);
    vColor = iColor;
    vec4 world = vec4(iCorner + iRight * k.x + iUp * k.y, 1.0);
    vViewDepth = (_View * world).z;
    gl_Position = _ViewProj * world;
}
)";

// Meant for kMeshVertex with INSTANCED, where vColor is the instance's colour and vUV already has
// the instance's uv rectangle applied. Without that define vColor would be the mesh's vertex
// colour instead.
const char* kInstanceTextureFragment = R"(
uniform sampler2D _MainTex;
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor;
    fragColor = vec4(c.rgb * Light(), c.a);
}
)";

// The colour comes from the instance through vColor, so the program has no _Color uniform and its
// table entry lists the shared mesh uniforms alone.
const char* kInstanceColorFragment = R"(
void main() {
    fragColor = vec4(vColor.rgb * Light(), vColor.a);
}
)";

// Writing w as z makes the depth after the divide exactly 1.0, so the depth test has to accept
// equal values for the sky to show on a cleared buffer. In an orthographic view w is 1, so a point
// with clip z -3 gets vAhead -2 and the fragment body discards it.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 _ViewProj;
uniform mat4 _Model;
out vec3 vWorld;
out float vAhead;
void main() {
    vWorld = (_Model * vec4(aPosition, 1.0)).xyz;
    vec4 p = _ViewProj * vec4(vWorld, 1.0);
    // Past the near plane when not negative. The far-plane depth below loses the near
    // clip, which in orthographic views would keep the half behind the camera.
    vAhead = p.z + p.w;
    // On the far plane, so everything drawn later covers it.
    gl_Position = p.xyww;
}
)";

// The gradient follows the height of the view direction: bottom colour up to -0.6, top colour from
// 0.9, and about 35% of the way to the top colour at the horizon. A direction's cell holds a star
// when its hash exceeds 1 - _Stars, so 0 gives none and 0.01 roughly one cell in a hundred. The
// constants added to the cell draw further values from the same hash, for the star's place and
// brightness, so the sky is the same in each frame.
const char* kSkyFragment = R"(
in vec3 vWorld;
in float vAhead;
uniform vec3 _CameraPos;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform float _Stars;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 fragNormal;
float Hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}
void main() {
    if (vAhead < 0.0) discard;
    vec3 d = normalize(vWorld - _CameraPos);
    vec3 sky = mix(_BottomColor.rgb, _TopColor.rgb, smoothstep(-0.6, 0.9, d.y));
    // Stars stay put in world directions: a few cells of a grid over the sphere get one each.
    const float cells = 140.0;
    vec3 cell = floor(d * cells);
    if (Hash(cell) > 1.0 - _Stars) {
        vec3 jitter = vec3(Hash(cell + 1.7), Hash(cell + 4.3), Hash(cell + 9.1)) - 0.5;
        vec3 star = normalize((cell + 0.5 + jitter * 0.5) / cells);
        float dist = length(d - star) * cells;
        float glow = smoothstep(0.3, 0.0, dist) * (0.3 + 0.7 * Hash(cell + 2.9));
        sky += glow * vec3(0.8, 0.85, 1.0);
    }
    fragColor = vec4(sky, 1.0);
    // As far as the far plane, facing the camera: what the surface is cleared to.
    fragNormal = vec4(0.5, 0.5, 1.0, 1.0);
}
)";

// Replacement for "RenderType" "Opaque": the view-space normal as colour.
const char* kNormalsFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
in vec4 vColor;
uniform mat4 _View;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(normalize(mat3(_View) * normalize(vNormal)) * 0.5 + 0.5, 1.0);
}
)";

// Edges where depth or normals jump between the corners of a small cross round the pixel,
// blended over the source in "_Color". Depth steps count relative to the distance, and
// surfaces seen edge-on need a larger step.
const char* kOutlineVertex = R"(
uniform mat4 _ClipToView;
out vec2 vUV;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    // The view ray through the pixel at view depth 1.
    vec4 far = _ClipToView * vec4(p * 2.0 - 1.0, 1.0, 1.0);
    vRay = far.xyz / far.w;
    vRay /= vRay.z;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edges where depth or normals jump across the corners of a small cross round the pixel,
// blended over the source in "_Color". Depth steps count relative to the view depth, and
// surfaces seen edge-on need a larger step.
const char* kOutlineFragment = R"(
in vec2 vUV;
in vec3 vRay;
uniform sampler2D _MainTex;
uniform sampler2D _CameraNormalsTexture;
uniform float _Scale;
uniform vec4 _Color;
uniform float _DepthThreshold;
uniform float _DepthNormalThreshold;
uniform float _DepthNormalThresholdScale;
uniform float _NormalThreshold;
uniform mat4 _ClipToView;
layout(location = 0) out vec4 fragColor;
vec3 UnpackNormal(vec2 e) {
    vec2 f = e * 2.0 - 1.0;
    vec3 n = vec3(f, 1.0 - abs(f.x) - abs(f.y));
    float t = max(-n.z, 0.0);
    n.xy += vec2(n.x >= 0.0 ? -t : t, n.y >= 0.0 ? -t : t);
    n = normalize(n);
    return vec3(n.xy, -n.z);
}
float UnpackDepth(vec2 e) {
    vec2 b = floor(e * 255.0 + 0.5);
    return (b.x * 256.0 + b.y) / 65535.0;
}
void main() {
    ivec2 size = textureSize(_CameraNormalsTexture, 0);
    ivec2 at = ivec2(vUV * vec2(size));
    // Filtered only when the frame is stretched over a larger window.
    vec4 source = textureSize(_MainTex, 0) == size ? texelFetch(_MainTex, min(at, size - 1), 0) : texture(_MainTex, vUV);
    int lo = int(floor(_Scale * 0.5)), hi = int(ceil(_Scale * 0.5));
    ivec2 last = size - 1;
    ivec2 bl = clamp(at - ivec2(lo), ivec2(0), last), tr = clamp(at + ivec2(hi), ivec2(0), last);
    ivec2 br = ivec2(tr.x, bl.y), tl = ivec2(bl.x, tr.y);
    vec4 s0 = texelFetch(_CameraNormalsTexture, bl, 0), s1 = texelFetch(_CameraNormalsTexture, tr, 0);
    vec4 s2 = texelFetch(_CameraNormalsTexture, br, 0), s3 = texelFetch(_CameraNormalsTexture, tl, 0);
    // Depths as shares of the far plane: the relative steps below need no unit.
    float d0 = UnpackDepth(s0.ba), d1 = UnpackDepth(s1.ba), d2 = UnpackDepth(s2.ba), d3 = UnpackDepth(s3.ba);
    vec3 n0 = UnpackNormal(s0.rg), n1 = UnpackNormal(s1.rg), n2 = UnpackNormal(s2.rg), n3 = UnpackNormal(s3.rg);
    // The lower left corner stands for the pixel (it is the pixel at scale 1).
    float facing = 1.0 - dot(n0, -normalize(vRay));
    float edgeOn = clamp((facing - _DepthNormalThreshold) / max(1.0 - _DepthNormalThreshold, 1e-4), 0.0, 1.0);
    float depthThreshold = _DepthThreshold * (edgeOn * _DepthNormalThresholdScale + 1.0);
    float nearest = max(min(min(d0, d1), min(d2, d3)), 1.0 / 65535.0);
    float depthStep = sqrt((d1 - d0) * (d1 - d0) + (d3 - d2) * (d3 - d2)) * 100.0 / nearest;
    float normalStep = sqrt(dot(n1 - n0, n1 - n0) + dot(n3 - n2, n3 - n2));
    float edge = (depthStep > depthThreshold || normalStep > _NormalThreshold) ? _Color.a : 0.0;
    fragColor = vec4(mix(source.rgb, _Color.rgb, edge), source.a);
}
)";

}  // namespace

// The table is built on the first call and not changed after, so references and pointers into it
// stay valid until the program ends. Program::materialUniforms relies on this, as it holds
// pointers to Uniform entries.
const std::vector<Source>& BuiltIn() {
    using K = Uniform::Kind;
    // Shared by the programs built on kMeshVertex. _Shrink has to fall back to 1, which leaves
    // positions where they are; the plain fallback of 0 would collapse a mesh into _PlanetCenter.
    // _PlanetCenter itself falls back to the origin. A program that does not use one of these,
    // such as the normals replacement with _Ambient, has no location for it.
    const std::vector<Uniform> mesh = {{"_PlanetCenter", K::Vector}, {"_Shrink", K::Float, glm::vec4(1.0f)}, {"_Ambient", K::Float, glm::vec4(0.35f)}};
    // Takes the list by value, so the additions go into a copy and mesh stays the same for the
    // next entry.
    auto with = [](std::vector<Uniform> a, std::initializer_list<Uniform> b) {
        a.insert(a.end(), b);
        return a;
    };
    // Goes in front of both line bodies: the vertex one then takes its width from _LineWidth, the
    // fragment one its alpha from _Fade and _FullLine. The newline matters, as a define runs to
    // the end of its line.
    const std::string rim = "#define RIM\n";
    // The define has to precede the body, because the preprocessor reads from the top. The
    // instance attributes take locations 5 to 10, after the mesh's 0 to 4.
    const std::string instancedMesh = std::string("#define INSTANCED\n") + kMeshVertex;
    // Each row gives name, vertex body, fragment body, material uniforms, then optionally the
    // RenderType and the far-plane flag. Names are lookup keys: "Lit/Color" is what unknown
    // shaders fall back to, and the "/Instanced" ending is how replacement rendering picks the
    // form for instanced draws. The cut-out sprite needs the packing text before its fragment body
    // and a vertex body that writes vViewDepth. Only the sky sets the far-plane flag.
    static const std::vector<Source> sources = {
        {"Planet/Border", kMeshVertex, std::string(kDepthNormalsPacking) + kLighting + kBorderFragment,
         with(mesh, {{"_FogColor", K::Color}, {"_CountryColor", K::Texture}}), "Opaque"},
        {"Planet/Ocean", kMeshVertex, std::string(kDepthNormalsPacking) + kLighting + kColorFragment, with(mesh, {{"_Color", K::Color, glm::vec4(1.0f)}}), "Opaque"},
        {"Lit/Color", kMeshVertex, std::string(kDepthNormalsPacking) + kLighting + kColorFragment, with(mesh, {{"_Color", K::Color, glm::vec4(1.0f)}}), "Opaque"},
        {"Lit/Texture", kMeshVertex, std::string(kDepthNormalsPacking) + kLighting + kTextureFragment,
         with(mesh, {{"_Color", K::Color, glm::vec4(1.0f)}, {"_MainTex", K::Texture}}), "Opaque"},
        {"Lit/Texture/Instanced", instancedMesh, std::string(kDepthNormalsPacking) + kLighting + kInstanceTextureFragment,
         with(mesh, {{"_MainTex", K::Texture}}), "Opaque"},
        {"Lit/Color/Instanced", instancedMesh, std::string(kDepthNormalsPacking) + kLighting + kInstanceColorFragment, mesh, "Opaque"},
        {"Unlit/Sprite/Instanced", kSpriteInstancedVertex, std::string("#define CUTOUT\n") + kDepthNormalsPacking + kSpriteFragment, {}, "TransparentCutout"},
        {"Planet/BorderLine", rim + kLineVertex, rim + kLineFragment,
         {{"_Fade", K::Float}, {"_FullLine", K::Float}, {"_LineWidth", K::Float, glm::vec4(1.5f)}}, "Transparent"},
        {"Unlit/Line", kLineVertex, kLineFragment, {}, "Transparent"},
        {"Hidden/FullScreen", kFullVertex, kFullFragment, {}},
        {"Unlit/Sprite", kSpriteVertex, kSpriteFragment, {}, "Transparent"},
        {"Unlit/Text", kMeshVertex, kTextFragment, with(mesh, {{"_Color", K::Color, glm::vec4(1.0f)}, {"_MainTex", K::Texture}})},
        {"Sky/Space", kSkyVertex, kSkyFragment, {{"_TopColor", K::Color}, {"_BottomColor", K::Color}, {"_Stars", K::Float}}, "Background", true},
        {"Hidden/Vantel/Normals", kMeshVertex, kNormalsFragment, mesh, "Opaque"},
        {"Hidden/Vantel/Normals/Instanced", instancedMesh, kNormalsFragment, mesh, "Opaque"},
        {"Hidden/Vantel/Outline Post Process", kOutlineVertex, kOutlineFragment, {}},
    };
    return sources;
}

// Runs on the finished body, defines included, because GLSL allows nothing but comments and blank
// space before the version line. "#define RIM" therefore ends up after it.
std::string Compose(const std::string& body, bool es) {
    // ES gives fragment shaders no default float precision, so their float declarations would not
    // compile without this line. Medium precision could not hold the 16-bit steps up to 65535 that
    // the depth packing counts in.
    if (es) return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + body;
    // Version 3.30 accepts explicit locations for vertex inputs and fragment outputs but not for
    // uniforms, so those are looked up by name.
    return "#version 330 core\n" + body;
}

}  // namespace Engine::GLShaders
