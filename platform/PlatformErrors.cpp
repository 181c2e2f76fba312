/*
 * Holds back Qt's messages while the window system starts, so that a failed start is told in one
 * line on stderr. The handler queues messages until a fatal one ends the process with exit code 1,
 * or until platformStarted replays the queue, in order, to the handler that was installed before.
 * From then on messages pass straight through, except that a lost display connection ends the
 * process.
 */
#include "PlatformErrors.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

namespace {

QtMessageHandler qtHandler = nullptr;
bool starting = true;
QList<std::pair<QtMsgType, QString>> heldBack;

[[noreturn]] void fail(const QString &reason)
{
    (void)std::fprintf(stderr, "axes: %s\n", qPrintable(reason));
    (void)std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers, so Qt is not torn down from inside its own
    // message handler.
    std::_Exit(1);
}

bool heldBackMentions(QLatin1String text)
{
    return std::any_of(heldBack.cbegin(), heldBack.cend(),
                       [&](const auto &held) { return held.second.contains(text); });
}

QString startFailure(const QString &fatal)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const bool xcb = platform.isEmpty() || platform.startsWith("xcb");
    // With WAYLAND_DISPLAY set, a missing DISPLAY alone does not explain the failure, so the later
    // cases decide.
    if (xcb && display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("cannot open a display: DISPLAY is not set; "
                              "set it to a running X server, for example DISPLAY=:0");
    if (xcb && heldBackMentions(QLatin1String("could not connect to display")))
        return QStringLiteral("cannot open the X display \"%1\": no X server answers there")
                .arg(QString::fromLocal8Bit(display));
    // With nothing held back, the first line of the fatal text serves; simplified() folds any line
    // breaks left in the detail.
    const QString detail
            = heldBack.isEmpty() ? fatal.section(QLatin1Char('\n'), 0, 0) : heldBack.first().second;
    return QStringLiteral("cannot start the window system (platform \"%1\"): %2")
            .arg(platform.isEmpty() ? QStringLiteral("default") : QString::fromLocal8Bit(platform),
                 detail.simplified());
}

// Whatever Qt has to say once the X server has gone is a consequence of that.
// A complaint of the X11 plugin may be the first sign, before the connection
// has noticed: one round trip tells.
bool x11ConnectionLost(const QMessageLogContext &context)
{
    auto *app = qGuiApp;
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // The reply matters only for the error state the wait leaves on the connection; it may be
    // null, which free accepts.
    if (!xcb_connection_has_error(connection) && context.category
        && QByteArray(context.category).startsWith("qt.qpa.xcb"))
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return xcb_connection_has_error(connection) != 0;
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("connection broke")) // X11 or Wayland
        || (!starting && x11ConnectionLost(context)))
        fail(QStringLiteral("lost the connection to the display; the program ends"));
    if (starting) {
        if (type == QtFatalMsg)
            fail(startFailure(message));
        heldBack.append({type, message});
        return;
    }
    qtHandler(type, context, message);
}

} // namespace

// Call this once: a second call would get handle back as the previous handler, and forwarding
// would recurse.
void installPlatformErrorHandler()
{
    qtHandler = qInstallMessageHandler(handle);
}

void platformStarted()
{
    // Must come before the replay: a message raised during it would otherwise be appended to the
    // list being walked.
    starting = false;
    const QMessageLogContext context;
    for (const auto &[type, message] : std::as_const(heldBack))
        qtHandler(type, context, message);
    heldBack.clear();
}
