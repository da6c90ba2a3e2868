#pragma once
// One line of the gameplay log.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Label;
}

namespace TQ::UI {

class GameplayLogElement : public Engine::Component {
public:
    Engine::Label* Text() const { return _text.Get(); }
    // The panel writes the label itself; nothing calls this.
    void Initialize(const std::string& text);

    static void Reflect(Engine::TypeBuilder<GameplayLogElement>& t);

private:
    Engine::Ref<Engine::Label> _text;
};

}  // namespace TQ::UI
