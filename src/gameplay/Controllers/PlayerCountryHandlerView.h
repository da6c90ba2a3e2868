#pragma once
// Glue between the player-country rules and the country-choice screen: fills the screen,
// selects the tapped tile's country and approves through the handler.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Services {
class ISelectCountryPanel;
}

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class PlayerCountryHandlerView : public Engine::Object, public IEntityComponentInit {
public:
    // Does nothing when the player already has a country or there is no screen.
    void Initialize(EntitySystem& system) override;

    void ElementCountrySelected(const std::string& countryKey);
    void CountrySelected(const std::shared_ptr<ICountry>& country);
    void ApproveSelection();

private:
    TQ::Gameplay::Services::ISelectCountryPanel* _countryPanel = nullptr;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
