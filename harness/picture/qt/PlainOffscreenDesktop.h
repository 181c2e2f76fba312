#pragma once

#include <string>

// For a process that checks what a program shows on a private X server: Qt's
// offscreen platform without the caller's theme, style or scaling, so that
// its canvas measures and colours the labels as the program's does on the
// plain desktop the X harness gives it (XServer::programEnvironment); and a
// runtime directory of its own where the caller has none, which Qt would warn
// of. Made before the QApplication, ended after it.
class PlainOffscreenDesktop
{
public:
    PlainOffscreenDesktop();
    ~PlainOffscreenDesktop();
    PlainOffscreenDesktop(const PlainOffscreenDesktop &) = delete;
    PlainOffscreenDesktop &operator=(const PlainOffscreenDesktop &) = delete;

private:
    std::string m_runtimeDir; // made here, removed with this
};
