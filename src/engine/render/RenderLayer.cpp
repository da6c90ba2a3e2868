#include "engine/render/RenderLayer.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"

namespace Engine {

int RenderLayer::Of(const GameObject& object) {
    const auto* own = object.GetComponent<RenderLayer>();
    return own ? std::clamp(own->_layer, 0, Count - 1) : 0;
}

void RenderLayer::SetRecursively(GameObject& object, int layer) {
    auto* own = object.GetComponent<RenderLayer>();
    if (!own) own = object.AddComponent<RenderLayer>();
    own->SetLayer(layer);
    for (GameObject* child : object.Children()) SetRecursively(*child, layer);
}

void RenderLayer::SetLayer(int layer) {
    _layer = std::clamp(layer, 0, Count - 1);
    // A mark made and dropped moves the drawables' counter, so renderers list again.
    DrawableMark moved;
}

void RenderLayer::Reflect(TypeBuilder<RenderLayer>& t) {
    // A plain field, so copies of an object keep the layer set on it.
    t.Field("_layer", &RenderLayer::_layer);
}

}  // namespace Engine

ENGINE_TYPE(Engine::RenderLayer, "Engine.RenderLayer", Engine::Component);
