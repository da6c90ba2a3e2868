#pragma once
// What the offer tests build alike around the offer under test: the game standing in "Idle",
// the queue white-listing "Idle" over an "Offers" content object, the hidden reward list, the
// HUD open button with its hidden attention mark, and a recorder of the offer's analytics
// requests.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateGraph.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"
#include "meta/Offers/OfferSystem.h"
#include "screens/Rewards/RewardListPanel.h"

namespace OfferTest {

// A state handler over a graph of the one state "Idle", the current one.
inline void AddIdleStates(EntitySystem& host) {
    auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
    graph->Read(Engine::Json::parse(R"({"_current": "Idle", "nodes": [{"name": "Idle"}]})"));
    auto states = std::make_shared<TQ::GameStates::GameStateHandler>();
    states->SetStateGraph(graph);
    host.AddEntityComponent(states);
}

inline TQ::Offers::OfferSystem* AddQueue(EntitySystem& host, Engine::Runtime& runtime, Engine::GameObject* ui) {
    auto q = std::make_shared<TQ::Offers::OfferSystem>();
    q->SetWhiteList({"Idle"}, {});
    q->SetOffersContent(runtime.CreateObject("Offers", ui));
    host.AddEntityComponent(q);
    return q.get();
}

// The reward list the offers show their payments in, hidden until one does.
inline TQ::UI::RewardListPanel* AddRewardList(Engine::Runtime& runtime, Engine::GameObject* ui) {
    auto* list = runtime.CreateObject("RewardList", ui)->AddComponent<TQ::UI::RewardListPanel>();
    list->gameObject()->SetActive(false);
    return list;
}

struct OpenButton {
    Engine::GameObject* object = nullptr;
    Engine::Button* button = nullptr;
    Engine::GameObject* mark = nullptr;
};

// Hidden, as the HUD holds it until its offer shows it.
inline OpenButton AddOpenButton(Engine::Runtime& runtime, const std::string& name, Engine::GameObject* ui) {
    OpenButton b;
    b.object = runtime.CreateObject(name, ui);
    b.button = b.object->AddComponent<Engine::Button>();
    b.mark = runtime.CreateObject("Attention", b.object);
    b.mark->SetActive(false);
    b.object->SetActive(false);
    return b;
}

// Each request as its code followed by its values in JSON.
inline void RecordAnalytics(TQ::Analytics::IAnalyticEventsTracker& offer, std::vector<std::string>& events) {
    offer.OnAnaliticsEventSendingRequested() += [&events](const std::string& code, const std::vector<Engine::Json>& values) {
        events.push_back(code + Engine::Json(values).dump());
    };
}

}  // namespace OfferTest
