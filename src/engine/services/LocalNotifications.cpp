/*
 * Keeps two lists of notifications, pending and shown, and moves records from the first to the
 * second as their time comes. Schedule adds to the pending list, Poll takes due records off it and
 * passes them to the server, and Cancel looks in both. Changes to the lists are written to the
 * file, which the constructor reads back. The D-Bus server builds its messages by hand with
 * libdbus and sends them through Call, which waits for the reply.
 */
#include "engine/services/LocalNotifications.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataDirectory.h"
#include "engine/services/DeploymentConfig.h"

namespace Engine {

namespace {

constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* Path = "/org/freedesktop/Notifications";
// Calls block their caller, so this bounds the wait for one reply to a second.
constexpr int CallTimeoutMs = 1000;
// The newest shown ones are kept, so a cancel after a restart can still close them.
constexpr size_t MaxShown = 64;

DBusConnection* Conn(void* c) { return static_cast<DBusConnection*>(c); }

// The reply of a blocking call, or null (the error logged once as a warning).
DBusMessage* Call(DBusConnection* connection, DBusMessage* message) {
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, message, CallTimeoutMs, &error);
    dbus_message_unref(message);
    if (dbus_error_is_set(&error)) {
        Log::Warning("Notifications: {} ({})", error.message ? error.message : "no answer", error.name ? error.name : "");
        dbus_error_free(&error);
    }
    return reply;
}

// Adds one entry to the hints dictionary, whose values are variants. Containers are opened from
// the outside in and must be closed in reverse order, the variant before its entry. libdbus wants
// the address of the char pointer, not the pointer itself, hence the local variable.
void AppendStringHint(DBusMessageIter& dict, const char* key, const std::string& value) {
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, DBUS_TYPE_STRING_AS_STRING, &variant);
    const char* text = value.c_str();
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &text);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&dict, &entry);
}

// Same nesting as the string hint, but the variant is typed as a byte, the type the urgency hint
// has to have.
void AppendByteHint(DBusMessageIter& dict, const char* key, unsigned char value) {
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, DBUS_TYPE_BYTE_AS_STRING, &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&dict, &entry);
}

Json ToJson(const LocalNotifications::Record& r) {
    Json j{{"id", r.id},
           {"channel", r.notification.channel},
           {"title", r.notification.title},
           {"text", r.notification.text},
           {"smallIcon", r.notification.smallIcon},
           {"largeIcon", r.notification.largeIcon},
           {"fireTime", ToIso8601(r.notification.fireTime)},
           {"autoCancel", r.notification.autoCancel}};
    // Written only when present, so a pending record reads back without a server id.
    if (r.serverId) j["serverId"] = *r.serverId;
    return j;
}

// A record needs an integer id and a readable fire time, or it is dropped. Other fields fall back
// one by one: missing or mistyped texts become empty, and autoCancel becomes true unless the file
// holds an actual false.
std::optional<LocalNotifications::Record> FromJson(const Json& j) {
    if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) return std::nullopt;
    LocalNotifications::Record r;
    r.id = j["id"].get<int>();
    auto str = [&](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string(); };
    r.notification.channel = str("channel");
    r.notification.title = str("title");
    r.notification.text = str("text");
    r.notification.smallIcon = str("smallIcon");
    r.notification.largeIcon = str("largeIcon");
    auto at = ParseIso8601(str("fireTime"));
    if (!at) return std::nullopt;
    r.notification.fireTime = *at;
    r.notification.autoCancel = !j.contains("autoCancel") || !j["autoCancel"].is_boolean() || j["autoCancel"].get<bool>();
    if (j.contains("serverId") && j["serverId"].is_number_unsigned()) r.serverId = j["serverId"].get<std::uint32_t>();
    return r;
}

