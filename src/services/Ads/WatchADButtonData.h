#pragma once
// The icon of an ad button: the skip-ticket sprite while the wallet holds a ticket, else the
// ad sprite, refreshed on every wallet change and whenever the button shows.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Image;
}
namespace TQ::Gameplay::Currency {
class Wallet;
}

namespace TQ::UI {

class WatchADButtonData : public Engine::Component {
public:
    WatchADButtonData() = default;

    void Refresh();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<WatchADButtonData>& t);

private:
    Engine::Ref<Engine::Image> _icon;
    Engine::SpritePtr _adSprite;
    Engine::SpritePtr _skipSprite;
    Engine::WeakRef<TQ::Gameplay::Currency::Wallet> _wallet;
    Engine::ListenerId _walletListener = 0;
};

}  // namespace TQ::UI
