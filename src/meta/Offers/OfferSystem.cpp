/*
 * Collects the offers of its entity system, gives each a pop-up and callbacks, and moves them from
 * a waiting queue to the screen. A request only adds to _queuedOffers; a later Tick picks the next
 * offer once the game state allows it. The pop-up's buttons lead to ApproveOffer or RejectOffer,
 * where the offer itself decides whether it closes. While _currentOffer is set nothing else is
 * shown, so an offer that refuses both answers holds up the queue.
 */
#include "meta/Offers/OfferSystem.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "screens/Offers/OfferPopUp.h"

namespace TQ::Offers {

void OfferSystem::SetWhiteList(std::vector<std::string> states, std::vector<std::string> subStates) {
    _whiteListStates = std::move(states);
    _subStateList = std::move(subStates);
}

void OfferSystem::SetOffersContent(Engine::GameObject* parent) { _offersContent = parent; }

void OfferSystem::Initialize(EntitySystem& system) {
    _gameStateHandler = nullptr;
    if (SystemHandler* systems = system.Systems())
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _gameStateHandler);
    else
        system.TryGetEntityComponent(_gameStateHandler, false);
    // The first check comes one full interval after set-up.
    _tickTime = _checkTime;
    _queuedOffers.clear();
    _currentOffer = nullptr;
    _offers = system.GetEntitiesOfType<IOffer>();

    std::weak_ptr<OfferSystem*> self = _self;
    for (IOffer* offer : _offers) {
        // Create returns null when there is no parent or usable template; the offer is still
        // registered and can be queued, but has no buttons to answer with.
        if (auto* popUp = offer->Create(_offersContent.Get())) {
            popUp->SetUpCallbacks([self] { if (auto s = self.lock()) (*s)->ApproveOffer(); },
                                  [self] { if (auto s = self.lock()) (*s)->RejectOffer(); });
        }
        // A fresh pop-up may be active from its template, so it is switched off until its turn
        // comes.
        offer->Hide();
        offer->RegisterOfferRequestCallback([self](IOffer& o) { if (auto s = self.lock()) (*s)->OfferRequested(o); });
        if (auto* interrupter = dynamic_cast<IOfferInterrupter*>(offer))
            interrupter->OnInterruptOfferByType() += [self](std::type_index type) {
                if (auto s = self.lock()) (*s)->InterruptOfferByType(type);
            };
    }
}

// Only unique offers are checked for duplicates, by their runtime type and against the waiting
// ones alone, not the one on screen. A dropped duplicate raises no event. Other offers may wait
// several times.
void OfferSystem::OfferRequested(IOffer& offer) {
    if (dynamic_cast<IUniqueOffer*>(&offer)) {
        const std::type_index type = typeid(offer);
        for (IOffer* queued : _queuedOffers)
            if (std::type_index(typeid(*queued)) == type) return;
    }
    _queuedOffers.push_back(&offer);
    _onQueueChanged.Invoke(QueueLength());
    OnOfferRequested.Invoke(offer.Name());
}

void OfferSystem::Tick() {
    _tickTime = _checkTime;
    UpdateState();
}

// An empty state list matches no state, so nothing would be shown. Missing data or a missing
// "sub_state" passes; a present one must be listed, so with an empty sub-state list it fails.
bool OfferSystem::InWhiteListState(const std::string& state, const TQ::GameStates::StateData& data) const {
    if (std::find(_whiteListStates.begin(), _whiteListStates.end(), state) == _whiteListStates.end()) return false;
    if (!data) return true;
    auto it = data->find("sub_state");
    if (it == data->end()) return true;
    return std::any_of(_subStateList.begin(), _subStateList.end(), [&](const std::string& s) {
        return it->second.is_string() ? it->second.get_ref<const std::string&>() == s : it->second == Engine::Json(s);
    });
}

void OfferSystem::UpdateState() {
    if (_currentOffer || _queuedOffers.empty() || !_gameStateHandler) return;
    if (!InWhiteListState(_gameStateHandler->CurrentState(), _gameStateHandler->CurrentStateData())) return;
    // The sort has to be stable to keep request order among equals: priorities 5, 1, 5 become 1,
    // 5, 5, with the first-requested 5 still ahead of the other.
    std::stable_sort(_queuedOffers.begin(), _queuedOffers.end(),
                     [](const IOffer* a, const IOffer* b) { return a->Priority() < b->Priority(); });
    _currentOffer = _queuedOffers.front();
    // Taken out before the event, so listeners get a length without the offer about to be shown.
    _queuedOffers.erase(_queuedOffers.begin());
    _onQueueChanged.Invoke(QueueLength());
    _currentOffer->Show();
    _onTransition.Invoke("offer_request", nullptr);
}

void OfferSystem::ApproveOffer() {
    IOffer* offer = _currentOffer;
    // An offer may do its work and still return false to stay on screen; then it remains current
    // and no closing events are raised.
    if (!offer || !offer->TryApproveOffer()) return;
    offer->Hide();
    OnOfferApproved.Invoke(offer->Name());
    // Cleared only after OnOfferApproved, so its listeners can still read CurrentOffer(), but
    // before the transition, whose listeners find the place free.
    _currentOffer = nullptr;
    _onTransition.Invoke("offer_closed", nullptr);
}

void OfferSystem::RejectOffer() {
    IOffer* offer = _currentOffer;
    if (!offer || !offer->TryRejectOffer()) return;
    offer->Hide();
    OnOfferRejected.Invoke(offer->Name());
    _currentOffer = nullptr;
    _onTransition.Invoke("offer_closed", nullptr);
}

// Removes waiting offers of exactly this runtime type; derived types do not match and the offer on
// screen stays. The queue event is raised even if nothing was removed.
void OfferSystem::InterruptOfferByType(std::type_index type) {
    _queuedOffers.erase(std::remove_if(_queuedOffers.begin(), _queuedOffers.end(),
                                       [&](const IOffer* o) { return std::type_index(typeid(*o)) == type; }),
                        _queuedOffers.end());
    _onQueueChanged.Invoke(QueueLength());
}

void OfferSystem::Reflect(Engine::TypeBuilder<OfferSystem>& t) {
    t.Field("_whiteListStates", &OfferSystem::_whiteListStates)
        .Field("_subStateList", &OfferSystem::_subStateList)
        .Field("_offersContent", &OfferSystem::_offersContent)
        .Field("_checkTime", &OfferSystem::_checkTime);
}

}  // namespace TQ::Offers

ENGINE_TYPE(TQ::Offers::OfferSystem, "TQ.Offers.OfferSystem", TickableEntity, IEntityComponentInit,
            TQ::GameStates::IGameStateTransition, TQ::Gameplay::Base::IQueueTracker);