std::unique_ptr<LocalNotifications>& Current() {
    static std::unique_ptr<LocalNotifications> instance;
    return instance;
}
// The data directory generation the instance was made or set under; Instance compares it to notice
// a change.
unsigned& CurrentGeneration() {
    static unsigned generation = 0;
    return generation;
}

}  // namespace

// Ids count up from 1 and are the server's own, apart from the ids Schedule gives. Returning one
// makes Poll keep the record as shown, though Close has nothing to do for it.
std::optional<std::uint32_t> LogNotificationServer::Show(const LocalNotification& n, const NotificationChannel*) {
    Log::Message("Notification: " + n.title + " - " + n.text);
    return ++_next;
}

std::unique_ptr<DBusNotificationServer> DBusNotificationServer::Session() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return nullptr;
    return Connect(address);
}

std::unique_ptr<DBusNotificationServer> DBusNotificationServer::Connect(const std::string& address) {
    // Only a bus that is already there: an auto-launch address would start a daemon.
    if (address.empty() || address.rfind("autolaunch:", 0) == 0) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other libdbus users in the process, so this class
    // may close it, and has to before the last unref.
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    if (!connection) {
        Log::Warning("Notifications: no session bus at hand ({})", error.message ? error.message : "");
        dbus_error_free(&error);
        return nullptr;
    }
    // With this flag on, libdbus would end the process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // The bus takes no other message from a connection until it has registered and received its
    // name.
    if (!dbus_bus_register(connection, &error)) {
        Log::Warning("Notifications: the session bus did not take us ({})", error.message ? error.message : "");
        dbus_error_free(&error);
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        return nullptr;
    }
    return std::unique_ptr<DBusNotificationServer>(new DBusNotificationServer(connection));
}

DBusNotificationServer::~DBusNotificationServer() {
    dbus_connection_close(Conn(_connection));
    dbus_connection_unref(Conn(_connection));
}

// Asks a harmless question just to see whether anything replies. The answer is not cached, so each
// call costs a round trip and can change while the game runs.
bool DBusNotificationServer::Available() {
    DBusMessage* message = dbus_message_new_method_call(Service, Path, Service, "GetServerInformation");
    if (!message) return false;
    DBusMessage* reply = Call(Conn(_connection), message);
    if (!reply) return false;
    dbus_message_unref(reply);
    return true;
}

// Appends the arguments in the order of the Notify signature: application, replaced id, icon,
// summary, body, actions, hints, expiry. The order and types must stay as they are, because D-Bus
// matches arguments by position. Returns the id the server assigned, which Close needs later.
std::optional<std::uint32_t> DBusNotificationServer::Show(const LocalNotification& n, const NotificationChannel* channel) {
    DBusMessage* message = dbus_message_new_method_call(Service, Path, Service, "Notify");
    if (!message) return std::nullopt;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(message, &args);
    const char* app = "orbconquest";
    // Zero asks for a new notification instead of replacing an earlier one.
    const dbus_uint32_t replaces = 0;
    const char* icon = n.smallIcon.c_str();
    const char* summary = n.title.c_str();
    const char* body = n.text.c_str();
    // Minus one leaves the display time to the server.
    const dbus_int32_t expire = -1;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &actions);
    // Actions are a flat array of key and label pairs, so both strings must be added together.
    // Without autoCancel the array stays empty but is still sent.
    if (n.autoCancel) {
        // The default action: a click on it dismisses it.
        const char* key = "default";
        const char* label = "";
        dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &key);
        dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &label);
    }
    dbus_message_iter_close_container(&args, &actions);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    const int importance = channel ? channel->importance : 3;
    // Maps channel importance to the three urgency levels: 2 or less gives 0 (low), 3 gives 1
    // (normal), 4 or more gives 2 (critical). An unregistered channel counts as 3, so it is
    // normal.
    AppendByteHint(hints, "urgency", static_cast<unsigned char>(importance <= 2 ? 0 : importance == 3 ? 1 : 2));
    if (!n.largeIcon.empty()) AppendStringHint(hints, "image-path", n.largeIcon);
    if (channel) AppendStringHint(hints, "x-channel", channel->id);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    DBusMessage* reply = Call(Conn(_connection), message);
    if (!reply) {
        // A bus without a notification server: the line the log server would write.
        Log::Message("Notification: " + n.title + " - " + n.text);
        // With no id, Poll does not list the notification as shown, so a later Cancel finds
        // nothing to close.
        return std::nullopt;
    }
    dbus_uint32_t id = 0;
    DBusError error;
    dbus_error_init(&error);
    const bool read = dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_message_unref(reply);
    if (!read) {
        dbus_error_free(&error);
        return std::nullopt;
    }
    return id;
}

