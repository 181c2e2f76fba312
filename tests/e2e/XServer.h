#pragma once

#include "Subprocess.h"

#include <chrono>
#include <memory>
#include <string>

// A private Xvfb, 1920x1080 at 24 bits and 96 dpi, without a window manager.
// It picks a free display number itself (-displayfd), so tests running side
// by side never share or fight over a display.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N"
    const std::string &display() const { return m_display; }
    Subprocess &process() { return *m_process; }
    // Ends the server now with the given signal and reaps it.
    Ending stop(int signal);
    std::string log() const { return m_process->standardError(); }

private:
    std::unique_ptr<Subprocess> m_process;
    std::string m_display;
};
