#include "Subprocess.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>

extern char **environ;

std::string Ending::describe() const
{
    if (exited)
        return "exited with code " + std::to_string(exitCode);
    return std::string("killed by signal ") + std::to_string(signal) + " (" + strsignal(signal)
            + ")" + (coreDumped ? ", core dumped" : "");
}

Environment Environment::inherited()
{
    Environment result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            result.m_values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return result;
}

void Environment::set(const std::string &name, const std::string &value)
{
    m_values[name] = value;
}

void Environment::unset(const std::string &name)
{
    m_values.erase(name);
}

std::vector<std::string> Environment::entries() const
{
    std::vector<std::string> result;
    for (const auto &[name, value] : m_values)
        result.push_back(name + "=" + value);
    return result;
}

namespace {

int makeOutputFile(const char *name)
{
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(std::string("memfd_create: ") + std::strerror(errno));
    return fd;
}

std::string readAll(int fd)
{
    std::string result;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return result;
}

Ending endingFrom(int status, const rusage &usage)
{
    const auto time = [](timeval t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    Ending ending;
    ending.cpuTime = time(usage.ru_utime) + time(usage.ru_stime);
    if (WIFEXITED(status)) {
        ending.exited = true;
        ending.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ending.signal = WTERMSIG(status);
        ending.coreDumped = WCOREDUMP(status);
    }
    return ending;
}

// This process is a child subreaper from its first child on: what a child
// leaves running when it ends (at-spi-bus-launcher's accessibility bus, say)
// is re-parented to this process, not to init, so it can be ended here too.
void becomeSubreaper()
{
    static const bool done = [] {
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
            throw std::runtime_error(std::string("PR_SET_CHILD_SUBREAPER: ")
                                     + std::strerror(errno));
        return true;
    }();
    (void)done;
}

// The Subprocess objects of this process.
int living = 0;

// Every process's parent, as /proc has them now.
std::multimap<pid_t, pid_t> childrenByParent()
{
    std::multimap<pid_t, pid_t> result;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto pid = static_cast<pid_t>(std::stoi(name));
        if (const pid_t parent = parentOfProcess(pid))
            result.emplace(parent, pid);
    }
    return result;
}

// The processes below root now: its children, theirs, and so on.
std::vector<pid_t> descendantsOf(pid_t root)
{
    const auto children = childrenByParent();
    std::vector<pid_t> result;
    std::vector<pid_t> parents{root};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto child = first; child != last; ++child) {
            result.push_back(child->second);
            parents.push_back(child->second);
        }
    }
    return result;
}

// SIGKILL for every process below this one, and each reaped once it has come
// to be our child, until none is left. Those a killed process started come
// to us (the subreaper) only as it dies, so this goes round until /proc
// shows nothing below us.
void endEverythingBelowUs()
{
    for (int round = 0; round < 1000; ++round) {
        const std::vector<pid_t> below = descendantsOf(getpid());
        if (below.empty())
            return;
        for (const pid_t pid : below)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : below)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }
}

// Only async-signal-safe calls from here on: the child of a fork.
[[noreturn]] void execChild(const std::vector<char *> &argv, const std::vector<char *> &envp,
                            int devNull, int out, int err,
                            const std::vector<std::pair<int, int>> &fds, pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127); // the parent died before the line above took effect
    // Move every source out of the way of the target numbers first.
    int moved[64];
    const std::size_t count = fds.size() < 64 ? fds.size() : 64;
    for (std::size_t i = 0; i < count; ++i)
        moved[i] = fcntl(fds[i].first, F_DUPFD_CLOEXEC, 100);
    dup2(devNull, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Nothing else of ours (X connections, other children's pipes) leaks in.
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    for (std::size_t i = 0; i < count; ++i)
        dup2(moved[i], fds[i].second);
    // As a desktop starts a program: the signals to stop it at their default
    // actions (a shell's background job would ignore SIGINT), none blocked.
    for (const int stop : {SIGTERM, SIGINT, SIGHUP})
        signal(stop, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv.data(), envp.data());
    const char message[] = "exec failed\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(127);
}

} // namespace

