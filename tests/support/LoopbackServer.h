/*
 * Gives HTTP client tests a real server to talk to, with a plain success, a 404, an echo of body
 * and header, and a reply that is held back. Routes are registered before the thread starts
 * listening, and the destructor frees the held reply before it stops the server.
 */
#pragma once
// A cpp-httplib server on 127.0.0.1 on a free port, run on its own thread for one test.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer {
public:
    LoopbackServer() {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", req.get_header_value("X-Test"));
            res.set_content(req.body + "|" + req.get_header_value("X-Test"), "text/plain");
        });
        // Answers only when the test lets it go (or after a minute).
        server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            // The wait gives up the mutex while it sleeps, so the destructor can take it to set
            // the flag.
            _release.wait_for(lock, std::chrono::seconds(60), [this] { return _released; });
            res.set_content("late", "text/plain");
        });
        // Binding happens before the thread starts, so the port is known by the time Url needs it.
        port = server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { server.listen_after_bind(); });
        // Waits up to about 10 s for the server to run, so that a test's first request does not
        // come too early.
        for (int i = 0; i < 10000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        {
            // Setting the flag under the mutex keeps a waiting handler from missing the wake-up
            // between its check and its sleep.
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _release.notify_all();
        server.stop();
        // The thread must be joined before its member is destroyed, or the program would
        // terminate.
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;

private:
    std::mutex _mutex;
    std::condition_variable _release;
    bool _released = false;
    std::thread _thread;
};
