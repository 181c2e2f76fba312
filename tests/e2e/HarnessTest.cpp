// The harness itself leaves nothing behind: what a child starts ends with it,
// whether the child is killed or has ended by itself and left it running, and
// a server that fails to start takes its files with it.
#include "Subprocess.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A shell that starts a sleep in the background, prints its pid and then
// runs shellThen ("wait" to stay, "exit" to leave it behind).
std::unique_ptr<Subprocess> shellWithSleep(const std::string &shellThen, pid_t *sleepPid)
{
    Subprocess::Options options;
    options.argv = {"/bin/sh", "-c", "sleep 600 & echo $!; " + shellThen};
    auto shell = std::make_unique<Subprocess>(options);
    std::string printed;
    pollUntil([&] { return (printed = shell->standardOutput()).find('\n') != std::string::npos; },
              10s);
    *sleepPid = static_cast<pid_t>(std::stoi(printed));
    return shell;
}

// Running or stopped; neither gone nor a zombie.
bool alive(pid_t pid)
{
    const char state = processState(pid);
    return state != '\0' && state != 'Z' && state != 'X';
}

TEST(Subprocess, KillEndsWhatTheChildStarted)
{
    pid_t sleepPid = 0;
    auto shell = shellWithSleep("wait", &sleepPid);
    ASSERT_TRUE(alive(sleepPid));
    shell->kill();
    EXPECT_FALSE(alive(sleepPid)) << "sleep " << sleepPid << " outlived the shell that started it";
    // Not left as a zombie of ours either.
    EXPECT_TRUE(::kill(sleepPid, 0) != 0 && errno == ESRCH);
}

TEST(Subprocess, WhatAnEndedChildLeftRunningComesToUsAndEndsWithTheLastSubprocess)
{
    pid_t sleepPid = 0;
    auto shell = shellWithSleep("exit 0", &sleepPid);
    ASSERT_TRUE(shell->waitFor(10s));
    ASSERT_TRUE(alive(sleepPid));
    EXPECT_EQ(parentOfProcess(sleepPid), getpid()) << "an orphan goes to init, not to this process";
    shell.reset();
    EXPECT_FALSE(alive(sleepPid)) << "sleep " << sleepPid << " outlived the last Subprocess";
    EXPECT_TRUE(::kill(sleepPid, 0) != 0 && errno == ESRCH);
}

TEST(XServer, ThatFailsToStartLeavesNoFilesBehind)
{
    std::string directory
            = (std::filesystem::temp_directory_path() / "axes-harness-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(directory.data()));
    const char *tmpdir = std::getenv("TMPDIR");
    const std::string callersTmpdir = tmpdir ? tmpdir : "";
    setenv("TMPDIR", directory.c_str(), 1);
    XServer::Options options;
    options.depth = 7; // no such visual: Xvfb gives up
    options.authorization = true; // a cookie file to clean up too
    EXPECT_THROW(XServer server(options), std::runtime_error);
    if (tmpdir)
        setenv("TMPDIR", callersTmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(directory))
        left.push_back(entry.path().string());
    std::filesystem::remove_all(directory);
    EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
}

} // namespace
