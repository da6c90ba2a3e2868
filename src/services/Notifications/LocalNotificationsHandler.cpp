/*
 * Forwards notification calls to one owned manager. Whichever call comes first creates it through
 * Handler, so scheduling and cancelling also work before Initialize, and a manager set beforehand
 * is kept.
 */
#include "services/Notifications/LocalNotificationsHandler.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"

void LocalNotificationsHandler::Initialize(EntitySystem& system) {
    if (!_manager) _manager = MobileNotificationsManager::Handler();
    // The manager's start is a sequence handed to the entity system to run, so it may finish after
    // this method has returned.
    system.StartSequence(_manager->Initialize());
}

int LocalNotificationsHandler::ScheduleNotification(const std::string& title, const std::string& text, Engine::TimePoint fireTime,
                                                    const std::string& smallIcon, const std::string& largeIcon) {
    if (!_manager) _manager = MobileNotificationsManager::Handler();
    return _manager->ScheduleNotification(title, text, fireTime, smallIcon, largeIcon);
}

void LocalNotificationsHandler::CancelNotification(int notificationId) {
    if (!_manager) _manager = MobileNotificationsManager::Handler();
    _manager->CancelNotification(notificationId);
}

ENGINE_TYPE(LocalNotificationsHandler, "LocalNotificationsHandler", IEntityComponentInit);
