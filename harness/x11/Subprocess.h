#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How a child process ended.
struct Ending {
    bool exited = false; // by exit() or returning from main
    int exitCode = -1; // when exited
    int signal = 0; // the signal that killed it, when not exited
    bool coreDumped = false;
    std::chrono::microseconds cpuTime{0}; // user and system, the child's own

    std::string describe() const;
};

// The text of /proc/<pid>/<name>, empty once the process is gone. A process
// can end between the open and the read; the read then fails with ESRCH,
// which std::ifstream would raise as an exception.
std::string readProcessFile(pid_t pid, const std::string &name);

// What follows "pid (comm) " in /proc/<pid>/stat, from the state letter on;
// comm may hold spaces and parentheses, so the last ')' ends it. Empty once
// the process is gone.
std::string statAfterName(pid_t pid);

// The state letter in /proc/<pid>/stat ('R', 'S', 'T', 'Z' ...), 0 once the
// process is gone.
char processState(pid_t pid);

// The parent in /proc/<pid>/stat, 0 once the process is gone.
pid_t parentOfProcess(pid_t pid);

// The environment of this process, to be edited for a child.
class Environment
{
public:
    static Environment inherited();

    void set(const std::string &name, const std::string &value);
    void unset(const std::string &name);
    std::vector<std::string> entries() const;

private:
    std::map<std::string, std::string> m_values;
};

// A child process started with fork and exec. Its stdout and stderr go to
// anonymous files that can be read at any time; extra descriptors can be
// handed down at fixed numbers. The child is killed with SIGKILL if this
// process dies, and by the destructor if it is still running, together with
// every process it started, so a failed test leaves no orphans behind.
//
// This process becomes a child subreaper (PR_SET_CHILD_SUBREAPER) with its
// first Subprocess: whatever a child leaves running is re-parented to it
// rather than to init. When the last Subprocess goes, every process still
// below this one is killed and reaped.
class Subprocess
{
public:
    struct Options {
        std::vector<std::string> argv;
        Environment environment = Environment::inherited();
        // Descriptors of this process passed to the child as the given numbers.
        std::vector<std::pair<int, int>> inheritedFds; // {ours, theirs}
    };

    explicit Subprocess(const Options &options);
    ~Subprocess();
    Subprocess(const Subprocess &) = delete;
    Subprocess &operator=(const Subprocess &) = delete;

    pid_t pid() const { return m_pid; }

    // Reaps the child if it has ended; nullopt while it runs.
    std::optional<Ending> poll();
    // Waits for the child to end; nullopt when it is still running at the timeout.
    std::optional<Ending> waitFor(std::chrono::milliseconds timeout);
    void sendSignal(int signal);
    // SIGKILL and reap, if it still runs, and SIGKILL the processes below
    // it; returns how it ended.
    Ending kill();

    bool running() { return !poll(); }
    // Stopped by SIGSTOP or the like, as /proc tells.
    bool stopped() const;
    std::string standardOutput() const;
    std::string standardError() const;

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_stderr = -1;
    std::optional<Ending> m_ending;
};

// Calls condition until it is true or the timeout has passed; returns its last
// value. The timeout is only a safety limit.
template<class Condition>
bool pollUntil(Condition condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(10));

void sleepFor(std::chrono::milliseconds duration);

// The descriptor on which a child reports with one line that it is ready
// (Xvfb's -displayfd, dbus-daemon's --print-address).
inline constexpr int ReadyLineFd = 3;

// Starts the child with a pipe as its ReadyLineFd and returns the line it
// writes there, without its newline; nullopt if the pipe closes or the
// timeout passes first.
std::optional<std::string> startAndReadReadyLine(std::unique_ptr<Subprocess> &child,
                                                 Subprocess::Options options,
                                                 std::chrono::milliseconds timeout);

template<class Condition>
bool pollUntil(Condition condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        sleepFor(interval);
    }
}
