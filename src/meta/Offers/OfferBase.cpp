/*
 * Gives offers a shared life cycle: a pop-up built from a template, a visibility switch and a
 * guarded request. The queue calls Create and registers its callback first; later an offer calls
 * TryRequestOffer, and the queue answers through Show. _offerObject ties these steps together: it
 * stays null until Create succeeds, and Show and Hide do nothing while it is null.
 */
#include "meta/Offers/OfferBase.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "screens/Offers/OfferPopUp.h"

namespace TQ::Offers {

TQ::UI::OfferPopUp* OfferBase::Create(Engine::GameObject* parent) {
    // A repeat call returns the pop-up already made, so the template is not instantiated again.
    if (_offerObject || !parent) return _offerObject;
    // A template set from code wins over the authored prefab.
    auto source = _popUpTemplate ? _popUpTemplate : _offerPopUpPrefab.Get();
    if (!source) {
        Engine::Log::Error("Offer {} has no pop-up template", Name());
        return nullptr;
    }
    Engine::GameObject* made = parent->runtime().Instantiate(*source, parent);
    _offerObject = made ? made->GetComponentInChildren<TQ::UI::OfferPopUp>(true) : nullptr;
    if (!_offerObject) {
        Engine::Log::Error("Pop-up template of offer {} holds no OfferPopUp", Name());
        return nullptr;
    }
    OnCreatePopUp(*_offerObject);
    return _offerObject;
}

void OfferBase::Show() {
    if (_offerObject) _offerObject->gameObject()->SetActive(true);
}

void OfferBase::Hide() {
    if (_offerObject) _offerObject->gameObject()->SetActive(false);
}

bool OfferBase::ShowConditionsMet() { return _conditionToShow.CalculateConditions(); }

// True means the callback was invoked, not that the offer now waits: OfferSystem drops a unique
// offer that is already queued.
bool OfferBase::TryRequestOffer(IOffer& requestSender, bool ignoreShowConditions) {
    if (!_onOfferRequestCallback) {
        Engine::Log::Error("Offer request callback is not set for " + Name());
        return false;
    }
    if (!ignoreShowConditions && !ShowConditionsMet()) return false;
    _onOfferRequestCallback(requestSender);
    return true;
}

void OfferBase::Reflect(Engine::TypeBuilder<OfferBase>& t) {
    t.Field("_priority", &OfferBase::_priority).Field("_offerPopUpPrefab", &OfferBase::_offerPopUpPrefab);
    // "_conditionToShow" is a condition list object ({"_conditions": [...]}).
    t.Custom([](OfferBase& offer, const Engine::Json& j) {
        auto it = j.find("_conditionToShow");
        if (it == j.end() || !it->is_object()) return;
        // Reset first, so nothing set earlier carries over into the authored conditions.
        offer._conditionToShow = {};
        Engine::TypeRegistry::Instance().ReadFields(offer._conditionToShow, *it);
    });
}

}  // namespace TQ::Offers

ENGINE_TYPE(TQ::Offers::IOffer, "TQ.Offers.IOffer", IEntityComponent);
ENGINE_TYPE(TQ::Offers::IOfferInterrupter, "TQ.Offers.IOfferInterrupter", TQ::Offers::IOffer);
ENGINE_TYPE(TQ::Offers::IUniqueOffer, "TQ.Offers.IUniqueOffer", TQ::Offers::IOffer);
ENGINE_TYPE(TQ::Offers::OfferBase, "TQ.Offers.OfferBase", TQ::Offers::IOffer);
