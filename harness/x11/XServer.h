#pragma once

#include "Subprocess.h"

#include <QSize>

#include <memory>
#include <string>

// A private Xvfb. It picks a free display number itself (-displayfd), so
// servers running side by side never share or fight over a display. It keeps
// its state (X resources) when its last client leaves (-noreset).
class XServer
{
public:
    struct Options {
        QSize screen{1920, 1080};
        int depth = 24;
        int dpi = 96;
        // Loaded into the root window's RESOURCE_MANAGER, as xrdb does at a
        // login; e.g. "Xft.dpi: 192\n".
        std::string resources{};
        // Only clients with the cookie in authorityFile() may connect.
        bool authorization = false;
        // openbox runs on the server, started and waited for.
        bool windowManager = false;
    };

    explicit XServer(const Options &options);
    XServer()
        : XServer(Options{})
    { }
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N"
    const std::string &display() const { return m_display; }
    // The file holding the server's cookie; empty without authorization.
    const std::string &authorityFile() const { return m_authorityFile; }
    Subprocess &process() { return *m_process; }
    // Ends the server now with the given signal and reaps it.
    Ending stop(int signal);
    // The server's log and the window manager's, for failure messages.
    std::string log() const;

    // The environment of a program shown on this server: this process's,
    // less whatever would take it to another display or change its looks,
    // with DISPLAY and (with authorization) XAUTHORITY set.
    Environment programEnvironment() const;

private:
    void makeAuthorityFile();
    void addCookieFor(const std::string &display);
    void startWindowManager();

    // Private files (the cookie; the runtime directory of programs shown
    // here), removed with everything in it when the server goes, or when
    // starting it fails. Declared first, so it goes last.
    struct Directory {
        std::string path;
        Directory();
        ~Directory();
        Directory(const Directory &) = delete;
        Directory &operator=(const Directory &) = delete;
    } m_directory;
    std::string m_cookie; // hex
    std::string m_authorityFile;
    std::unique_ptr<Subprocess> m_process;
    std::unique_ptr<Subprocess> m_windowManager;
    std::string m_display;
};
