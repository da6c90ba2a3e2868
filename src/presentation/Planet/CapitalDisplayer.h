#pragma once
// Buttons that select the player's capital and fly the camera to it.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class CountryHandler;

class CapitalDisplayer : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    // Nothing without a player country or without a capital.
    void ShowCapital();

    // Authoring and tests.
    void SetCapitalButtons(std::vector<Engine::Ref<Engine::Button>> buttons) { _capitalButtons = std::move(buttons); }
    void SetCameraAnimation(Services::ICameraAnimationComponent* animation) { _cameraAnimationComponent = animation; }
    void SetPlayerCountry(std::shared_ptr<ICountry> country) { _playerCountry = std::move(country); }

    static void Reflect(Engine::TypeBuilder<CapitalDisplayer>& t);

private:
    std::vector<Engine::Ref<Engine::Button>> _capitalButtons;
    std::shared_ptr<ICountry> _playerCountry;
    CountryHandler* _countryHandler = nullptr;
    Services::ICameraAnimationComponent* _cameraAnimationComponent = nullptr;
};

}  // namespace TQ::Gameplay::Planet
