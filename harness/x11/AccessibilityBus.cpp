/*
 * Starts dbus-daemon, waits for its address on ReadyLineFd, then starts the launcher and asks the
 * bus through dbus-send until org.a11y.Bus has an owner. The order matters, since launcherReady()
 * needs m_address. A constructor that throws leaves no child behind, because the Subprocess
 * members kill theirs as they are destroyed.
 */
#include "AccessibilityBus.h"

#include "XServer.h"

#include <unistd.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {
constexpr auto StartTimeout = 30s;
} // namespace

AccessibilityBus::AccessibilityBus(const XServer &server)
    : m_server(server)
{
    const Environment environment = server.programEnvironment();
    Subprocess::Options daemon;
    daemon.argv = {DBUS_DAEMON_EXECUTABLE, "--session", "--nofork", "--nosyslog",
                   "--print-address=" + std::to_string(ReadyLineFd)};
    // The address programs are given; the daemon listens exactly there.
    for (const std::string &entry : environment.entries())
        if (entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0)
            daemon.argv.push_back("--address=" + entry.substr(entry.find('=') + 1));
    daemon.environment = environment;
    // It prints its address once it listens.
    const auto address = startAndReadReadyLine(m_daemon, daemon, StartTimeout);
    // m_daemon is set before the line is read, so log() can quote its errors even when no address
    // came.
    if (!address)
        throw std::runtime_error("dbus-daemon did not start: " + log());
    m_address = *address;

    Subprocess::Options launcher;
    launcher.argv = {AT_SPI_BUS_LAUNCHER_EXECUTABLE, "--launch-immediately"};
    launcher.environment = environment;
    m_launcher = std::make_unique<Subprocess>(launcher);
    // A launcher that dies ends the wait at once instead of after 30 s; the second running() check
    // then turns that into the exception.
    if (!pollUntil([&] { return launcherReady() || !m_launcher->running(); }, StartTimeout, 50ms)
        || !m_launcher->running())
        throw std::runtime_error("the accessibility bus did not start: " + log());
}

AccessibilityBus::~AccessibilityBus()
{
    m_launcher->kill();
    m_daemon->kill();
}

// The launcher owns org.a11y.Bus once it can hand out the accessibility bus.
bool AccessibilityBus::launcherReady()
{
    Subprocess::Options ask;
    ask.argv = {DBUS_SEND_EXECUTABLE,    "--bus=" + m_address,
                "--print-reply",         "--dest=org.freedesktop.DBus",
                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                "string:org.a11y.Bus"};
    ask.environment = m_server.programEnvironment();
    Subprocess query(ask);
    const auto ending = query.waitFor(StartTimeout);
    // Exit code 0 only means the bus answered; whether the name has an owner stands in the printed
    // reply.
    return ending && ending->exited && ending->exitCode == 0
            && query.standardOutput().find("boolean true") != std::string::npos;
}

Environment AccessibilityBus::programEnvironment() const
{
    Environment environment = m_server.programEnvironment();
    environment.set("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return environment;
}

std::string AccessibilityBus::log() const
{
    std::string text = "dbus-daemon: " + m_daemon->standardError();
    // Still null when the constructor reports that the daemon failed.
    if (m_launcher)
        text += "\nat-spi-bus-launcher: " + m_launcher->standardError();
    return text;
}