std::string readProcessFile(pid_t pid, const std::string &name)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            text.clear(); // ended while we read: as good as gone
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

std::string statAfterName(pid_t pid)
{
    const std::string text = readProcessFile(pid, "stat");
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? std::string()
                                                                  : text.substr(close + 2);
}

char processState(pid_t pid)
{
    const std::string fields = statAfterName(pid);
    return fields.empty() ? '\0' : fields.front();
}

pid_t parentOfProcess(pid_t pid)
{
    // "S ppid ..."
    const std::string fields = statAfterName(pid);
    return fields.size() < 3 ? 0 : static_cast<pid_t>(std::stoi(fields.substr(2)));
}

Subprocess::Subprocess(const Options &options)
{
    if (options.argv.empty())
        throw std::invalid_argument("no program to run");
    std::vector<std::string> argvText = options.argv;
    std::vector<std::string> envText = options.environment.entries();
    std::vector<char *> argv;
    for (auto &arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (auto &entry : envText)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    becomeSubreaper();
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_stdout = makeOutputFile("stdout");
    m_stderr = makeOutputFile("stderr");
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0) {
        const int error = errno;
        close(devNull);
        throw std::runtime_error(std::string("fork: ") + std::strerror(error));
    }
    if (m_pid == 0)
        execChild(argv, envp, devNull, m_stdout, m_stderr, options.inheritedFds, parent);
    close(devNull);
    ++living;
}

Subprocess::~Subprocess()
{
    kill();
    close(m_stdout);
    close(m_stderr);
    if (--living == 0)
        endEverythingBelowUs();
}

std::optional<Ending> Subprocess::poll()
{
    if (m_ending)
        return m_ending;
    int status = 0;
    rusage usage{};
    pid_t got;
    do
        got = wait4(m_pid, &status, WNOHANG, &usage);
    while (got < 0 && errno == EINTR);
    if (got == m_pid)
        m_ending = endingFrom(status, usage);
    return m_ending;
}

std::optional<Ending> Subprocess::waitFor(std::chrono::milliseconds timeout)
{
    pollUntil([this] { return poll().has_value(); }, timeout);
    return m_ending;
}

void Subprocess::sendSignal(int signal)
{
    if (!poll())
        ::kill(m_pid, signal);
}

Ending Subprocess::kill()
{
    if (!poll()) {
        // Those below it first, found while it still holds them together; once
        // it is gone they are ours to reap.
        const std::vector<pid_t> below = descendantsOf(m_pid);
        ::kill(m_pid, SIGKILL);
        for (const pid_t pid : below)
            ::kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        while (wait4(m_pid, &status, 0, &usage) < 0 && errno == EINTR) { }
        m_ending = endingFrom(status, usage);
        for (const pid_t pid : below)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }
    return *m_ending;
}

bool Subprocess::stopped() const
{
    return processState(m_pid) == 'T';
}

std::string Subprocess::standardOutput() const
{
    return readAll(m_stdout);
}

std::string Subprocess::standardError() const
{
    return readAll(m_stderr);
}

void sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

namespace {

std::optional<std::string> readLine(int fd, std::chrono::milliseconds timeout)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0))
            return std::nullopt;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[64];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

std::optional<std::string> startAndReadReadyLine(std::unique_ptr<Subprocess> &child,
                                                 Subprocess::Options options,
                                                 std::chrono::milliseconds timeout)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    options.inheritedFds.emplace_back(pipeFds[1], ReadyLineFd);
    try {
        child = std::make_unique<Subprocess>(options);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    close(pipeFds[1]); // so that reading sees the end if the child dies
    auto line = readLine(pipeFds[0], timeout);
    close(pipeFds[0]);
    return line;
}
