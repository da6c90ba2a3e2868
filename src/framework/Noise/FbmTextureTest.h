#pragma once
// Paints live fractal noise into a texture on its own renderer, for looking at the noise.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace Engine {
class Texture2D;
}

enum class TestTarget { Noise1D = 0, Noise2D = 1, Noise3D = 2 };

class FbmTextureTest : public Engine::Component {
public:
    void Start() override;
    void Update() override;

    const std::shared_ptr<Engine::Texture2D>& Texture() const { return texture; }
    // One pass over every pixel at time t; Update calls it with the time since the game started.
    void Paint(float t);

    static void Reflect(Engine::TypeBuilder<FbmTextureTest>& t);

    TestTarget _target = TestTarget::Noise1D;
    int _fractalLevel = 1;  // 1 to 5
    int size = 64;
    std::shared_ptr<Engine::Texture2D> texture;
};
