#include "engine/render/gl/GLShaders.h"

#include <initializer_list>

namespace Engine::GLShaders {
namespace {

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

const char* kLighting = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
in vec4 vColor;
uniform vec3 _CameraPos;
uniform float _Ambient;
layout(location = 0) out vec4 fragColor;
// A head light: a surface facing the camera shows its colour unchanged.
float Light() {
    vec3 n = normalize(vNormal);
    vec3 l = normalize(_CameraPos - vWorld);
    return _Ambient + (1.0 - _Ambient) * max(dot(n, l), 0.0);
}
)";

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

const char* kColorFragment = R"(
uniform vec4 _Color;
void main() {
    fragColor = vec4(_Color.rgb * Light(), _Color.a);
}
)";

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

const char* kFullVertex = R"(
out vec2 vUV;
void main() {
    // One triangle that covers the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFullFragment = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * _Tint;
}
)";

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
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor;
#ifdef CUTOUT
    if (c.a < 0.5) discard;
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
out vec2 vUV;
out vec4 vColor;
void main() {
    vec2 k = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUV = mix(iUV.xy, iUV.zw, k);
    vColor = iColor;
    gl_Position = _ViewProj * vec4(iCorner + iRight * k.x + iUp * k.y, 1.0);
}
)";

const char* kInstanceTextureFragment = R"(
uniform sampler2D _MainTex;
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor;
    fragColor = vec4(c.rgb * Light(), c.a);
}
)";

const char* kInstanceColorFragment = R"(
void main() {
    fragColor = vec4(vColor.rgb * Light(), vColor.a);
}
)";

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

const char* kSkyFragment = R"(
in vec3 vWorld;
in float vAhead;
uniform vec3 _CameraPos;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform float _Stars;
layout(location = 0) out vec4 fragColor;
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
}
)";

}  // namespace

const std::vector<Source>& BuiltIn() {
    using K = Uniform::Kind;
    const std::vector<Uniform> mesh = {{"_PlanetCenter", K::Vector}, {"_Shrink", K::Float, glm::vec4(1.0f)}, {"_Ambient", K::Float, glm::vec4(0.35f)}};
    auto with = [](std::vector<Uniform> a, std::initializer_list<Uniform> b) {
        a.insert(a.end(), b);
        return a;
    };
    const std::string rim = "#define RIM\n";
    const std::string instancedMesh = std::string("#define INSTANCED\n") + kMeshVertex;
    static const std::vector<Source> sources = {
        {"Planet/Border", kMeshVertex, std::string(kLighting) + kBorderFragment,
         with(mesh, {{"_FogColor", K::Color}, {"_CountryColor", K::Texture}})},
        {"Planet/Ocean", kMeshVertex, std::string(kLighting) + kColorFragment, with(mesh, {{"_Color", K::Color, glm::vec4(1.0f)}})},
        {"Lit/Color", kMeshVertex, std::string(kLighting) + kColorFragment, with(mesh, {{"_Color", K::Color, glm::vec4(1.0f)}})},
        {"Lit/Texture", kMeshVertex, std::string(kLighting) + kTextureFragment,
         with(mesh, {{"_Color", K::Color, glm::vec4(1.0f)}, {"_MainTex", K::Texture}})},
        {"Lit/Texture/Instanced", instancedMesh, std::string(kLighting) + kInstanceTextureFragment,
         with(mesh, {{"_MainTex", K::Texture}})},
        {"Lit/Color/Instanced", instancedMesh, std::string(kLighting) + kInstanceColorFragment, mesh},
        {"Unlit/Sprite/Instanced", kSpriteInstancedVertex, std::string("#define CUTOUT\n") + kSpriteFragment, {}},
        {"Planet/BorderLine", rim + kLineVertex, rim + kLineFragment,
         {{"_Fade", K::Float}, {"_FullLine", K::Float}, {"_LineWidth", K::Float, glm::vec4(1.5f)}}},
        {"Unlit/Line", kLineVertex, kLineFragment, {}},
        {"Hidden/FullScreen", kFullVertex, kFullFragment, {}},
        {"Unlit/Sprite", kSpriteVertex, kSpriteFragment, {}},
        {"Unlit/Text", kMeshVertex, kTextFragment, with(mesh, {{"_Color", K::Color, glm::vec4(1.0f)}, {"_MainTex", K::Texture}})},
        {"Sky/Space", kSkyVertex, kSkyFragment, {{"_TopColor", K::Color}, {"_BottomColor", K::Color}, {"_Stars", K::Float}}},
    };
    return sources;
}

std::string Compose(const std::string& body, bool es) {
    if (es) return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + body;
    return "#version 330 core\n" + body;
}

}  // namespace Engine::GLShaders
