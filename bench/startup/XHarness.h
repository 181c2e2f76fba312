#pragma once

#include "Measurement.h"
#include "Subprocess.h"
#include "XClient.h"
#include "XServer.h"

#include <optional>
#include <string>
#include <vector>

// Runs programs on a private Xvfb with no window manager and times, from the
// X server's side, how soon the window is mapped and painted, how soon a
// click on the draw button shows the axes, and how soon a click on the exit
// button ends the program.
class XHarness : public Harness
{
public:
    // face: the form's colour as 0xRRGGBB, which tells the first paint.
    XHarness(unsigned face, bool verbose);

    std::vector<Metric> metrics() const override;
    std::optional<Sample> run(const std::string &path) override;
    std::string setting() const override;
    std::string software() const override;

    const XServer &server() const { return m_server; }

protected:
    enum Field { Mapped, Painted, Picture, PeakRss, Ended, CpuTime, ServerCpuTime, Fields };

    // How a program is started here.
    struct Launch {
        std::vector<std::string> argv;
        Environment environment;
        // Under Wine: first paint also waits for the image area, and the window
        // mapped must be the one titled "Form1" (Wine maps no other, but checks).
        bool wine = false;
    };
    virtual Launch launch(const std::string &path) const;
    // CPU time of a server the program talks to, so far; NaN where there is none.
    virtual double serverCpuMs() const;

    unsigned m_face;

private:
    // The bench's desktop: the test machine's screen, no window manager, and
    // a connection that sees windows mapped and reads their pixels.
    XServer m_server;
    XClient m_x{m_server.display()};
    bool m_verbose;
};
