/*
 * Wires a UI button to a permission request and hides it while notifications are enabled. Awake or
 * SetButton binds the click, OnEnable creates a notifier if none was set and decides whether to
 * hide the button, and a click runs the Request coroutine. _request is the shared gate: zero means
 * idle, and anything else makes a further click only log a warning.
 */
#include "services/Notifications/RequestPlayerForNotificationsToShow.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"

void RequestPlayerForNotificationsToShow::Awake() { Bind(); }

void RequestPlayerForNotificationsToShow::SetButton(Engine::Button* button) {
    _requestButton = button;
    // Bind returns early while the flag is set, so it must be cleared for the new button to get
    // its listener.
    _bound = false;
    Bind();
}

void RequestPlayerForNotificationsToShow::Bind() {
    if (_bound) return;
    if (auto* button = _requestButton.Get()) {
        _bound = true;
        // The listener holds a weak reference, so a click after this component is gone finds null
        // and does nothing.
        Engine::WeakRef<RequestPlayerForNotificationsToShow> self(this);
        button->onClick.Add([self] {
            if (auto* me = self.Get()) me->RequestPlayerForNotifications();
        });
    }
}

void RequestPlayerForNotificationsToShow::OnEnable() {
    if (!_notificationsManager) _notificationsManager = MobileNotificationsManager::Handler();
    if (_notificationsManager->NotificationsEnabled())
        if (auto* button = _requestButton.Get()) button->gameObject()->SetActive(false);
}

void RequestPlayerForNotificationsToShow::RequestPlayerForNotifications() {
    if (_request != 0) {
        Engine::Log::Warning("Request for notifications is already in progress");
        return;
    }
    Engine::Log::Message("Requesting player for notifications to show");
    if (!_notificationsManager) _notificationsManager = MobileNotificationsManager::Handler();
    _request = 1;  // running from here on, even while its first step runs
    const Engine::SequenceId id = StartSequence(Request());
    // Request may finish inside StartSequence and set _request back to 0; storing the id then
    // would keep the gate closed.
    if (_request != 0) _request = id;
}

Engine::Sequence RequestPlayerForNotificationsToShow::Request() {
    if (auto* button = _requestButton.Get()) button->SetInteractable(false);
    co_await _notificationsManager->RequestNotifiactionsPermission();
    if (auto* button = _requestButton.Get()) {
        button->SetInteractable(true);
        button->gameObject()->SetActive(!_notificationsManager->NotificationsEnabled());
    }
    _request = 0;
}

void RequestPlayerForNotificationsToShow::Reflect(Engine::TypeBuilder<RequestPlayerForNotificationsToShow>& t) {
    t.Field("_requestButton", &RequestPlayerForNotificationsToShow::_requestButton);
}

ENGINE_TYPE(RequestPlayerForNotificationsToShow, "RequestPlayerForNotificationsToShow", Engine::Component);
