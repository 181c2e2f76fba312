#pragma once

#include "Subprocess.h"

#include <memory>
#include <string>

class XServer;

// A login's D-Bus session bus with the accessibility bus behind it, as a
// desktop with assistive technology on has: dbus-daemon listening where
// XServer::programEnvironment points programs, and at-spi2-core's bus
// launcher on it, both started and waited for.
class AccessibilityBus
{
public:
    explicit AccessibilityBus(const XServer &server);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // The session bus, as DBUS_SESSION_BUS_ADDRESS names it.
    const std::string &address() const { return m_address; }
    // The server's program environment with Qt's accessibility bridge on.
    Environment programEnvironment() const;
    std::string log() const;

private:
    bool launcherReady();

    const XServer &m_server;
    std::unique_ptr<Subprocess> m_daemon;
    std::unique_ptr<Subprocess> m_launcher;
    std::string m_address;
};
