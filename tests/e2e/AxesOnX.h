#pragma once

#include "AccessibilityBus.h"
#include "Pictures.h"
#include "QtFacts.h"
#include "Subprocess.h"
#include "XClient.h"
#include "XServer.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where the program puts its window and controls; control places are relative
// to the window's client area.
namespace Layout {
inline constexpr QPoint ClientPosition = toQPoint(WindowFacts::Place);
inline constexpr QSize ClientSize = toQSize(WindowFacts::ClientSize);
inline constexpr QRect ClientArea{QPoint(0, 0), ClientSize};
inline constexpr QRect ImageArea = toQRect(WindowFacts::Image1.place);
inline constexpr QRect DrawButton = toQRect(WindowFacts::Button2.place);
inline constexpr QRect ExitButton = toQRect(WindowFacts::Button1.place);
inline constexpr const char *WindowTitle = WindowFacts::Title;
// The image area with a one-pixel margin of the form around it.
inline constexpr QRect ImageWithMargin = ImageArea.adjusted(-1, -1, 1, 1);
} // namespace Layout

// Safety limits only; on a quiet machine everything happens far sooner.
namespace Limits {
using namespace std::chrono_literals;
inline constexpr auto WindowAppears = 60s;
inline constexpr auto Repaint = 30s;
inline constexpr auto Exit = 30s;
} // namespace Limits

// The form's background colour as this process's palette has it.
QRgb formBackground();

// One run of the built program on an X server of the test's own, driven
// with real X input. Everything started is ended in TearDown, also after a
// failed assertion.
class AxesOnX : public testing::Test
{
public:
    // The desktop the program runs on; set before startServer.
    XServer::Options serverOptions;
    bool withAccessibilityBus = false;
    // Set in or added to the program's environment.
    std::vector<std::pair<std::string, std::string>> programEnvironment;
    // Device pixels per client-area pixel of Layout, for input.
    int scale = 1;
    // The program started, behind the launcher: this build's, or the one
    // AXES_E2E_PROGRAM names (a build for another processor, behind its emulator).
    std::string program
            = std::getenv("AXES_E2E_PROGRAM") ? std::getenv("AXES_E2E_PROGRAM") : AXES_EXECUTABLE;
    // The colour of the form as the program's desktop has it.
    QRgb formColour = formBackground();

    // Starts the X server (and the bus) and this test's connection to it.
    void startServer();
    // Starts the program on the server, behind launcher (e.g. valgrind) if given.
    void startProgram(const std::vector<std::string> &launcher = {});
    // Waits until the program's window is viewable; fatal failure if it is not.
    void waitForWindow(std::chrono::milliseconds timeout = Limits::WindowAppears);
    // startServer, startProgram and waitForWindow.
    void start(const std::vector<std::string> &launcher = {},
               std::chrono::milliseconds timeout = Limits::WindowAppears);
    // Waits until keys typed next reach the program's window. Without a window
    // manager nobody gives the window the X focus, which stays PointerRoot;
    // then the pointer is put on a bare spot of the form, as a user would.
    void waitForKeyboardFocus(std::chrono::milliseconds timeout = Limits::Repaint);

    // Input at points of the client area.
    void clickAt(QPoint client);
    void clickOn(QRect control) { clickAt(control.center()); }
    // The mouse button pressed at one point and released at another.
    void dragAt(QPoint fromClient, QPoint toClient);
    // Each keysym pressed and released in turn; fatal failure if one has no key.
    void typeKeys(std::initializer_list<unsigned long> keysyms);
    // waitForKeyboardFocus, then typeKeys.
    void typeToWindow(std::initializer_list<unsigned long> keysyms);

    QImage grabClient(QRect area);
    // Waits until the form has painted its background around the image area;
    // returns the last picture of Layout::ImageWithMargin read (null if none).
    // Gives up early when the program has ended.
    QImage waitForPaintedForm(std::chrono::milliseconds timeout = Limits::Repaint);
    // Fatal failure unless the image area comes to show the axes picture
    // (AxesPicture) within the timeout.
    void expectDrawnPicture(std::chrono::milliseconds timeout = Limits::Repaint);

    // Ends the program and the server, as at the end of the test.
    void stopAll();

    std::optional<Ending> waitForExit(std::chrono::milliseconds timeout = Limits::Exit);
    // The program's stderr and the server's log, for failure messages.
    std::string context();

    std::unique_ptr<XServer> server;
    std::unique_ptr<AccessibilityBus> bus;
    std::unique_ptr<XClient> x;
    std::unique_ptr<Subprocess> axes;
    XWindow window = 0;
    QRect clientGeometry; // as found on the screen

protected:
    void TearDown() override;
};

// The outermost pixels of a picture, in one row.
QImage borderOf(const QImage &picture);

// Lines of text, each with its newline.
std::vector<std::string> linesOf(const std::string &text);
