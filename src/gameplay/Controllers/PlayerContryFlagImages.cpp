/*
 * Paints the flag sprite of the player's country onto a set of UI images. Initialize takes a
 * country that is already chosen and paints at once; one selected later is only listened to, and
 * its change event does the painting. _playerCountry decides which listener may repaint.
 */
#include "gameplay/Controllers/PlayerContryFlagImages.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"

namespace TQ::Gameplay::Controllers {

void PlayerContryFlagImages::Initialize(EntitySystem& system) {
    PlayerCountryHandler* player = nullptr;
    if (!system.TryGetEntityComponent<PlayerCountryHandler>(player, true) || !player) return;
    if (auto country = player->PlayerCountry()) {
        Listen(country);
        Refresh();
    }
    player->OnPlayerCountrySelected() += [this](const auto& country) { PlayerCountrySelected(country); };
}

// The current country announced again is skipped, since a second listener would repaint twice at
// each change.
void PlayerContryFlagImages::PlayerCountrySelected(const std::shared_ptr<ICountry>& country) {
    // The images follow at the country's next change (approval changes every region).
    if (country && country != _playerCountry) Listen(country);
}

void PlayerContryFlagImages::Listen(const std::shared_ptr<ICountry>& country) {
    _playerCountry = country;
    // The listener is held by the country's own event, so capturing a shared pointer there would
    // make the country keep itself alive.
    std::weak_ptr<ICountry> watched = country;
    country->OnChanged() += [this, watched](TQ::Gameplay::Base::IChangeNotifier&) {
        // Only the current player country repaints.
        if (watched.lock() == _playerCountry) Refresh();
    };
}

void PlayerContryFlagImages::Refresh() {
    if (!_playerCountry) return;
    auto flag = _playerCountry->Flag();
    // References that resolve to nothing are passed over.
    for (auto& ref : _images)
        if (auto* image = ref.Get()) image->SetSprite(flag);
}

void PlayerContryFlagImages::SetImages(std::vector<Engine::Image*> images) {
    _images.clear();
    for (auto* image : images) _images.emplace_back(image);
}

void PlayerContryFlagImages::Reflect(Engine::TypeBuilder<PlayerContryFlagImages>& t) {
    t.Field("_images", &PlayerContryFlagImages::_images);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerContryFlagImages, "TQ.Gameplay.Controllers.PlayerContryFlagImages", IEntityComponentInit);
