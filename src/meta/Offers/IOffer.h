#pragma once
// An offer of the offer queue: an entity component that asks to be shown and answers the
// player's approve and reject presses.
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Event.h"
#include "framework/EntitySystem/IEntityComponent.h"

namespace Engine {
class GameObject;
}
namespace TQ::UI {
class OfferPopUp;
}

namespace TQ::Offers {

class IOffer : public virtual IEntityComponent {
public:
    using RequestCallback = std::function<void(IOffer&)>;

    // The lower number is shown first.
    virtual int Priority() const = 0;
    // The simple class name.
    virtual std::string Name() const = 0;
    // The offer's pop-up, made under parent the first time.
    virtual TQ::UI::OfferPopUp* Create(Engine::GameObject* parent) = 0;
    // The last call wins.
    virtual void RegisterOfferRequestCallback(RequestCallback callback) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool ShowConditionsMet() = 0;
    // True lets the queue close the offer; false keeps it on screen.
    virtual bool TryApproveOffer() = 0;
    virtual bool TryRejectOffer() = 0;
    // True when the request reached the queue.
    virtual bool TryRequestOffer(IOffer& requestSender, bool ignoreShowConditions) = 0;
};

// Raises OnInterruptOfferByType with an offer class to drop every queued offer of exactly
// that class.
class IOfferInterrupter : public virtual IOffer {
public:
    virtual Engine::Event<std::type_index>& OnInterruptOfferByType() = 0;
};

// At most one queued entry of such a class.
class IUniqueOffer : public virtual IOffer {};

}  // namespace TQ::Offers
