/*
 * Runs an Xvfb server as a child process and keeps an Xlib connection of its own to it for close
 * requests and screenshots. Start launches the server, learns the display number it chose and
 * connects; after that, Environment can direct programs to it. Stop closes the connection first
 * and then ends the server, and the destructor calls it too.
 */
#include "virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QImage>
#include <csignal>

namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 5000;

// Xlib's default handler ends the process on any protocol error, for example
// a close request to a window that has just gone; the caller sees the failure
// in the result instead.
int IgnoreProtocolError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The kernel sends the signal when the thread that started the child ends, even by a crash, so
// start children from a thread that outlives them.
void EndWithParent() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

TVirtualDisplay::~TVirtualDisplay() { Stop(); }

// After a false result the server may still be running; Stop or the destructor ends it.
bool TVirtualDisplay::Start() {
    server_.setProgram(QStringLiteral(QUENDRA_XVFB));
    // -displayfd 1: the server chooses a free display number and writes it
    // to its standard output once it accepts connections.
    server_.setArguments({"-displayfd", "1", "-screen", "0",
                          QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                          "-nolisten", "tcp", "-noreset"});
    server_.setStandardInputFile(QProcess::nullDevice());
    server_.setChildProcessModifier(EndWithParent);
    server_.start();
    if (!server_.waitForStarted(kStartTimeoutMs)) {
        error_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return false;
    }
    if (!ReadDisplayNumber()) return false;
    const QByteArray name = name_.toLocal8Bit();
    // The handler applies to the whole process, so it covers every Xlib connection in it, not just
    // this one.
    XSetErrorHandler(IgnoreProtocolError);
    connection_ = XOpenDisplay(name.constData());
    if (connection_ == nullptr) {
        error_ = QStringLiteral("cannot connect to the new X server ") + name_;
        return false;
    }
    return true;
}

bool TVirtualDisplay::ReadDisplayNumber() {
    const QDeadlineTimer deadline(kStartTimeoutMs);
    QByteArray output;
    while (!output.contains('\n')) {
        // Output may come in pieces: "10" followed by "7" and a line end must give 107, so nothing
        // is parsed before the line end. One deadline spans all the reads.
        if (server_.state() == QProcess::NotRunning || deadline.hasExpired() ||
            !server_.waitForReadyRead(int(deadline.remainingTime()))) {
            error_ = QStringLiteral("Xvfb gave no display number: ") +
                     QString::fromLocal8Bit(server_.readAllStandardError());
            return false;
        }
        output += server_.readAllStandardOutput();
    }
    bool ok = false;
    const int number = output.trimmed().toInt(&ok);
    if (!ok) {
        error_ =
            QStringLiteral("Xvfb wrote no display number but: ") + QString::fromLocal8Bit(output);
        return false;
    }
    name_ = QStringLiteral(":%1").arg(number);
    return true;
}

void TVirtualDisplay::Stop() {
    if (connection_ != nullptr) {
        // Must come before the server ends: using a connection whose server has gone makes Xlib
        // exit the process by default, which the protocol error handler does not prevent.
        XCloseDisplay(connection_);
        connection_ = nullptr;
    }
    if (server_.state() == QProcess::NotRunning) return;
    // Asks first, so that Xvfb can remove its lock file and socket; kills only after the timeout.
    server_.terminate();
    if (!server_.waitForFinished(kStopTimeoutMs)) {
        server_.kill();
        server_.waitForFinished(kStopTimeoutMs);
    }
}

QProcessEnvironment TVirtualDisplay::Environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("DISPLAY"), name_);
    // A toolkit that prefers Wayland would otherwise open its window on the real desktop.
    // XAUTHORITY goes as well, since it belongs to another server.
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    base.remove(QStringLiteral("XAUTHORITY"));
    return base;
}

bool TVirtualDisplay::SendCloseRequest(unsigned long window) {
    if (connection_ == nullptr) return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. A nonzero
    // result means only that the request was sent, not that the window closed.
    const Status sent = XSendEvent(connection_, window, False, NoEventMask, &event);
    XSync(connection_, False);
    return sent != 0;
}

bool TVirtualDisplay::SaveScreenshot(const QString& path) {
    if (connection_ == nullptr) return false;
    XImage* image = XGetImage(connection_, DefaultRootWindow(connection_), 0, 0, kScreenWidth,
                              kScreenHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool saved = false;
    if (image->bits_per_pixel == 32) {
        // The QImage borrows the pixels without copying, so it must be saved before XDestroyImage
        // frees them.
        const QImage screen(reinterpret_cast<const uchar*>(image->data), image->width,
                            image->height, image->bytes_per_line, QImage::Format_RGB32);
        saved = screen.save(path);
    }
    XDestroyImage(image);
    return saved;
}
