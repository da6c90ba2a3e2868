/*
 * Chooses between a notifier that hands notifications to the engine's local service and one that
 * only writes them to the log. On the device side every push and schedule goes through Create,
 * which fills the record and returns the service's id. The editor side computes an id from the
 * notification's text and time, so callers get a number to cancel with in both cases.
 */
#include "services/Notifications/MobileNotificationsManager.h"

#include <chrono>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

std::unique_ptr<MobileNotificationsManager> MobileNotificationsManager::Handler() {
    // Decided at the moment of the call; a notifier already handed out does not switch when the
    // session bus comes or goes.
    if (Engine::LocalNotifications::Instance().OnSessionBus()) {
        Engine::Log::Message("Device notifications handler");
        return std::make_unique<DeviceNotifier>();
    }
    Engine::Log::Message("Editor notifications handler");
    return std::make_unique<EditorNotifier>();
}

// The offset is taken for the given moment, not for now, so a time beyond a daylight-saving change
// is written with the offset valid then.
std::string MobileNotificationsManager::TimeText(Engine::TimePoint at) {
    return Engine::ToIso8601(at, Engine::Clock::Current().LocalOffsetSeconds(at));
}

namespace {
Engine::TimePoint InFiveSeconds() {
    // Converted to whole microseconds so that a fraction of a second survives: a delay of 0.5
    // would become 500000.
    return Engine::Clock::UtcNow() + std::chrono::microseconds(static_cast<long long>(DeviceNotifier::PushDelaySeconds * 1e6));
}
}  // namespace

DeviceNotifier::DeviceNotifier() {
    _nChannel.id = NOTIFICATIONS_CHANNEL_ID;
    _nChannel.name = "Lume games notifications channel";
    _nChannel.description = "Channel to push notifications from mobile games made by Lumeworks";
    _nChannel.importance = 3;
    _nChannel.canBypassDnd = false;
    _nChannel.canShowBadge = false;
    _nChannel.enableLights = false;
    _nChannel.enableVibration = false;
    _nChannel.lockScreenVisibility = 0;
    // Registered in the constructor, before this object can schedule anything, because Create puts
    // the same channel id on each notification.
    Engine::LocalNotifications::Instance().RegisterChannel(_nChannel);
    // The constructor asks for permission at most once across runs. The mark is saved before the
    // request, so a run that ends during the request does not ask again. If permission is already
    // granted the mark stays unset, and a later run can still ask should it be withdrawn.
    if (Engine::Prefs::GetInt(PermissionAskedKey, 0) == 0 && !NotificationsEnabled()) {
        Engine::Prefs::SetInt(PermissionAskedKey, 1);
        Engine::Prefs::Save();
        Engine::LocalNotifications::Instance().RequestPermission();
    }
    Engine::Log::Message("Device notifier initialized");
}

// The setup is done in the constructor; this sequence only lets a frame pass.
Engine::Sequence DeviceNotifier::Initialize() { co_await Engine::NextFrame(); }

bool DeviceNotifier::NotificationsEnabled() { return Engine::LocalNotifications::Instance().PermissionGranted(); }

Engine::Sequence DeviceNotifier::RequestNotifiactionsPermission() {
    if (NotificationsEnabled()) co_await Engine::NextFrame();
    Engine::LocalNotifications::Instance().RequestPermission();
}

// Scheduled a short delay ahead rather than shown at once. The id is dropped, so the caller cannot
// cancel it.
void DeviceNotifier::PushNotificationNow(const std::string& title, const std::string& text) { Create(title, text, InFiveSeconds(), "", ""); }

void DeviceNotifier::PushNotificationNow(const std::string& title, const std::string& text, const std::string& smallIcon,
                                         const std::string& largeIcon) {
    Create(title, text, InFiveSeconds(), smallIcon, largeIcon);
}

int DeviceNotifier::ScheduleNotification(const std::string& title, const std::string& text, Engine::TimePoint fireTime) {
    return Create(title, text, fireTime, "", "");
}

int DeviceNotifier::ScheduleNotification(const std::string& title, const std::string& text, Engine::TimePoint fireTime,
                                         const std::string& smallIcon, const std::string& largeIcon) {
    return Create(title, text, fireTime, smallIcon, largeIcon);
}

// The one path to Schedule in this notifier; the returned id is what CancelNotification expects.
int DeviceNotifier::Create(const std::string& title, const std::string& text, Engine::TimePoint fireTime, const std::string& smallIcon,
                           const std::string& largeIcon) {
    Engine::LocalNotification n;
    n.channel = NOTIFICATIONS_CHANNEL_ID;
    n.title = title;
    n.text = text;
    n.fireTime = fireTime;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.autoCancel = true;
    Engine::Log::Message("Notification created: " + title + " - " + text + " - " + TimeText(fireTime));
    return Engine::LocalNotifications::Instance().Schedule(n);
}

void DeviceNotifier::CancelNotification(int notificationID) { Engine::LocalNotifications::Instance().Cancel(notificationID); }

Engine::Sequence EditorNotifier::Initialize() {
    Engine::Log::Message("Editor notifier initialized");
    // Makes the body a coroutine, which the Sequence return type needs, and ends it without
    // waiting for a frame.
    co_return;
}

Engine::Sequence EditorNotifier::RequestNotifiactionsPermission() {
    Engine::Log::Message("Editor notifier got a request for notifications permission");
    co_return;
}

void EditorNotifier::PushNotificationNow(const std::string& title, const std::string& text) {
    Engine::Log::Message("Editor notifier got a notification: " + title + " - " + text);
}

// The icons are ignored, as the log line carries only title and text.
void EditorNotifier::PushNotificationNow(const std::string& title, const std::string& text, const std::string&, const std::string&) {
    PushNotificationNow(title, text);
}

int EditorNotifier::ScheduleNotification(const std::string& title, const std::string& text, Engine::TimePoint fireTime) {
    const std::string at = TimeText(fireTime);
    Engine::Log::Message("Editor notifier got a notification: " + title + " - " + text + ", that should be shown at: " + at);
    // The same title, text and time give the same id again. The parts are joined without a
    // separator, so "ab" with "c" and "a" with "bc" at one time also share an id.
    return TextHash(title + text + at);
}

int EditorNotifier::ScheduleNotification(const std::string& title, const std::string& text, Engine::TimePoint fireTime,
                                         const std::string&, const std::string&) {
    // Delegates, so both overloads return the same id for the same title, text and time.
    return ScheduleNotification(title, text, fireTime);
}

// Nothing was really scheduled, so any id is accepted and only logged.
void EditorNotifier::CancelNotification(int notificationID) {
    Engine::Log::Message("Editor notifier got a command to cancel notification with ID: " + std::to_string(notificationID));
}

// 32-bit FNV-1a: each byte is XORed in before the multiplication, and the unsigned arithmetic
// wraps modulo 2^32.
int EditorNotifier::TextHash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    // Read as unsigned so that bytes above 127, as in UTF-8 text, are not sign-extended into the
    // upper bits.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Hashes of 2^31 and above come out negative: an empty text would give 2166136261 - 4294967296
    // = -2128831035. Ids may therefore be below zero.
    return static_cast<int>(hash);
}
