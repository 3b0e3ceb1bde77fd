/*
 * Works the desktop by running xdotool and xclip as child processes and judging most of them by
 * their exit status. Run starts a tool with the stored environment, whose DISPLAY selects the X
 * server, and collects its output; the waiting methods repeat such calls through PollUntil until
 * the answer fits. An offered selection is different: it lasts only as long as its owner, so that
 * xclip stays alive in offer_ until EndOffer kills it. Failures leave their reason in error_,
 * which success does not clear, so read it only after a false or empty result.
 */
#include "desktop_user.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include "virtual_display.h"

namespace {

constexpr int kToolTimeoutMs = 10000;
constexpr int kPollMs = 25;
// Milliseconds between the keys that xdotool types, as a fast typist's.
const QString kKeyDelayMs = QStringLiteral("12");

// Retries `probe` until it holds or `timeout_ms` have passed.
template <class Probe>
bool PollUntil(int timeout_ms, Probe probe) {
    // The probe runs before the deadline is checked, so it is tried at least once even with a
    // timeout of 0. A probe begun just before the deadline still runs to its end, so the wait can
    // last longer than asked.
    const QDeadlineTimer deadline(timeout_ms);
    while (!probe()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

// xdotool matches titles with an extended regular expression; the whole
// title must match, taken literally.
QString SearchTitle(const QString& title) {
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        // "Log (1.0)" becomes "^Log \(1\.0\)$". Without the anchors, a longer title that merely
        // contains this one would match too.
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c)) pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

}  // namespace

TDesktopUser::TDesktopUser(QProcessEnvironment environment)
    : environment_(std::move(environment)) {}

TDesktopUser::TResult TDesktopUser::Run(const QString& program, const QStringList& arguments,
                                        const QByteArray& input) {
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    // Runs in the child before the tool itself starts, so a test process that dies takes its tools
    // with it.
    tool.setChildProcessModifier(EndWithParent);
    tool.start(program, arguments);
    if (!tool.waitForStarted(kToolTimeoutMs)) {
        error_ = program + QStringLiteral(" did not start: ") + tool.errorString();
        return {false, {}, {}};
    }
    if (!input.isNull()) {
        tool.write(input);
        tool.waitForBytesWritten(kToolTimeoutMs);
    }
    // Gives the tool end of file on its standard input, so one that reads it does not wait for
    // more.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(kToolTimeoutMs)) {
        tool.kill();
        // Reaps the killed tool before `tool` goes out of scope.
        tool.waitForFinished();
        error_ = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                 QStringLiteral(" did not finish");
        return {false, {}, {}};
    }
    const QByteArray bytes = tool.readAllStandardOutput();
    const QString output = QString::fromUtf8(bytes);
    // The exit code means something only after a normal exit, hence both checks. The output is
    // handed back on failure too, for callers that read it without looking at `ok`.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        error_ = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                 QStringLiteral(" failed: ") + QString::fromLocal8Bit(tool.readAllStandardError());
        return {false, output, bytes};
    }
    return {true, output, bytes};
}

unsigned long TDesktopUser::WaitForWindow(const QString& title, int timeout_ms) {
    unsigned long window = 0;
    const bool found = PollUntil(timeout_ms, [&] {
        const TResult search = Xdotool({"search", "--onlyvisible", "--name", SearchTitle(title)});
        // xdotool prints one id a line; the first is taken when several windows share the title.
        // Text that is no number gives 0 and counts as not found.
        window = search.ok ? search.output.split(QLatin1Char('\n')).first().toULong() : 0;
        return window != 0;
    });
    // Replaces what the last failed search left in error_.
    if (!found) error_ = QStringLiteral("no window \"%1\" appeared").arg(title);
    return window;
}

bool TDesktopUser::WaitForNoWindow(const QString& title, int timeout_ms) {
    // xdotool search fails when it finds nothing.
    const bool gone = PollUntil(timeout_ms, [&] {
        return !Xdotool({"search", "--onlyvisible", "--name", SearchTitle(title)}).ok;
    });
    if (!gone) error_ = QStringLiteral("the window \"%1\" stayed").arg(title);
    return gone;
}

