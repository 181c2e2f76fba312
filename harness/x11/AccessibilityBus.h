#pragma once

#include "Subprocess.h"

#include <memory>
#include <string>

class XServer;

// A login's own D-Bus bus with the accessibility bus behind it, as a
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

    // The server's program environment with Qt's accessibility bridge on.
    Environment programEnvironment() const;
    std::string log() const;

private:
    bool launcherReady();

    const XServer &m_server;
    std::string m_address; // where the daemon listens
    std::unique_ptr<Subprocess> m_daemon;
    std::unique_ptr<Subprocess> m_launcher;
};
