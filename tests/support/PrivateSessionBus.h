/*
 * Runs a real dbus-daemon as a child process and joins its bus as a small server that answers
 * three notification calls and keeps what it was sent. A test builds the bus, looks at Running,
 * passes Address to the server, and later reads Notified and Closed. The server's thread fills
 * those two lists while the test thread takes copies, with one mutex between them. A daemon that
 * did not start or a name that could not be had shows as false from Running or Owned.
 */
#pragma once
// A private D-Bus session bus for one test (Debian's dbus-daemon on a socket in a temporary
// folder, stopped by its pid) and a recording notification server owning
// org.freedesktop.Notifications on it, answering on its own thread.
#include <dbus/dbus.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace TestSupport {

class PrivateSessionBus {
public:
    // Returns early with _pid still -1 when the daemon is not installed or no pipe can be made, so
    // a test can ask Running and skip. Otherwise it blocks until the daemon has printed one line
    // or closed its output.
    PrivateSessionBus() : _dir("bus") {
        if (::access("/usr/bin/dbus-daemon", X_OK) != 0) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string address = "--address=unix:path=" + (_dir.Path() / "bus").string();
        // Both processes hold both pipe ends after this. The parent has to close its write end
        // before reading, or the read would never see end of file when the child dies without
        // printing.
        _pid = ::fork();
        // The child puts the pipe in place of its standard output and becomes the daemon. With
        // --nofork the daemon keeps this pid, which is the one the destructor signals. _exit is
        // reached when execl fails, and it skips the exit handlers and stdio buffers inherited
        // from the test program.
        if (_pid == 0) {
            ::close(fds[0]);
            ::dup2(fds[1], 1);
            ::close(fds[1]);
            ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", address.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        // The daemon prints its address once it listens.
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') _address += c;
        ::close(fds[0]);
    }
    // The wait reaps the child and makes sure it has ended before _dir, destroyed after this body,
    // removes the folder with its socket. The test on _pid matters: kill with -1 would signal
    // every process the user may signal.
    ~PrivateSessionBus() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same pid a second time.
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // A positive pid alone proves little: if execl failed, the child left with 127, the pipe
    // closed without a byte and _address stayed empty.
    bool Running() const { return _pid > 0 && !_address.empty(); }
    const std::string& Address() const { return _address; }

private:
    TempDir _dir;
    pid_t _pid = -1;
    std::string _address;
};

// What a desktop's notification server would get.
class RecordingNotificationServer {
public:
    struct Shown {
        std::uint32_t id = 0;
        std::string appIcon, summary, body;
        std::map<std::string, std::string> hints;  // string hints by key; other kinds as "*"
    };

    // Each early return leaves _owned false and _thread not joinable, a state the destructor copes
    // with, including a null _connection.
    explicit RecordingNotificationServer(const std::string& address) {
        dbus_threads_init_default();
        DBusError error;
        dbus_error_init(&error);
        // A private connection is not shared with other libdbus users in the process, which is
        // what allows the destructor to close it.
        _connection = dbus_connection_open_private(address.c_str(), &error);
        if (!_connection || !dbus_bus_register(_connection, &error)) {
            dbus_error_free(&error);
            return;
        }
        // Without queueing, a name that already has an owner gives another reply code at once, so
        // the server never waits in line for it.
        if (dbus_bus_request_name(_connection, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            dbus_error_free(&error);
            return;
        }
        _owned = true;
        // Started last, once the connection is registered and the name is held, since the loop
        // uses _connection straight away.
        _thread = std::thread([this] {
            // The read waits at most 20 ms, so a set _stop is noticed soon even on a silent bus.
            // It returns false once the connection is lost, which ends the thread too.
            while (!_stop && dbus_connection_read_write(_connection, 20)) {
                // One read can bring in several messages, so the queue is emptied before the next
                // wait. A popped message belongs to the caller and needs its unref.
                while (DBusMessage* m = dbus_connection_pop_message(_connection)) {
                    Answer(m);
                    dbus_message_unref(m);
                }
            }
        });
    }
    // The join comes before the close because the thread reads from _connection until it ends.
    // libdbus wants a private connection closed before its last reference is dropped.
    ~RecordingNotificationServer() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_connection) {
            dbus_connection_close(_connection);
            dbus_connection_unref(_connection);
        }
    }