bool TDesktopUser::WaitForFocus(unsigned long window, int timeout_ms) {
    QString focused;
    const bool got = PollUntil(timeout_ms, [&] {
        // Kept outside the probe so that the message below can name the window that had the focus
        // at the last try.
        focused = Xdotool({"getwindowfocus"}).output.trimmed();
        return focused == QString::number(window);
    });
    if (!got)
        error_ =
            QStringLiteral("window %1 did not get the focus; %2 has it").arg(window).arg(focused);
    return got;
}

QString TDesktopUser::WindowTitle(unsigned long window) {
    // Cuts the line end that xdotool adds but, unlike trimmed(), keeps spaces that belong to the
    // title.
    return Xdotool({"getwindowname", QString::number(window)})
        .output.section(QLatin1Char('\n'), 0, 0);
}

QRect TDesktopUser::Geometry(unsigned long window) {
    const TResult result = Xdotool({"getwindowgeometry", "--shell", QString::number(window)});
    QRect geometry;
    // Lines "X=374", "Y=382", "WIDTH=532", "HEIGHT=260".
    for (const QString& line : result.output.split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        // The move calls keep the size and the set calls keep the corner, so the order of the
        // lines does not matter. The sample gives left 374 and right 374 + 532 - 1 = 905. If the
        // call fails without output, the rectangle stays empty.
        if (line.startsWith("X=")) geometry.moveLeft(value);
        if (line.startsWith("Y=")) geometry.moveTop(value);
        if (line.startsWith("WIDTH=")) geometry.setWidth(value);
        if (line.startsWith("HEIGHT=")) geometry.setHeight(value);
    }
    return geometry;
}

bool TDesktopUser::Focus(unsigned long window) {
    // --sync makes xdotool wait until the focus has changed; Run's time limit ends a wait that
    // never succeeds. X gives the focus only to a viewable window, so wait for the window first.
    return Xdotool({"windowfocus", "--sync", QString::number(window)}).ok;
}

bool TDesktopUser::Click(unsigned long window, QPoint point, int button, int count) {
    // One xdotool run does both steps. Only the move names the window; the click goes to whatever
    // lies under the pointer there, so a covering window would receive it. With `count` 2 the
    // presses come 60 ms apart, close enough for a double click under usual settings.
    return Xdotool({"mousemove", "--window", QString::number(window), QString::number(point.x()),
                    QString::number(point.y()), "click", "--repeat", QString::number(count),
                    "--delay", "60", QString::number(button)})
        .ok;
}

bool TDesktopUser::Move(unsigned long window, QPoint point) {
    return Xdotool({"mousemove", "--window", QString::number(window), QString::number(point.x()),
                    QString::number(point.y())})
        .ok;
}

bool TDesktopUser::Type(const QString& text) {
    // "--" ends the options; without it a text such as "-86400,25" would be taken for one.
    return Xdotool({"type", "--delay", kKeyDelayMs, "--", text}).ok;
}

bool TDesktopUser::Keys(const QStringList& keys) {
    // Each element is one key press, made in order: {"Tab", "space"} is two presses, "ctrl+c" a
    // single chord.
    return Xdotool(QStringList{"key", "--delay", kKeyDelayMs} + keys).ok;
}

