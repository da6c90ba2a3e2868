#pragma once
// The analytics mapper of an entity host: listens to the gameplay bus, the tutorials, the
// skin shop, the daily missions and every analytics tracker of the scene, and turns each code
// one of its host's event components claims into one analytics event. Other codes are dropped.
#include <map>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "services/Analytics/Mapping/IAnalyticEventComponent.h"

namespace TQ::SDK {

class BaseAnalyticEntity : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;
    // The one handler every source calls.
    void EventTriggered(const std::string& eventCode, const AnalyticArgs& args);
    virtual void SendEvent(const std::string& code, const AnalyticData& data, bool sendBuffers) = 0;

    static void Reflect(Engine::TypeBuilder<BaseAnalyticEntity>& t);

protected:
    bool _debug = false;
    std::map<std::string, IAnalyticEventComponent*> _events;
    SystemHandler* _systems = nullptr;
};

// Hands every mapped event to the publisher's analytics manager.
class EventMeterAnalyticManager : public BaseAnalyticEntity {
public:
    void SendEvent(const std::string& code, const AnalyticData& data, bool sendBuffers) override;
    static void Reflect(Engine::TypeBuilder<EventMeterAnalyticManager>&) {}
};

}  // namespace TQ::SDK
