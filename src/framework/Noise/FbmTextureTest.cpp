/*
 * Shows fractal noise as a moving grey image. Start puts the settings in range, creates the
 * texture and attaches it to the renderer's material; Update then repaints it with the current
 * game time. Paint relies on size staying as it was when Start created the texture.
 */
#include "framework/Noise/FbmTextureTest.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "framework/Noise/Perlin.h"

void FbmTextureTest::Reflect(Engine::TypeBuilder<FbmTextureTest>& t) {
    t.Field("_target", &FbmTextureTest::_target).Field("_fractalLevel", &FbmTextureTest::_fractalLevel).Field("size", &FbmTextureTest::size);
}

void FbmTextureTest::Start() {
    // Both values come from data; a size below 1 would leave no pixels and break the 1 / size
    // scale in Paint.
    size = std::max(size, 1);
    _fractalLevel = std::clamp(_fractalLevel, 1, 5);
    texture = std::make_shared<Engine::Texture2D>(size, size);
    texture->SetWrap(Engine::WrapMode::Clamp);
    if (auto* renderer = GetComponent<Engine::MeshRenderer>()) {
        // The renderer gets its own copy, so other users of the material keep theirs.
        auto material = renderer->SharedMaterial() ? Engine::Material::CopyFrom(*renderer->SharedMaterial())
                                                   : std::make_shared<Engine::Material>("FbmTexture", "Unlit/Texture");
        material->SetTexture("_MainTex", texture);
        renderer->SetSharedMaterial(material);
    }
}

void FbmTextureTest::Update() { Paint(static_cast<float>(Engine::Time::GameTime())); }

void FbmTextureTest::Paint(float t) {
    // Paint is public and may be called before Start has made the texture.
    if (!texture) return;
    const float scale = 1.0f / static_cast<float>(size);
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            // Pixel indices map to [0, 1): with size 64, column 32 samples x = 0.5. Row i is y and
            // column j is x.
            float x = j * scale, y = i * scale, n = 0;
            switch (_target) {
                // Ignores y, so every row is the same; adding t slides the pattern sideways. The
                // 3D case instead keeps x and y and moves through the third axis.
                case TestTarget::Noise1D: n = Perlin::Fbm(x + t, _fractalLevel); break;
                case TestTarget::Noise2D: n = Perlin::Fbm(x + t, y, _fractalLevel); break;
                case TestTarget::Noise3D: n = Perlin::Fbm(x, y, t, _fractalLevel); break;
            }
            // Centres the signed noise on mid grey: n = 0 gives 0.5, 0.7 gives 1 and -0.7 gives 0.
            float v = n / 1.4f + 0.5f;
            texture->SetPixel(j, i, {v, v, v, v});
        }
    }
    texture->Apply();
}

ENGINE_TYPE(FbmTextureTest, "FbmTextureTest", Engine::Component);
