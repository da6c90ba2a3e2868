#pragma once
// What the meta-game needs of the local notifications, which live in the services layer:
// schedule one for a time, cancel one by its id. The services layer's component on an entity
// host (or a scene system) implements it, with MobileNotificationsManager::Handler behind it;
// without one nothing is scheduled.
#include <string>

#include "engine/core/Clock.h"

namespace TQ::Gameplay::Services {

class INotificationsHandler {
public:
    virtual ~INotificationsHandler() = default;
    // The id CancelNotification takes.
    virtual int ScheduleNotification(const std::string& title, const std::string& text, Engine::TimePoint fireTime,
                                     const std::string& smallIcon, const std::string& largeIcon) = 0;
    virtual void CancelNotification(int notificationId) = 0;
};

}  // namespace TQ::Gameplay::Services
