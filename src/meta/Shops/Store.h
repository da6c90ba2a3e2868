/*
 * Declares the shop component that ties lists of buttons to the store panel. Initialize looks up
 * the panel and attaches the click handlers; from then on clicks, or direct calls to Show and
 * Hide, move the screen and raise the two events.
 */
#pragma once
// Opens and closes the store screen from its buttons.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "meta/Shops/IShopComponent.h"

namespace Engine {
class Button;
}
namespace TQ::UI {
class StorePanel;
}

namespace TQ::Gameplay::Shops {

class Store : public Engine::Object, public IShopComponent {
public:
    // Null until Initialize has run, and afterwards too if no store panel was found.
    TQ::UI::StorePanel* Panel() const { return _storePanel; }
    // Replaces both lists but attaches nothing, so call it before Initialize.
    void SetButtons(std::vector<Engine::Ref<Engine::Button>> open, std::vector<Engine::Ref<Engine::Button>> close) {
        _openButtons = std::move(open);
        _closeButtons = std::move(close);
    }

    void Initialize(EntitySystem& system) override;
    void Show();
    void Hide();

    // Raised after the store is shown / hidden.
    Engine::Event<> EnableEvent;
    Engine::Event<> DisableEvent;

    static void Reflect(Engine::TypeBuilder<Store>& t);

private:
    std::vector<Engine::Ref<Engine::Button>> _openButtons;
    std::vector<Engine::Ref<Engine::Button>> _closeButtons;
    TQ::UI::StorePanel* _storePanel = nullptr;
};

}  // namespace TQ::Gameplay::Shops
