#pragma once
// What the offer tests build alike around the offer under test: the queue white-listing
// "Idle" over an "Offers" content object, the HUD open button with its hidden attention
// mark, and a recorder of the offer's analytics requests.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"
#include "meta/Offers/OfferSystem.h"

namespace OfferTest {

inline TQ::Offers::OfferSystem* AddQueue(EntitySystem& host, Engine::Runtime& runtime, Engine::GameObject* ui) {
    auto q = std::make_shared<TQ::Offers::OfferSystem>();
    q->SetWhiteList({"Idle"}, {});
    q->SetOffersContent(runtime.CreateObject("Offers", ui));
    host.AddEntityComponent(q);
    return q.get();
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
