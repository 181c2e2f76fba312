/*
 * Runs the program on an X server of its own, feeds it input and reads its window back as
 * pictures. start brings up the server, the optional bus, the X client, then the program, and ends
 * by filling window and clientGeometry, on which the later clicks, key waits and grabs depend. The
 * screen changes at its own pace, so results are polled for, and failure messages carry the logs
 * that context gathers.
 */
#include "AxesOnX.h"

#include "AxesPicture.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QPalette>

QRgb formBackground()
{
    // The alpha byte is cleared because uniformColour returns colours without it: 0xFFEFEFEF has
    // to become 0x00EFEFEF to compare equal.
    return QGuiApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
}

QImage borderOf(const QImage &picture)
{
    const int w = picture.width();
    const int h = picture.height();
    // The side columns leave out the corners, which the rows already hold. For the 259x187
    // ImageWithMargin that is 518 + 370 = 888 pixels. The picture must be at least two pixels
    // high.
    QImage ring(2 * w + 2 * (h - 2), 1, QImage::Format_RGB32);
    int i = 0;
    for (int x = 0; x < w; ++x) {
        ring.setPixel(i++, 0, picture.pixel(x, 0));
        ring.setPixel(i++, 0, picture.pixel(x, h - 1));
    }
    for (int y = 1; y < h - 1; ++y) {
        ring.setPixel(i++, 0, picture.pixel(0, y));
        ring.setPixel(i++, 0, picture.pixel(w - 1, y));
    }
    return ring;
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // A last line without a newline is kept as it is: "a\nb" gives "a\n" and "b", and empty
        // text gives no lines.
        const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, stop - start));
        start = stop;
    }
    return lines;
}

void AxesOnX::TearDown()
{
    stopAll();
}

void AxesOnX::stopAll()
{
    // The program goes first, so that it never sees its server vanish, and the client closes
    // before the server because Xlib would end this process on a broken connection. Every pointer
    // is null afterwards, so a second call, as from TearDown, does nothing.
    if (axes)
        axes->kill();
    axes.reset();
    x.reset();
    bus.reset();
    server.reset();
    window = 0;
}

void AxesOnX::startServer()
{
    server = std::make_unique<XServer>(serverOptions);
    if (withAccessibilityBus)
        bus = std::make_unique<AccessibilityBus>(*server);
    x = std::make_unique<XClient>(server->display(), server->authorityFile());
}

void AxesOnX::startProgram(const std::vector<std::string> &launcher)
{
    ASSERT_TRUE(server) << "start the server first";
    Subprocess::Options options;
    options.argv = launcher;
    options.argv.push_back(program);
    options.environment = bus ? bus->programEnvironment() : server->programEnvironment();
    // Applied last, so a test's own values win over those of the bus or server.
    for (const auto &[name, value] : programEnvironment)
        options.environment.set(name, value);
    axes = std::make_unique<Subprocess>(options);
}

void AxesOnX::waitForWindow(std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    const bool appeared = pollUntil(
            [&] {
                // A program that has ended also stops the polling, which is why found is tested
                // again below.
                return (found = x->findViewableWindow(Layout::WindowTitle)) || !axes->running();
            },
            timeout, std::chrono::milliseconds(20));
    ASSERT_TRUE(appeared && found)
            << "no viewable window \"" << Layout::WindowTitle << "\"; program "
            << (axes->poll() ? axes->poll()->describe() : "still running") << "\n"
            << context();
    window = *found;
    const auto geometry = x->rootGeometry(window);
    ASSERT_TRUE(geometry) << "the window vanished\n" << context();
    clientGeometry = *geometry;
}

void AxesOnX::start(const std::vector<std::string> &launcher, std::chrono::milliseconds timeout)
{
    // A fatal assertion leaves only the function it stands in; these wrappers keep a failed step
    // from running into the next.
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(startProgram(launcher));
    ASSERT_NO_FATAL_FAILURE(waitForWindow(timeout));
}

void AxesOnX::waitForKeyboardFocus(std::chrono::milliseconds timeout)
{
    constexpr XWindow PointerRoot = 1;
    constexpr QPoint BareSpot{8, 8};
    // Under PointerRoot focus the keys go to whichever window the pointer is over, so only then
    // does the pointer matter.
    if (x->inputFocus() == PointerRoot)
        x->movePointer(clientGeometry.topLeft() + BareSpot);
    ASSERT_TRUE(pollUntil(
            [&] {
                const XWindow focus = x->inputFocus();
                return focus == window
                        || (focus == PointerRoot && x->windowUnderPointer() == window);
            },
            timeout))
            << "keys do not reach the program: the focus is on window 0x" << std::hex
            << x->inputFocus() << ", the program's is 0x" << window << std::dec << "\n"
            << context();
}

void AxesOnX::clickAt(QPoint client)
{
    // Only the offset within the window is scaled, as clientGeometry is already in screen pixels:
    // at scale 2 the point (285, 372) lies (570, 744) from the corner.
    x->click(clientGeometry.topLeft() + client * scale);
}

void AxesOnX::dragAt(QPoint fromClient, QPoint toClient)
{
    x->drag(clientGeometry.topLeft() + fromClient, clientGeometry.topLeft() + toClient);
}

void AxesOnX::typeKeys(std::initializer_list<unsigned long> keysyms)
{
    for (const unsigned long keysym : keysyms)
        ASSERT_TRUE(x->tapKey(keysym)) << "no key makes keysym 0x" << std::hex << keysym;
}

void AxesOnX::typeToWindow(std::initializer_list<unsigned long> keysyms)
{
    ASSERT_NO_FATAL_FAILURE(waitForKeyboardFocus());
    ASSERT_NO_FATAL_FAILURE(typeKeys(keysyms));
}

QImage AxesOnX::grabClient(QRect area)
{
    return x->grab(window, area);
}

QImage AxesOnX::waitForPaintedForm(std::chrono::milliseconds timeout)
{
    QImage framed;
    pollUntil(
            [&] {
                framed = grabClient(Layout::ImageWithMargin);
                // The null test comes first, as borderOf needs real pixels. On a timeout the last
                // picture is still returned, so a non-null result alone does not prove that the
                // form was painted.
                return (!framed.isNull() && uniformColour(borderOf(framed)) == formColour)
                        || !axes->running();
            },
            timeout, std::chrono::milliseconds(20));
    return framed;
}

void AxesOnX::expectDrawnPicture(std::chrono::milliseconds timeout)
{
    std::optional<std::string> fault;
    pollUntil(
            [&] {
                // A half-drawn picture counts as a fault and is simply read again; the fault of
                // the last reading is the one reported.
                fault = AxesPicture(toRgb32(grabClient(Layout::ImageArea))).fault();
                return !fault || !axes->running();
            },
            timeout, std::chrono::milliseconds(20));
    const auto ending = axes->poll();
    ASSERT_FALSE(fault) << "the image area does not show the axes: " << *fault << "\n"
                        << (ending ? "the program " + ending->describe() + "\n" : "") << context();
}

std::optional<Ending> AxesOnX::waitForExit(std::chrono::milliseconds timeout)
{
    return axes->waitFor(timeout);
}

std::string AxesOnX::context()
{
    std::string text;
    // Each part is optional, so this works after a failure at any stage of starting.
    if (axes)
        text += "program stderr: [" + axes->standardError() + "]\n";
    if (server)
        text += "Xvfb log: [" + server->log() + "]\n";
    if (bus)
        text += "bus log: [" + bus->log() + "]\n";
    return text;
}
