/*
 * Gathers notifications from several gameplay sources into one handler and sends those that have a
 * matching event component. Initialize subscribes a lambda to each source it finds, converting
 * that source's values to AnalyticArgs, and then indexes the host's components by gameplay code.
 * At run time a source calls EventTriggered, which looks the code up, lets the component build its
 * data and passes the result to the virtual SendEvent. EventMeterAnalyticManager implements that
 * last step through AnalyticsManager.
 */
#include "services/Analytics/Mapping/BaseAnalyticEntity.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"
#include "meta/Missions/DailyMissionsControll.h"
#include "screens/Missions/MissionsDisplayer.h"
#include "meta/Skins/SkinShop.h"
#include "meta/Tutorial/TutorialSystem.h"
#include "services/Analytics/AnalyticsServices.h"

namespace TQ::SDK {

// The lambdas capture this, so the object has to stay alive while the sources can still fire.
// Clearing resets only the map; the subscriptions are added with += and are not removed here.
void BaseAnalyticEntity::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    _events.clear();
    // Without a handler no source is subscribed, but the map is still filled, so direct calls to
    // EventTriggered work and hand the components a null handler.
    if (_systems) {
        auto& systems = *_systems;
        for (auto* tutorial : SystemHandlerExtension::GetEntitiesOfType<Gameplay::Tutorial::TutorialSystem>(systems))
            tutorial->OnTutorialCompleted += [this](const std::string& code, const std::vector<std::any>& args) { EventTriggered(code, args); };
        Gameplay::Controllers::GameplayEventTracker* bus = nullptr;
        if (SystemHandlerExtension::TryGetEntitySystemComponent(systems, bus) && bus)
            bus->OnEventTriggered += [this](const std::string& code, const Gameplay::Base::EventArgs& args) {
                // The bus may pass null arguments; an empty list replaces them, so a component
                // receives a valid vector.
                EventTriggered(code, args ? *args : AnalyticArgs{});
            };
        Gameplay::Skins::SkinShop* skins = nullptr;
        if (SystemHandlerExtension::TryGetEntitySystemComponent(systems, skins) && skins)
            skins->OnSkinPurchased += [this](const std::string& code, const std::vector<std::string>& values) {
                // The range constructor wraps each string in its own std::any, keeping count and
                // order.
                EventTriggered(code, AnalyticArgs(values.begin(), values.end()));
            };
        for (auto* tracker : SystemHandlerExtension::GetEntitiesOfType<Analytics::IAnalyticEventsTracker>(systems))
            tracker->OnAnaliticsEventSendingRequested() += [this](const std::string& code, const std::vector<Engine::Json>& values) {
                EventTriggered(code, AnalyticArgs(values.begin(), values.end()));
            };
        // This source gives only a name, so the code is fixed here and must equal the one
        // MissionClaimEvent claims.
        if (auto* missions = systems.GetSystemOfType<DailyMissionsControll>())
            missions->OnMissionCollected += [this](const std::string& name) { EventTriggered("mission", {std::any(name)}); };
    }
    for (auto* component : system.GetEntitiesOfType<IAnalyticEventComponent>()) {
        auto code = component->GamePlayEventCode();
        // emplace does not overwrite: if two components claim "mission", the first found stays and
        // the second is never called. The map holds plain pointers and does not own the
        // components.
        if (!_events.emplace(code, component).second)
            Engine::Log::Error("Gameplay code {} is claimed by a second analytics event; the first one keeps it", code);
    }
}

void BaseAnalyticEntity::EventTriggered(const std::string& eventCode, const AnalyticArgs& args) {
    auto found = _events.find(eventCode);
    if (found == _events.end()) return;
    const IAnalyticEventComponent& event = *found->second;
    AnalyticData data = event.GetEventData(args, _systems);
    // Logged before sending. Strings are printed without JSON quotes and other values as JSON, so
    // a number 5 under "level_number" gives "level_number : 5".
    if (_debug) {
        Engine::Log::Message("{} : {}", eventCode, event.AnalyticEventCode());
        std::string text;
        for (const auto& [key, value] : data.items()) text += key + " : " + (value.is_string() ? value.get<std::string>() : value.dump()) + "\n";
        Engine::Log::Message(text);
    }
    SendEvent(event.AnalyticEventCode(), data, event.SendEventBuffers());
}

// Only the debug switch is registered; the map and the handler are run-time state that Initialize
// sets.
void BaseAnalyticEntity::Reflect(Engine::TypeBuilder<BaseAnalyticEntity>& t) { t.Field("_debug", &BaseAnalyticEntity::_debug); }

void EventMeterAnalyticManager::SendEvent(const std::string& code, const AnalyticData& data, bool sendBuffers) {
    AnalyticsManager::CustomEvent(code, data, sendBuffers);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::BaseAnalyticEntity, "TQ.SDK.BaseAnalyticEntity", IEntityComponentInit);
ENGINE_TYPE(TQ::SDK::EventMeterAnalyticManager, "TQ.SDK.EventMeterAnalyticManager", TQ::SDK::BaseAnalyticEntity);
