#pragma once
// Developer builds only: buttons that push a test notification now, schedule one a minute
// ahead and cancel the last scheduled one.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "services/Notifications/MobileNotificationsManager.h"

class NotificationsTester : public Engine::Component {
public:
    void PushNow();
    void PushDelayed();
    void CancelLast();
    int LastPush() const { return lastPush; }
    MobileNotificationsManager* Manager() const { return manager.get(); }

    void Start() override;

private:
    std::unique_ptr<MobileNotificationsManager> manager;
    int lastPush = 0;
};
