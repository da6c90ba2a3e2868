/*
 * Puts the face, flag and hat picked in the skin shop on the ball of the player's country, and
 * sets the camera for the shop. Initialize gathers the services and subscribes;
 * PlayerCountrySelected then supplies the country on which the three pick handlers depend. A pick
 * with a key goes on to the orbling attribute handler, while one without a key unlocks a starting
 * item in the shop instead.
 */
#include "gameplay/Controllers/PlayerSkinSelector.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Gameplay::Controllers {

using Services::SkinType;

void PlayerSkinSelector::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    _skinShop = Services::FindNeighbour<Services::ISkinShop>(systems);
    if (_skinShop) {
        _skinShop->OnFaceSelected() += [this](const auto& key) { FaceSelected(key); };
        _skinShop->OnFlagSelected() += [this](const auto& key) { FlagSelected(key); };
        _skinShop->OnHatSelected() += [this](const auto& key) { HatSelected(key); };
        _skinShop->OnShopActive() += [this](bool active) { ShopActive(active); };
    }
    _cameraParameters = Services::FindNeighbour<Services::ICameraParameters>(systems);
    _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
    _cameraView = Services::FindNeighbour<Services::ICameraViewComponent>(systems);
    _countryHandler = Planet::CountryHandler::From(systems);
    _orblingAttribute = Services::FindNeighbour<Services::IOrblingAttributeHandler>(systems);
    PlayerCountryHandler* player = nullptr;
    // Only subscribes and does not ask for a country already set, so this has to run before the
    // handler raises the event.
    if (system.TryGetEntityComponent<PlayerCountryHandler>(player, true) && player)
        player->OnPlayerCountrySelected() += [this](const auto& country) { PlayerCountrySelected(country); };
}

void PlayerSkinSelector::PlayerCountrySelected(const std::shared_ptr<ICountry>& country) {
    // Both fields are set before the shop's Load, so that a pick raised while it loads finds a
    // country instead of being dropped.
    _playerCountry = country;
    _capitalRegion = country ? country->Capital() : nullptr;
    if (_skinShop) _skinShop->Load();
}

void PlayerSkinSelector::FaceSelected(const std::optional<std::string>& key) {
    if (!_playerCountry || !_skinShop) return;
    if (key) {
        if (_orblingAttribute) _orblingAttribute->SetFaceToCapitalBall(_skinShop->GetFace(*key), _playerCountry->Key());
        return;
    }
    // No key means nothing is picked. The starting face is the one under the country's own key
    // when _unlockStartAttributes is set, otherwise the one under "DEFAULT".
    _skinShop->UnlockFullSkinItem(SkinType::Face, _unlockStartAttributes ? _playerCountry->Key() : "DEFAULT", true);
}

void PlayerSkinSelector::FlagSelected(const std::optional<std::string>& key) {
    if (!_playerCountry || !_skinShop) return;
    if (key) {
        if (_orblingAttribute) _orblingAttribute->SetFlagToCapitalBall(_skinShop->GetFlag(*key), _playerCountry->Key());
        return;
    }
    // Unlike face and hat, the flag ignores _unlockStartAttributes and is unlocked under the
    // country's own key in both cases.
    _skinShop->UnlockFullSkinItem(SkinType::Flag, _playerCountry->Key(), true);
}

void PlayerSkinSelector::HatSelected(const std::optional<std::string>& key) {
    if (!_playerCountry || !_skinShop) return;
    if (key) {
        if (_orblingAttribute) _orblingAttribute->SetHatToCapitalBall(_skinShop->GetHat(*key), _playerCountry->Key());
        return;
    }
    // Chooses the key by the same rule as the starting face.
    _skinShop->UnlockFullSkinItem(SkinType::Hat, _unlockStartAttributes ? _playerCountry->Key() : "DEFAULT", true);
}

// Each service is checked separately, so a missing one drops its own step and the others still
// run.
void PlayerSkinSelector::ShopActive(bool active) {
    if (!active) {
        if (_cameraParameters) _cameraParameters->SetCameraType(Services::CameraParameterType::CLASSIC);
        return;
    }
    if (_cameraParameters) _cameraParameters->SetCameraType(Services::CameraParameterType::SHOP);
    if (_countryHandler) _countryHandler->Deselect();
    // Uses the capital remembered when the country was selected; before that, or for a country
    // without one, the camera is not sent to a point.
    if (_cameraAnimation && _capitalRegion) _cameraAnimation->ShowPoint(_capitalRegion->MiddlePosition(), 0.0f, {});
    if (_cameraView) _cameraView->SetOrthographic(false);
}

void PlayerSkinSelector::Reflect(Engine::TypeBuilder<PlayerSkinSelector>& t) {
    t.Field("_unlockStartAttributes", &PlayerSkinSelector::_unlockStartAttributes);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerSkinSelector, "TQ.Gameplay.Controllers.PlayerSkinSelector", IEntityComponentInit);
