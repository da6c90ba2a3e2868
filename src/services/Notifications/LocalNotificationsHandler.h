#pragma once
// The meta-game's way to the local notifications: an entity component holding the notifier
// Handler gave at initialisation, which it starts; schedules and cancels go to it.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Services/NotificationServices.h"
#include "services/Notifications/MobileNotificationsManager.h"

class LocalNotificationsHandler : public Engine::Object, public IEntityComponentInit, public TQ::Gameplay::Services::INotificationsHandler {
public:
    void Initialize(EntitySystem& system) override;

    int ScheduleNotification(const std::string& title, const std::string& text, Engine::TimePoint fireTime, const std::string& smallIcon,
                             const std::string& largeIcon) override;
    void CancelNotification(int notificationId) override;

    MobileNotificationsManager* Manager() const { return _manager.get(); }
    // Tests: a notifier of their own, used instead of Handler's.
    void SetManager(std::unique_ptr<MobileNotificationsManager> manager) { _manager = std::move(manager); }

private:
    std::unique_ptr<MobileNotificationsManager> _manager;
};
