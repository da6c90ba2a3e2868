#pragma once
// The render layer of an object, 0 to 31 (0 for objects without this component). A
// camera draws the objects whose layer its culling mask holds (CameraOutput). Renderers
// read the layer of their own object; SetRecursively sets a whole hierarchy.
#include "engine/render/DrawableMark.h"
#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

class RenderLayer : public Component {
public:
    static constexpr int Count = 32;
    static int Of(const GameObject& object);
    // The layer on the object and each of its descendants, the component added where missing.
    static void SetRecursively(GameObject& object, int layer);

    int Layer() const { return _layer; }
    // Clamped to 0..31. Renderers list their drawables again at once.
    void SetLayer(int layer);

    static void Reflect(TypeBuilder<RenderLayer>& t);

private:
    int _layer = 0;
    DrawableMark _mark;
};

}  // namespace Engine
