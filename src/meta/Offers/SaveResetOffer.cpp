/*
 * Checks once, during Initialize, whether the player's regions call for the reset offer, and
 * requests it at once if so. Regions gained or typed later have no effect until Initialize runs
 * again. Approval hands the wipe to the save clearer found there.
 */
#include "meta/Offers/SaveResetOffer.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/SaveClearer.h"
#include "world/Countries/RegionMetaData.h"

void SaveResetOffer::Initialize(EntitySystem& system) {
    _saveClearer = nullptr;
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _saveClearer);
    TQ::Gameplay::Controllers::PlayerCountryHandler* players = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, players);
    auto player = players ? players->PlayerCountry() : nullptr;
    if (!player || static_cast<int>(player->Regions().size()) < _regionsCount) return;
    int typed = 0;
    for (const auto& region : player->Regions())
        if (region && region->GetMetaData(RegionMetaData::Type)) ++typed;
    // With the defaults, 4 regions of which 1 is typed lead to the offer, while 2 typed ones do
    // not.
    if (typed < TypedRegionsEnough) TryRequestOffer(*this, true);
}

bool SaveResetOffer::TryApproveOffer() {
    // Without a save clearer nothing is wiped, yet the approval still counts as handled.
    if (_saveClearer) _saveClearer->ClearSaveFromOffer();
    return true;
}

void SaveResetOffer::Reflect(Engine::TypeBuilder<SaveResetOffer>& t) { t.Field("_regionsCount", &SaveResetOffer::_regionsCount); }

ENGINE_TYPE(SaveResetOffer, "SaveResetOffer", TQ::Offers::OfferBase, IEntityComponentInit);
