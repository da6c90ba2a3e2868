#pragma once
// Runs one start of the game in a child process, as every start on a phone is a process of
// its own: only the data directory reaches the next start. The child writes what it found
// wrong, a line each; the parent gets those lines, or how the child died.
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

namespace TestSupport {

struct Findings {
    void Expect(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
    std::string text;
};

inline std::string InOwnProcess(const std::function<void(Findings&)>& start) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed\n";
    pid_t pid = ::fork();
    if (pid < 0) return "fork failed\n";
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(600);  // a hung start ends as a signal instead of stalling the run
        Findings findings;
        try {
            start(findings);
        } catch (const std::exception& e) {
            findings.Expect(false, std::string("threw: ") + e.what());
        }
        size_t done = 0;
        while (done < findings.text.size()) {
            ssize_t n = ::write(fds[1], findings.text.data() + done, findings.text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) text += "the start ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "the start exited abnormally\n";
    return text;
}

}  // namespace TestSupport