void DBusNotificationServer::Close(std::uint32_t serverId) {
    DBusMessage* message = dbus_message_new_method_call(Service, Path, Service, "CloseNotification");
    if (!message) return;
    const dbus_uint32_t id = serverId;
    dbus_message_append_args(message, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    if (DBusMessage* reply = Call(Conn(_connection), message)) dbus_message_unref(reply);
}

// A null server is replaced by the log server, so _server can be used without a check. The
// directory must be settled first, since both the denial setting and the list file are read from
// it.
LocalNotifications::LocalNotifications(std::unique_ptr<INotificationServer> server, std::filesystem::path directory)
    : _server(server ? std::move(server) : std::make_unique<LogNotificationServer>()) {
    if (directory.empty()) directory = DataDirectory::Get();
    _file = directory / FileName;
    _forceDenied = DeploymentConfig::Load(directory).notifications == "denied";
    Load();
}

std::unique_ptr<INotificationServer> LocalNotifications::DefaultServer() {
    if (auto bus = DBusNotificationServer::Session()) return bus;
    return std::make_unique<LogNotificationServer>();
}

// A changed data directory generation destroys the old instance, so a reference from here must not
// be kept across such a change. Channels are not in the file and have to be registered again on
// the new instance.
LocalNotifications& LocalNotifications::Instance() {
    auto& current = Current();
    if (!current || CurrentGeneration() != DataDirectory::Generation()) {
        current = std::make_unique<LocalNotifications>(DefaultServer());
        CurrentGeneration() = DataDirectory::Generation();
    }
    return *current;
}

void LocalNotifications::SetInstance(std::unique_ptr<LocalNotifications> instance) {
    Current() = std::move(instance);
    // Marks the instance as current; otherwise the next Instance call could take it for an
    // outdated one and replace it.
    CurrentGeneration() = DataDirectory::Generation();
}

void LocalNotifications::PollCurrent(TimePoint now) {
    if (auto& current = Current()) current->Poll(now);
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) { _channels[channel.id] = channel; }

const NotificationChannel* LocalNotifications::Channel(const std::string& id) const {
    auto it = _channels.find(id);
    return it == _channels.end() ? nullptr : &it->second;
}

// The id counter is stored with the list, so ids go on counting after a restart. A fire time
// already past is accepted and comes due at the next Poll.
int LocalNotifications::Schedule(const LocalNotification& notification) {
    Record record;
    record.id = _nextId++;
    record.notification = notification;
    _pending.push_back(record);
    Store();
    return record.id;
}

// The pending list is searched first; a hit there needs no word to the server, which has not seen
// it yet.
void LocalNotifications::Cancel(int id) {
    const auto pending = std::find_if(_pending.begin(), _pending.end(), [id](const Record& r) { return r.id == id; });
    if (pending != _pending.end()) {
        _pending.erase(pending);
        Store();
        return;
    }
    const auto shown = std::find_if(_shown.begin(), _shown.end(), [id](const Record& r) { return r.id == id; });
    if (shown == _shown.end()) return;
    if (shown->serverId) _server->Close(*shown->serverId);
    _shown.erase(shown);
    Store();
}

void LocalNotifications::Poll(TimePoint now) {
    std::vector<Record> due;
    for (const auto& r : _pending)
        if (r.notification.fireTime <= now) due.push_back(r);
    // Leaves before any file write, so frames with nothing due cost only the scan.
    if (due.empty()) return;
    // Stable, so notifications with the same fire time are shown in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const Record& a, const Record& b) { return a.notification.fireTime < b.notification.fireTime; });
    // Must use the same test and the same now as the scan above, or a record could be lost or
    // shown twice.
    std::erase_if(_pending, [now](const Record& r) { return r.notification.fireTime <= now; });
    // Taken off the list first: a crash while showing loses one rather than repeating it.
    Store();
    const bool allowed = !_forceDenied;
    for (auto& r : due) {
        if (!allowed) continue;  // the platform drops what it may not show
        r.serverId = _server->Show(r.notification, Channel(r.notification.channel));
        if (r.serverId) _shown.push_back(r);
    }
    // New records go to the end, so the oldest are cut from the front: with 66 listed, the first 2
    // go. Those stay on the desktop, but Cancel no longer knows them.
    if (_shown.size() > MaxShown) _shown.erase(_shown.begin(), _shown.begin() + static_cast<long>(_shown.size() - MaxShown));
    // The second write keeps the server ids just received, which a Cancel after a restart needs.
    Store();
}

// Forced denial is tested first, which spares the blocking call to the server.
bool LocalNotifications::PermissionGranted() { return !_forceDenied && _server->Available(); }

void LocalNotifications::RequestPermission() {
    ++_permissionRequests;
    Log::Message(PermissionGranted() ? "Notifications: allowed" : "Notifications: not allowed here; a desktop asks nothing");
}

bool LocalNotifications::OnSessionBus() const { return dynamic_cast<DBusNotificationServer*>(_server.get()) != nullptr; }

std::vector<LocalNotifications::Record> LocalNotifications::Pending() const { return _pending; }
std::vector<LocalNotifications::Record> LocalNotifications::Shown() const { return _shown; }

void LocalNotifications::Load() {
    auto parse = [this](std::string_view bytes) -> std::string {
        // Parsing without exceptions: broken text gives a discarded value, tested on the next
        // line.
        Json j = Json::parse(bytes, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return "not a JSON object";
        // Cleared only once the content is known to be an object, so refused content leaves the
        // lists untouched.
        _pending.clear();
        _shown.clear();
        _nextId = j.contains("nextId") && j["nextId"].is_number_integer() ? std::max(1, j["nextId"].get<int>()) : 1;
        for (const char* list : {"pending", "shown"}) {
            if (!j.contains(list) || !j[list].is_array()) continue;
            for (const auto& item : j[list])
                if (auto r = FromJson(item)) {
                    (std::string_view(list) == "pending" ? _pending : _shown).push_back(*r);
                    // Keeps new ids above the ids read, even when the stored counter is missing or
                    // too low: a counter of 3 with a record of id 7 gives 8.
                    _nextId = std::max(_nextId, r->id + 1);
                }
        }
        return {};
    };
    AtomicFile::Load(_file, "notifications", parse);
}

// Writes the whole state anew each time. A failure is logged and not passed on, so the lists in
// memory stay valid and the next change tries again.
void LocalNotifications::Store() {
    Json j{{"nextId", _nextId}, {"pending", Json::array()}, {"shown", Json::array()}};
    for (const auto& r : _pending) j["pending"].push_back(ToJson(r));
    for (const auto& r : _shown) j["shown"].push_back(ToJson(r));
    try {
        std::error_code ec;
        // The error code overload keeps a failure here from throwing; the write that follows then
        // shows whether the directory is usable.
        std::filesystem::create_directories(_file.parent_path(), ec);
        AtomicFile::Write(_file, j.dump(1));
    } catch (const std::exception& e) {
        Log::Error("Notifications: could not keep the list ({})", e.what());
    }
}

}  // namespace Engine
