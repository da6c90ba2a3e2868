/*
 * Runs the payment server binary as a child process, so that tests can talk to it over HTTP. Start
 * passes file paths as arguments and the key and function names through the environment, then
 * polls for the port file, from which the port comes; the public key is read right after it. Port,
 * Origin and publicKey mean something only after Start returned true. Stop may be followed by
 * another Start in the same folder, which keeps the files there, and the destructor stops the
 * child before it removes the folder.
 */
#pragma once
// Starts the development payment server binary on a free loopback port for one test and stops
// it by its pid. The purchases file, keys and port file live in a folder of the test's own.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class PaymentServerProcess {
public:
    static constexpr const char* ApiKey = "DevKey0123456789abcdefghijklmnopqrstuvwx";
    static constexpr const char* FunctionNew = "paydesknew0000000001";
    static constexpr const char* FunctionGet = "paydeskget0000000001";
    static constexpr const char* FunctionConsume = "paydeskconsume000001";

    explicit PaymentServerProcess(std::filesystem::path folder, bool testControl = true)
        : dir(std::move(folder)), _testControl(testControl) {}
    ~PaymentServerProcess() {
        Stop();
        // The overloads taking an error code keep the destructor from throwing when something
        // cannot be removed.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::remove(dir.parent_path(), ec);  // only once it is empty
    }

    // True once the server wrote its port file.
    bool Start() {
        std::filesystem::create_directories(dir);
        // A port file left by an earlier Start would look like readiness and give the old port.
        std::filesystem::remove(dir / "port");
        std::vector<std::string> args = {ORB_PAYDESK_SERVER,   "--purchases", (dir / "purchases.json").string(),
                                         "--catalogue",        ORB_STORE_CATALOGUE, "--port-file",
                                         (dir / "port").string(), "--public-key-file", (dir / "server.pub").string(),
                                         "--signing-key",      (dir / "server.key").string()};
        if (_testControl) args.push_back("--test-control");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string("ORB_FUNCTIONS_API_KEY=") + ApiKey);
        env.push_back(std::string("ORB_FUNCTION_NEW=") + FunctionNew);
        env.push_back(std::string("ORB_FUNCTION_GET=") + FunctionGet);
        env.push_back(std::string("ORB_FUNCTION_CONSUME=") + FunctionConsume);
        // These arrays only point into the strings of args and env, so both lists must be complete
        // before and stay unchanged until the spawn. Each array ends with a null pointer, as the
        // call requires.
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
            pid = 0;
            return false;
        }
        // Readiness only: a generous bound for a loaded machine.
        for (int i = 0; i < 3000; ++i) {
            std::ifstream in(dir / "port");
            if (in >> port && port > 0) {
                std::ifstream key(dir / "server.pub");
                std::getline(key, publicKey);
                return true;
            }
            int status = 0;
            // With WNOHANG the result is 0 while the child runs. Its own pid means that it has
            // exited and is now reaped, so pid is cleared and Stop will not signal a number the
            // system may reuse.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The pid stays set after a timeout, so Stop or the destructor still ends the child.
        return false;
    }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        // Waiting for the exit means the old process no longer touches the folder when it is
        // removed or used by the next Start.
        waitpid(pid, &status, 0);
        pid = 0;
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::filesystem::path dir;
    pid_t pid = 0;
    int port = 0;
    std::string publicKey;  // Base64

private:
    bool _testControl;
};