    bool Owned() const { return _owned; }
    std::vector<Shown> Notified() const {
        std::lock_guard lock(_mutex);
        return _shown;
    }
    std::vector<std::uint32_t> Closed() const {
        std::lock_guard lock(_mutex);
        return _closed;
    }

private:
    // Runs on the server thread. Messages that match none of the three calls, such as the bus's
    // own signals, are dropped without a reply.
    void Answer(DBusMessage* m) {
        const char* iface = "org.freedesktop.Notifications";
        if (dbus_message_is_method_call(m, iface, "GetServerInformation")) {
            DBusMessage* reply = dbus_message_new_method_return(m);
            const char *name = "recorder", *vendor = "tests", *version = "1", *protocol = "1.2";
            dbus_message_append_args(reply, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &vendor, DBUS_TYPE_STRING, &version,
                                     DBUS_TYPE_STRING, &protocol, DBUS_TYPE_INVALID);
            Send(reply);
        } else if (dbus_message_is_method_call(m, iface, "Notify")) {
            // Walks the arguments by position, so the order of the steps below is the order of
            // Notify's signature. The text pointers belong to the message and are copied into
            // strings before it is released.
            Shown shown;
            DBusMessageIter args;
            dbus_message_iter_init(m, &args);
            const char* text = nullptr;
            dbus_message_iter_next(&args);  // app name
            dbus_message_iter_next(&args);  // replaces id
            dbus_message_iter_get_basic(&args, &text);
            shown.appIcon = text;
            dbus_message_iter_next(&args);
            dbus_message_iter_get_basic(&args, &text);
            shown.summary = text;
            dbus_message_iter_next(&args);
            dbus_message_iter_get_basic(&args, &text);
            shown.body = text;
            dbus_message_iter_next(&args);  // actions
            dbus_message_iter_next(&args);
            DBusMessageIter dict;
            dbus_message_iter_recurse(&args, &dict);
            // Each entry holds a key and a variant, so it takes two recursions to reach the value.
            while (dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY) {
                DBusMessageIter entry, variant;
                dbus_message_iter_recurse(&dict, &entry);
                const char* key = nullptr;
                dbus_message_iter_get_basic(&entry, &key);
                dbus_message_iter_next(&entry);
                dbus_message_iter_recurse(&entry, &variant);
                if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_STRING) {
                    const char* value = nullptr;
                    dbus_message_iter_get_basic(&variant, &value);
                    shown.hints[key] = value;
                } else {
                    shown.hints[key] = "*";
                }
                dbus_message_iter_next(&dict);
            }
            {
                // Recorded before the reply goes out: a client that has its id back can already be
                // found in Notified.
                std::lock_guard lock(_mutex);
                // The first notification gets 101 and the second 102. The replaced id was skipped
                // above, so a replacement gets a new id and a new record as well.
                shown.id = ++_next + 100;
                _shown.push_back(shown);
            }
            DBusMessage* reply = dbus_message_new_method_return(m);
            dbus_uint32_t id = shown.id;
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            Send(reply);
        } else if (dbus_message_is_method_call(m, iface, "CloseNotification")) {
            // Stays 0 if the argument cannot be read. The id is stored without comparing it to
            // those handed out.
            dbus_uint32_t id = 0;
            dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            {
                std::lock_guard lock(_mutex);
                _closed.push_back(id);
            }
            Send(dbus_message_new_method_return(m));
        }
    }
    // Takes over the caller's reference: sending holds its own, and the unref here drops the one
    // from creation. The flush blocks until the reply is written.
    void Send(DBusMessage* reply) {
        dbus_connection_send(_connection, reply, nullptr);
        dbus_connection_flush(_connection);
        dbus_message_unref(reply);
    }

    DBusConnection* _connection = nullptr;
    bool _owned = false;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    // Guards _shown and _closed, and is mutable so that the const getters can lock it.
    mutable std::mutex _mutex;
    std::vector<Shown> _shown;
    std::vector<std::uint32_t> _closed;
    std::uint32_t _next = 0;
};

}  // namespace TestSupport
