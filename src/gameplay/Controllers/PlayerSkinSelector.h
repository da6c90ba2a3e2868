#pragma once
// Puts the skins chosen in the skin shop on the player's capital orbling, unlocks the
// starting ones on the first load and turns the camera to the capital while the shop is open.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/PresentationServices.h"
#include "gameplay/Services/SkinServices.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}

namespace TQ::Gameplay::Controllers {

class PlayerSkinSelector : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;

    void PlayerCountrySelected(const std::shared_ptr<ICountry>& country);
    void FaceSelected(const std::optional<std::string>& key);
    void FlagSelected(const std::optional<std::string>& key);
    void HatSelected(const std::optional<std::string>& key);
    void ShopActive(bool active);

    void SetUnlockStartAttributes(bool on) { _unlockStartAttributes = on; }

    static void Reflect(Engine::TypeBuilder<PlayerSkinSelector>& t);

private:
    bool _unlockStartAttributes = false;
    std::shared_ptr<IRegion> _capitalRegion;
    std::shared_ptr<ICountry> _playerCountry;
    Services::ISkinShop* _skinShop = nullptr;
    Planet::CountryHandler* _countryHandler = nullptr;
    Services::ICameraParameters* _cameraParameters = nullptr;
    Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    Services::ICameraViewComponent* _cameraView = nullptr;
    Services::IOrblingAttributeHandler* _orblingAttribute = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
