/*
 * Start creates a notifier and starts its initialisation sequence; the three button handlers then
 * log and forward to it, going no further while no notifier exists, and PushDelayed stores the id
 * that CancelLast passes on.
 */
#include "services/Notifications/NotificationsTester.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

void NotificationsTester::Start() {
    manager = MobileNotificationsManager::Handler();
    StartSequence(manager->Initialize());
}

void NotificationsTester::PushNow() {
    Engine::Log::Message("Pushing notification now");
    if (manager) manager->PushNotificationNow("Tester", "Hello world!");
}

void NotificationsTester::PushDelayed() {
    Engine::Log::Message("Pushing delayed notification");
    // Each press overwrites the stored id, so CancelLast can name only the newest one.
    if (manager) lastPush = manager->ScheduleNotification("Tester", "Delayed notification", Engine::Clock::UtcNow() + std::chrono::minutes(1), "small_icon", "icon_large");
}

void NotificationsTester::CancelLast() {
    Engine::Log::Message("Canceling last notification");
    if (manager) manager->CancelNotification(lastPush);
}

ENGINE_TYPE(NotificationsTester, "NotificationsTester", Engine::Component);
