#pragma once
// Markers over the player's capital orbling and the player's visible region orblings: a
// status icon by region type and an upgrade sign while the wallet affords the region's
// cheapest upgrade. Recomputed on every wallet change only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Sprite.h"
#include "presentation/Planet/OrblingHandler.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"

class SphereObject;

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace TQ::Gameplay::Currency {
class Wallet;
}
namespace TQ::Gameplay::Controllers {
class UpgradeHandler;
}
namespace TQ::GameStates {
class GameStateHandler;
}
namespace TQ::Gameplay::Services {
class IWorldUpgradeIcon;
}

namespace TQ::Gameplay::Planet {

class PlanetChunkSystem;

class OrblingUpgradeVisual : public Engine::Object, public IPlanetComponentInit, public IPlanetComponentDisable {
public:
    static constexpr const char* UPGRADE_PANEL_NAME = "UpgradeIndicator";

    // A marker goes with the orbling it stands on when that one is destroyed.
    struct Marker {
        Engine::WeakRef<Engine::GameObject> object;
        Services::IWorldUpgradeIcon* icon = nullptr;
    };

    void Init(PlanetSystem& planet) override;
    void Disable(PlanetSystem& planet) override;

    void PlayerCountrySelected(const std::shared_ptr<ICountry>& country);
    // Brings the player-region list in line with the country: new regions in, lost ones out.
    void PlayerCountryChanged();
    void UpdateBalls();

    const std::vector<Marker>& Markers() const { return _panels; }
    const std::map<std::string, std::shared_ptr<IRegion>>& PlayerRegions() const { return _playerRegions; }

    // Authoring and tests.
    void SetTemplate(Engine::TemplateRef marker) { _template = std::move(marker); }
    void SetStatusSprites(std::vector<Engine::SpritePtr> sprites) { _statusSprites = std::move(sprites); }
    void SetMaxCount(int count) { _maxCount = count; }
    void SetExceptionGameState(std::string state) { _exceptionGameState = std::move(state); }

    static void Reflect(Engine::TypeBuilder<OrblingUpgradeVisual>& t);

private:
    // The marker when it still exists, placed on the orbling.
    Engine::GameObject* Place(Marker& marker, SphereObject* orbling) const;
    bool CanUpgrade(const IRegion& region) const;
    Engine::SpritePtr Status(size_t index) const;

    std::vector<Engine::SpritePtr> _statusSprites;
    Engine::TemplateRef _template;
    int _maxCount = 10;
    std::string _exceptionGameState;
    Controllers::UpgradeHandler* _upgradeHandler = nullptr;
    PlanetChunkSystem* _chunkSystem = nullptr;
    std::vector<Marker> _panels;
    const OrblingHandler::OrblingTable* _regionBalls = nullptr;
    const OrblingHandler::OrblingTable* _capitalBalls = nullptr;
    std::map<std::string, std::shared_ptr<IRegion>> _playerRegions;
    GameStates::GameStateHandler* _gameStateHandler = nullptr;
    Engine::GameObject* _parent = nullptr;
    std::shared_ptr<ICountry> _playerCountry;
    Engine::WeakRef<Currency::Wallet> _wallet;
    Engine::ListenerId _walletListener = 0;
    Engine::ListenerId _countryListener = 0;
};

}  // namespace TQ::Gameplay::Planet
