#pragma once
// Local notifications as the game asks for them: the abstract service, its factory Handler,
// the device notifier over the engine's local notifications (channel "lw_nChannel") and the
// logging notifier for hosts without a notification service.
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/sequences/Sequence.h"
#include "engine/services/LocalNotifications.h"

class MobileNotificationsManager {
public:
    virtual ~MobileNotificationsManager() = default;

    virtual Engine::Sequence Initialize() = 0;
    virtual bool NotificationsEnabled() = 0;
    virtual Engine::Sequence RequestNotifiactionsPermission() = 0;
    virtual void PushNotificationNow(const std::string& notificationTitle, const std::string& notificationText) = 0;
    virtual void PushNotificationNow(const std::string& notificationTitle, const std::string& notificationText,
                                     const std::string& smallIcon, const std::string& largeIcon) = 0;
    virtual int ScheduleNotification(const std::string& notificationTitle, const std::string& notificationText,
                                     Engine::TimePoint fireTime) = 0;
    virtual int ScheduleNotification(const std::string& notificationTitle, const std::string& notificationText,
                                     Engine::TimePoint fireTime, const std::string& smallIcon, const std::string& largeIcon) = 0;
    virtual void CancelNotification(int notificationID) = 0;

    // A new notifier on every call: the device's when the session bus answers, else the
    // logging one. Callers keep the one they get.
    static std::unique_ptr<MobileNotificationsManager> Handler();

    // The fire time as the log lines show it (local ISO 8601).
    static std::string TimeText(Engine::TimePoint at);
};

class DeviceNotifier : public MobileNotificationsManager {
public:
    static constexpr const char* NOTIFICATIONS_CHANNEL_ID = "lw_nChannel";
    static constexpr const char* PermissionAskedKey = "PERMISSION_DENYED";
    static constexpr double PushDelaySeconds = 5.0;

    // Registers the channel; asks for the permission on its own once per installation.
    DeviceNotifier();

    Engine::Sequence Initialize() override;
    bool NotificationsEnabled() override;
    Engine::Sequence RequestNotifiactionsPermission() override;
    void PushNotificationNow(const std::string& notificationTitle, const std::string& notificationText) override;
    void PushNotificationNow(const std::string& notificationTitle, const std::string& notificationText, const std::string& smallIcon,
                             const std::string& largeIcon) override;
    int ScheduleNotification(const std::string& notificationTitle, const std::string& notificationText, Engine::TimePoint fireTime) override;
    int ScheduleNotification(const std::string& notificationTitle, const std::string& notificationText, Engine::TimePoint fireTime,
                             const std::string& smallIcon, const std::string& largeIcon) override;
    void CancelNotification(int notificationID) override;

    const Engine::NotificationChannel& Channel() const { return _nChannel; }

private:
    int Create(const std::string& title, const std::string& text, Engine::TimePoint fireTime, const std::string& smallIcon,
               const std::string& largeIcon);

    Engine::NotificationChannel _nChannel;
};

class EditorNotifier : public MobileNotificationsManager {
public:
    Engine::Sequence Initialize() override;
    bool NotificationsEnabled() override { return true; }
    Engine::Sequence RequestNotifiactionsPermission() override;
    void PushNotificationNow(const std::string& notificationTitle, const std::string& notificationText) override;
    void PushNotificationNow(const std::string& notificationTitle, const std::string& notificationText, const std::string& smallIcon,
                             const std::string& largeIcon) override;
    int ScheduleNotification(const std::string& notificationTitle, const std::string& notificationText, Engine::TimePoint fireTime) override;
    int ScheduleNotification(const std::string& notificationTitle, const std::string& notificationText, Engine::TimePoint fireTime,
                             const std::string& smallIcon, const std::string& largeIcon) override;
    void CancelNotification(int notificationID) override;

    // The id of a scheduled notification: a fixed 32-bit FNV-1a hash of the text.
    static int TextHash(const std::string& text);
};
