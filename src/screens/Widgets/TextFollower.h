#pragma once
// Every frame the target label shows the following label's text.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Label;
}

class TextFollower : public Engine::Component {
public:
    void Update() override;

    static void Reflect(Engine::TypeBuilder<TextFollower>& t);

private:
    Engine::Ref<Engine::Label> _targetText;
    Engine::Ref<Engine::Label> _followingText;
};
