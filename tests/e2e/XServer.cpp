/*
 * Runs an Xvfb process for as long as the object lives. The constructor hands the child the write
 * end of a pipe and blocks until the display number comes back through it, so a constructed object
 * has a server that accepts connections. A server that ends or stays silent during startup makes
 * the constructor throw with the server's log. The destructor goes through stop, which signals
 * first and kills after ten seconds.
 */
#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr auto StartTimeout = 30s;

// Reads the line Xvfb writes to -displayfd once it accepts connections.
std::string readDisplayNumber(int fd, Subprocess &server)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    // One read may bring only part of the line, so the pieces gather in text until the newline
    // arrives.
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            throw std::runtime_error("Xvfb did not report its display in time; its log:\n"
                                     + server.standardError());
        pollfd ready{fd, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        // A timeout goes back to the top of the loop, where the deadline check throws.
        if (n <= 0)
            continue;
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            throw std::runtime_error("Xvfb ended before it reported a display; its log:\n"
                                     + server.standardError());
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

XServer::XServer()
{
    int pipeFds[2];
    // Close-on-exec keeps both ends out of other child processes; a stray copy of the write end
    // would hide the end of the pipe when Xvfb dies.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    constexpr int ChildFd = 3;
    Subprocess::Options options;
    options.argv = {XVFB_EXECUTABLE, "-displayfd", std::to_string(ChildFd),
                    "-screen",       "0",          "1920x1080x24",
                    "-dpi",          "96",         "-nolisten",
                    "tcp",           "-noreset"};
    options.inheritedFds = {{pipeFds[1], ChildFd}};
    try {
        m_process = std::make_unique<Subprocess>(options);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    close(pipeFds[1]); // so that reading sees the end if Xvfb dies
    try {
        m_display = ":" + readDisplayNumber(pipeFds[0], *m_process);
    } catch (...) {
        close(pipeFds[0]);
        throw;
    }
    close(pipeFds[0]);
}

XServer::~XServer()
{
    stop(SIGTERM);
}

// The destructor calls this again after an explicit stop, so it has to work on a server that has
// already ended.
Ending XServer::stop(int signal)
{
    m_process->sendSignal(signal);
    m_process->sendSignal(SIGCONT); // a stopped server acts on it only then
    auto ending = m_process->waitFor(10s);
    if (!ending)
        ending = m_process->kill();
    return *ending;
}