std::optional<QString> TDesktopUser::ReadSelection(const QString& selection) {
    const std::optional<QByteArray> bytes = ReadSelectionBytes(selection);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::optional<QByteArray> TDesktopUser::ReadSelectionBytes(const QString& selection) {
    const TResult result =
        Run(QStringLiteral(QUENDRA_XCLIP), {"-o", "-selection", selection, "-t", "UTF8_STRING"});
    // No value means that xclip failed, for example because the selection has no owner; an empty
    // text is still a value. The bytes stay undecoded because decoding would replace invalid
    // UTF-8, and OfferBytes compares them exactly.
    if (!result.ok) return std::nullopt;
    return result.bytes;
}

TDesktopUser::~TDesktopUser() { EndOffer(); }

void TDesktopUser::EndOffer() {
    if (offer_ == nullptr) return;
    offer_->kill();
    // The old holder has ended before OfferBytes starts the next one, so the two never overlap.
    offer_->waitForFinished();
    offer_.reset();
}

// xclip in the foreground holds the selection and answers every request for
// it until it is killed.
bool TDesktopUser::Offer(const QString& text, const QString& selection) {
    return OfferBytes(text.toUtf8(), selection);
}

bool TDesktopUser::OfferBytes(const QByteArray& bytes, const QString& selection) {
    // Ends the earlier offer whichever selection it was for: offering "primary" after "clipboard"
    // gives up the clipboard.
    EndOffer();
    offer_ = std::make_unique<QProcess>();
    offer_->setProcessEnvironment(environment_);
    offer_->setChildProcessModifier(EndWithParent);
    offer_->start(QStringLiteral(QUENDRA_XCLIP), {"-i", "-quiet", "-selection", selection});
    if (!offer_->waitForStarted(kToolTimeoutMs)) {
        error_ = QStringLiteral("xclip did not start");
        return false;
    }
    // A long text fills the pipe more than once; without an event loop
    // only waiting moves it on.
    offer_->write(bytes);
    while (offer_->bytesToWrite() > 0 && offer_->waitForBytesWritten(kToolTimeoutMs)) {
    }
    // xclip reads its input to the end before it takes the selection, so the read-back below
    // depends on this.
    offer_->closeWriteChannel();
    // Until xclip owns the selection, a read fails or returns another owner's text; neither equals
    // `bytes`, so polling goes on.
    if (!PollUntil(kToolTimeoutMs, [&] { return ReadSelectionBytes(selection) == bytes; })) {
        error_ = QStringLiteral("the %1 selection did not take the text").arg(selection);
        return false;
    }
    return true;
}

// xclip takes the clipboard with a marker text and ends after answering one
// request, our own read: from then on the clipboard has no owner and no text.
bool TDesktopUser::EmptyClipboard() {
    const QString marker = QStringLiteral("(clipboard emptied by the test)");
    QProcess holder;
    holder.setProcessEnvironment(environment_);
    holder.setChildProcessModifier(EndWithParent);
    holder.start(QStringLiteral(QUENDRA_XCLIP),
                 {"-i", "-quiet", "-loops", "1", "-selection", "clipboard"});
    if (!holder.waitForStarted(kToolTimeoutMs)) {
        error_ = QStringLiteral("xclip did not start");
        return false;
    }
    // Written out before anything else waits: without an event loop the
    // text would otherwise stay in our buffer.
    holder.write(marker.toUtf8());
    holder.waitForBytesWritten(kToolTimeoutMs);
    holder.closeWriteChannel();
    // The read that returns the marker uses up the one answer, and polling stops there. Earlier
    // reads do not count, as the holder did not own the clipboard yet.
    const bool held = PollUntil(kToolTimeoutMs, [&] { return ReadClipboard() == marker; });
    // Only the holder's end leaves the clipboard without an owner, so seeing the marker alone is
    // not enough.
    if (!held || !holder.waitForFinished(kToolTimeoutMs)) {
        holder.kill();
        holder.waitForFinished();
        error_ = QStringLiteral("could not empty the clipboard");
        return false;
    }
    return true;
}

std::optional<QString> TDesktopUser::Copy() {
    if (!EmptyClipboard() || !Keys({"ctrl+c"})) return std::nullopt;
    std::optional<QString> text;
    // With the clipboard emptied, reads fail until a program takes it, so the first success is the
    // new copy.
    if (!PollUntil(kWaitMs, [&] { return (text = ReadClipboard()).has_value(); })) {
        error_ = QStringLiteral("Ctrl+C put nothing on the clipboard");
        return std::nullopt;
    }
    return text;
}
