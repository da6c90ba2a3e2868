#pragma once
// The single offer queue. Offers of its own host ask to be shown; the queue shows one at a
// time, the lowest priority number first (equal ones in request order), and only while the
// game is in a white-listed state (and, when the state's data names a "sub_state", a listed
// sub-state). It raises "offer_request" when it shows one and "offer_closed" when the shown
// offer accepts the player's answer. Others watch it as the queue tracker "OfferSystem".
// Nothing of it is saved.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/Economy/Base/IQueueTracker.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "meta/Offers/IOffer.h"

namespace Engine {
class GameObject;
}
namespace TQ::GameStates {
class GameStateHandler;
}

namespace TQ::Offers {

class OfferSystem : public TickableEntity,
                    public IEntityComponentInit,
                    public TQ::GameStates::IGameStateTransition,
                    public TQ::Gameplay::Base::IQueueTracker {
public:
    static constexpr const char* QueueKey = "OfferSystem";

    // Queries
    // Waiting offers; the one on screen is not counted.
    int QueueLength() const override { return int(_queuedOffers.size()); }
    std::string QueueName() const override { return QueueKey; }
    IOffer* CurrentOffer() const { return _currentOffer; }
    const std::vector<IOffer*>& Offers() const { return _offers; }
    const std::vector<IOffer*>& QueuedOffers() const { return _queuedOffers; }
    std::vector<std::string> TransitionKeys() const override { return {"offer_closed", "offer_request"}; }
    bool InWhiteListState(const std::string& state, const TQ::GameStates::StateData& data) const;

    // Changes
    void Initialize(EntitySystem& system) override;
    void SetWhiteList(std::vector<std::string> states, std::vector<std::string> subStates);
    void SetOffersContent(Engine::GameObject* parent);

    Engine::Event<int>& OnQueueChanged() override { return _onQueueChanged; }
    TransitionEvent& OnTransition() override { return _onTransition; }
    Engine::Event<const std::string&> OnOfferRequested;
    Engine::Event<const std::string&> OnOfferApproved;
    Engine::Event<const std::string&> OnOfferRejected;

    static void Reflect(Engine::TypeBuilder<OfferSystem>& t);

protected:
    float TickTime() override { return _tickTime; }
    void Tick() override;

private:
    void OfferRequested(IOffer& offer);
    void ApproveOffer();
    void RejectOffer();
    void InterruptOfferByType(std::type_index type);
    void UpdateState();

    std::vector<std::string> _whiteListStates;
    std::vector<std::string> _subStateList;
    Engine::Ref<Engine::GameObject> _offersContent;
    float _checkTime = 1.0f;
    TQ::GameStates::GameStateHandler* _gameStateHandler = nullptr;
    std::vector<IOffer*> _offers;
    std::vector<IOffer*> _queuedOffers;
    IOffer* _currentOffer = nullptr;
    Engine::Event<int> _onQueueChanged;
    TransitionEvent _onTransition;
    float _tickTime = 1.0f;
    // Guards the callbacks handed to pop-ups and offers against a queue that is gone.
    std::shared_ptr<OfferSystem*> _self = std::make_shared<OfferSystem*>(this);
};

}  // namespace TQ::Offers
