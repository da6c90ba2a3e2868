#pragma once
// The settings panel's notification permission button: hidden while notifications are
// allowed; a press asks for the permission, one request at a time.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "services/Notifications/MobileNotificationsManager.h"

class RequestPlayerForNotificationsToShow : public Engine::Component {
public:
    void RequestPlayerForNotifications();
    bool Requesting() const { return _request != 0; }
    MobileNotificationsManager* Manager() const { return _notificationsManager.get(); }
    // Tests: a notifier of their own, used instead of Handler's.
    void SetManager(std::unique_ptr<MobileNotificationsManager> manager) { _notificationsManager = std::move(manager); }
    void SetButton(Engine::Button* button);

    void Awake() override;
    void OnEnable() override;
    static void Reflect(Engine::TypeBuilder<RequestPlayerForNotificationsToShow>& t);

private:
    void Bind();
    Engine::Sequence Request();

    Engine::Ref<Engine::Button> _requestButton;
    std::unique_ptr<MobileNotificationsManager> _notificationsManager;
    Engine::SequenceId _request = 0;
    bool _bound = false;
};
