/*
 * Listens to gameplay events and, when the fight event arrives with the player's fight count at
 * the set number, collects the skip rewards and then requests the pop-up. Initialize has to run
 * first: it finds the statistics that gate the event and the shop that approval unlocks the skin
 * in. The reward, skin and fight count are data, filled in by Reflect or by Configure.
 */
#include "meta/Offers/SkipTutorOffer.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "meta/Skins/SkinShop.h"
#include "screens/Offers/OfferPopUp.h"
#include "world/Countries/ICountry.h"

void SkipTutorOffer::Configure(TQ::Gameplay::Rewards::RewardPresetPtr skipReward, TQ::Gameplay::Services::SkinType skinType,
                               std::string skinKey, int showFightsCount) {
    _skipReward = std::move(skipReward);
    _skinType = skinType;
    _skinKey = std::move(skinKey);
    _showFightsCount = showFightsCount;
}

void SkipTutorOffer::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    // Cleared before the lookups, so a component that is not found stays null; the later methods
    // test for that.
    _playerCountryHandler = nullptr;
    _skinShop = nullptr;
    _statistics = nullptr;
    if (!_systems) return;
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _playerCountryHandler);
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _skinShop);
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _statistics);
    TQ::Gameplay::Controllers::GameplayEventTracker* bus = nullptr;
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, bus) && bus)
        bus->OnEventTriggered += [this](const std::string& code, const TQ::Gameplay::Base::EventArgs&) { EventTriggered(code); };
}

void SkipTutorOffer::EventTriggered(const std::string& code) {
    // The count must match exactly: with a show count of 3, the event at fight 3 passes and those
    // at fights 2 and 4 do nothing.
    if (code != FightCode || !_statistics || _statistics->PlayerFightsCount() != _showFightsCount) return;
    // The rewards come at this fight whether or not the pop-up may show.
    if (_skipReward)
        for (const auto& reward : _skipReward->Rewards())
            if (reward) reward->Collect(_systems);
    auto player = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    if (auto* view = dynamic_cast<TQ::UI::SkipsTutorOfferPopup*>(_offerObject)) view->SetFlag(player ? player->LoadFlag() : nullptr);
    TryRequestOffer(*this, false);
}

bool SkipTutorOffer::TryApproveOffer() {
    // A missing shop skips the unlock but approval still succeeds; rejection is refused, so
    // approval is the only way out.
    if (_skinShop) _skinShop->UnlockFullSkinItem(_skinType, _skinKey, true);
    return true;
}

void SkipTutorOffer::Reflect(Engine::TypeBuilder<SkipTutorOffer>& t) {
    t.Field("_skinType", &SkipTutorOffer::_skinType)
        .Field("_skinKey", &SkipTutorOffer::_skinKey)
        .Field("_showFightsCount", &SkipTutorOffer::_showFightsCount)
        // A preset path ("Rewards/SkipTutor") or an inline typed preset.
        .Custom([](SkipTutorOffer& offer, const Engine::Json& j) {
            // Without the key the offer keeps the preset it already has.
            if (auto it = j.find("_skipReward"); it != j.end()) offer._skipReward = TQ::Gameplay::Rewards::ReadPreset(*it);
        });
}

ENGINE_TYPE(SkipTutorOffer, "SkipTutorOffer", TQ::Offers::OfferBase, IEntityComponentInit);
