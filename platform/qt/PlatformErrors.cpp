#include "PlatformErrors.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

QtMessageHandler qtHandler = nullptr;
bool starting = true;
QList<std::pair<QtMsgType, QString>> heldBack;

// libxcb writes an X server's reason for refusing a client straight to file
// descriptor 2, past Qt's messages. While the platform starts, whatever goes
// there is kept in a memory file instead, to be told in the one line or
// passed on afterwards.
int realStderr = -1;
int startStderr = -1;

void holdBackStderr()
{
    startStderr = memfd_create("axes-start-stderr", MFD_CLOEXEC);
    realStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (startStderr < 0 || realStderr < 0 || dup2(startStderr, STDERR_FILENO) < 0) {
        for (int fd : {startStderr, realStderr})
            if (fd >= 0)
                close(fd);
        startStderr = realStderr = -1;
    }
}

// Puts file descriptor 2 back and returns what was written to it meanwhile.
QByteArray releaseStderr()
{
    QByteArray text;
    if (startStderr < 0)
        return text;
    (void)std::fflush(stderr);
    dup2(realStderr, STDERR_FILENO);
    char buffer[4096];
    off_t offset = 0;
    for (ssize_t got = 0; (got = pread(startStderr, buffer, sizeof buffer, offset)) > 0;
         offset += got)
        text.append(buffer, got);
    close(startStderr);
    close(realStderr);
    startStderr = realStderr = -1;
    return text;
}

[[noreturn]] void fail(const QString &reason)
{
    releaseStderr();
    (void)std::fprintf(stderr, "axes: %s\n", qPrintable(reason));
    (void)std::fflush(stderr);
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
    if (xcb && display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("cannot open a display: DISPLAY is not set; "
                              "set it to a running X server, for example DISPLAY=:0");
    if (xcb && heldBackMentions(QLatin1String("could not connect to display"))) {
        // Only a server that answers gives a reason for turning a client away.
        const QString refusal = QString::fromLocal8Bit(releaseStderr()).simplified();
        if (!refusal.isEmpty())
            return QStringLiteral("the X server at \"%1\" refused the connection (%2); check that "
                                  "XAUTHORITY names a file with its cookie, or that xhost lets "
                                  "this user in")
                    .arg(QString::fromLocal8Bit(display), refusal);
        return QStringLiteral("cannot open the X display \"%1\": no X server answers there")
                .arg(QString::fromLocal8Bit(display));
    }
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

void installPlatformErrorHandler()
{
    qtHandler = qInstallMessageHandler(handle);
    holdBackStderr();
}

void platformStarted()
{
    starting = false;
    const QByteArray written = releaseStderr();
    for (qsizetype done = 0; done < written.size();) {
        const ssize_t put = write(STDERR_FILENO, written.constData() + done,
                                  static_cast<std::size_t>(written.size() - done));
        if (put <= 0)
            break;
        done += put;
    }
    const QMessageLogContext context;
    for (const auto &[type, message] : std::as_const(heldBack))
        qtHandler(type, context, message);
    heldBack.clear();
}
