#pragma once
// Shows the current state's name on the "DebugGameState/" element of the active container;
// the element is switched on only with _debug.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

namespace TQ::UI {
class BaseUIElement;
}

namespace TQ::GameStates {

class GameStateHandlerDebug : public Engine::Object, public IEntityComponentInit {
public:
    GameStateHandlerDebug() = default;

    UI::BaseUIElement* DebugText() const { return _debugText.Get(); }

    // Throws "UIElement is missing!" when the element is not there.
    void Initialize(EntitySystem& system) override;

    static void Reflect(Engine::TypeBuilder<GameStateHandlerDebug>& t);

private:
    void Show(const std::string& state) const;

    bool _debug = false;
    Engine::WeakRef<UI::BaseUIElement> _debugText;
};

}  // namespace TQ::GameStates
