#pragma once
// Local notifications of the device: channels, notifications scheduled for a moment (UTC),
// cancelled by the id Schedule gave. The pending ones, the shown ones and the id counter are
// kept in "notifications.json" of the data directory (replaced atomically), so a notification
// that came due while the game was closed is delivered once at the next start; there is no
// background delivery. Poll, once a frame, hands due ones to the server: the desktop's
// notification server over the session D-Bus (org.freedesktop.Notifications), or one log
// line each when there is no bus or no server.
//   Schedule(n) -> id    Cancel(id)    Poll(now)    PermissionGranted()    Pending()
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace Engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;
};

struct LocalNotification {
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;  // empty: none
    std::string largeIcon;  // empty: none
    TimePoint fireTime{};
    bool autoCancel = true;
};

// Where due notifications go.
class INotificationServer {
public:
    virtual ~INotificationServer() = default;
    // The server answers (then the permission counts as granted).
    virtual bool Available() = 0;
    // Shows it; the server's own id, or nullopt when it was not shown.
    virtual std::optional<std::uint32_t> Show(const LocalNotification& notification, const NotificationChannel* channel) = 0;
    virtual void Close(std::uint32_t serverId) = 0;
};

// One log line per notification; never available as a server.
class LogNotificationServer : public INotificationServer {
public:
    bool Available() override { return false; }
    std::optional<std::uint32_t> Show(const LocalNotification& notification, const NotificationChannel* channel) override;
    void Close(std::uint32_t) override {}

private:
    std::uint32_t _next = 0;
};

// org.freedesktop.Notifications on a D-Bus (libdbus-1). Blocking calls with a short time-out;
// a notification no server takes becomes a log line.
class DBusNotificationServer : public INotificationServer {
public:
    // The session bus of DBUS_SESSION_BUS_ADDRESS (never auto-launched); null without one.
    static std::unique_ptr<DBusNotificationServer> Session();
    static std::unique_ptr<DBusNotificationServer> Connect(const std::string& address);
    ~DBusNotificationServer() override;

    bool Available() override;
    std::optional<std::uint32_t> Show(const LocalNotification& notification, const NotificationChannel* channel) override;
    void Close(std::uint32_t serverId) override;

private:
    explicit DBusNotificationServer(void* connection) : _connection(connection) {}
    void* _connection;  // DBusConnection
};

class LocalNotifications {
public:
    static constexpr const char* FileName = "notifications.json";

    struct Record {
        int id = 0;
        LocalNotification notification;
        std::optional<std::uint32_t> serverId;  // set once shown
    };

    // Reads the file of `directory` (the data directory when empty).
    explicit LocalNotifications(std::unique_ptr<INotificationServer> server, std::filesystem::path directory = {});
    // The session bus when there is one (what no server takes goes to the log), else the log.
    static std::unique_ptr<INotificationServer> DefaultServer();
    // The one the game uses, made on first use over the data directory and the default
    // server; made again when the data directory changes.
    static LocalNotifications& Instance();
    // Replaces the instance (tests: a server of their own); null drops it.
    static void SetInstance(std::unique_ptr<LocalNotifications> instance);
    // The frame loop's check: polls the instance when one was made, else does nothing.
    static void PollCurrent(TimePoint now);

    void RegisterChannel(const NotificationChannel& channel);
    const NotificationChannel* Channel(const std::string& id) const;

    int Schedule(const LocalNotification& notification);
    // A pending one is dropped; a shown one is closed on the server. Unknown ids: nothing.
    void Cancel(int id);
    // Shows every pending one whose time has come, in time order, each once.
    void Poll(TimePoint now);

    // A server answers, unless denial is forced ("notifications": "denied" in the platform
    // configuration, ORB_NOTIFICATIONS=denied, or SetForceDenied).
    bool PermissionGranted();
    void SetForceDenied(bool denied) { _forceDenied = denied; }
    // A desktop shows no permission dialog: the request is counted and logged.
    void RequestPermission();
    int PermissionRequests() const { return _permissionRequests; }
    // The server is the session bus's.
    bool OnSessionBus() const;

    std::vector<Record> Pending() const;
    std::vector<Record> Shown() const;
    INotificationServer& Server() { return *_server; }

private:
    void Load();
    void Store();

    std::unique_ptr<INotificationServer> _server;
    std::filesystem::path _file;
    std::map<std::string, NotificationChannel> _channels;
    std::vector<Record> _pending;
    std::vector<Record> _shown;
    int _nextId = 1;
    bool _forceDenied = false;
    int _permissionRequests = 0;
};

}  // namespace Engine
