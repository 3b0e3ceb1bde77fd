// Quendra among the rest of a desktop: under a window manager (openbox), what
// the window tells the desktop about itself (icon, class), and the display
// going away under it.
#include <QtTest>

#include <QFile>
#include <QProcess>
#include <memory>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "desktop_session.h"
#include "x_connection.h"

namespace {

const QString kWindowTitle = QStringLiteral("Quendra by Tovenby");
const QString kBoxTitle = QStringLiteral("Quendra");
constexpr int kStartTimeoutMs = 30000;
constexpr int kEndTimeoutMs = 20000;

// Reads window properties straight from the server.
class TWindowProperties {
  public:
    explicit TWindowProperties(const QString& display) : x_(display) {}

    bool Connected() const { return x_.Connected(); }

    // True once a window manager has announced itself on the root window.
    bool WindowManagerReady() {
        return !Cardinals(DefaultRootWindow(x_.Get()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                    .isEmpty();
    }

    // The 32-bit items of a property; empty when it is not set.
    QList<long> Cardinals(unsigned long window, const char* name, Atom kind = XA_CARDINAL) {
        QList<long> items;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        Display* connection = x_.Get();
        const Atom property = XInternAtom(connection, name, False);
        if (XGetWindowProperty(connection, window, property, 0, 1 << 20, False, kind, &type,
                               &format, &count, &left, &data) == Success &&
            data != nullptr && format == 32) {
            const auto* values = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i) items << values[i];
        }
        if (data != nullptr) XFree(data);
        return items;
    }

    // The class part of WM_CLASS.
    QString WindowClass(unsigned long window) {
        XClassHint hint = {};
        if (XGetClassHint(x_.Get(), window, &hint) == 0) return {};
        const QString name = QString::fromLatin1(hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
        return name;
    }

  private:
    TXConnection x_;
};

}  // namespace

class DesktopE2eTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TDesktopSession> session_;
    QProcess windowManager_;

    TDesktopUser& User() { return session_->User(); }
    unsigned long Window() const { return session_->Window(); }
    QProcess& Quendra() { return session_->Program(); }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = session_->Environment("en_US.UTF-8");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        return environment;
    }

    void StartDisplay(bool withWindowManager) {
        session_ = std::make_unique<TDesktopSession>();
        QVERIFY2(session_->Start(), qPrintable(session_->Error()));
        if (!withWindowManager) return;
        windowManager_.setProcessEnvironment(Environment());
        windowManager_.setStandardInputFile(QProcess::nullDevice());
        windowManager_.setProcessChannelMode(QProcess::MergedChannels);
        windowManager_.setChildProcessModifier(EndWithParent);
        windowManager_.start(QStringLiteral(QUENDRA_OPENBOX), {});
        QVERIFY2(windowManager_.waitForStarted(), qPrintable(windowManager_.errorString()));
        // A window mapped while the window manager is still starting may be
        // left alone by it.
        TWindowProperties properties(session_->Display().Name());
        QVERIFY(properties.Connected());
        QTRY_VERIFY_WITH_TIMEOUT(properties.WindowManagerReady(), kStartTimeoutMs);
    }

    void StartQuendra() {
        QVERIFY2(session_->Launch(QStringLiteral(QUENDRA_INSTALLED_EXECUTABLE), {}, Environment(),
                                  kWindowTitle, kStartTimeoutMs),
                 qPrintable(session_->Error()));
    }

    static void Stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(kEndTimeoutMs)) {
            process.kill();
            process.waitForFinished();
        }
    }

  private slots:
    void cleanup() {
        if (QTest::currentTestFailed() && session_ != nullptr)
            qWarning("Quendra's output:\n%s", Quendra().readAll().constData());
        if (session_ != nullptr) Stop(Quendra());
        Stop(windowManager_);
        session_.reset();
    }

    // The window is centred by its frame, which the window manager adds
    // only after the window is shown, and stays there: the frame must be
    // found centred in several reads in a row, so a window that only passes
    // the middle on its way elsewhere does not count.
    void frameIsCentred() {
        StartDisplay(true);
        if (QTest::currentTestFailed()) return;
        StartQuendra();
        if (QTest::currentTestFailed()) return;
        TWindowProperties properties(session_->Display().Name());
        QVERIFY(properties.Connected());
        // left, right, top, bottom
        QTRY_COMPARE_WITH_TIMEOUT(properties.Cardinals(Window(), "_NET_FRAME_EXTENTS").size(), 4,
                                  kStartTimeoutMs);
        const QList<long> extents = properties.Cardinals(Window(), "_NET_FRAME_EXTENTS");
        QVERIFY2(extents[2] > 0, "the window manager added no title bar");
        auto frame = [&] {
            const QRect client = User().Geometry(Window());
            return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]),
                                   int(extents[3]));
        };
        const int width = TVirtualDisplay::kScreenWidth;
        const int height = TVirtualDisplay::kScreenHeight;
        QRect last;
        int centredReads = 0;
        auto settledCentred = [&] {
            last = frame();
            const bool centred = qAbs(last.left() - (width - last.width()) / 2) <= 1 &&
                                 qAbs(last.top() - (height - last.height()) / 2) <= 1;
            centredReads = centred ? centredReads + 1 : 0;
            return centredReads >= 5;
        };
        const bool settled = QTest::qWaitFor(settledCentred, kStartTimeoutMs);
        QVERIFY2(settled, qPrintable(QStringLiteral("frame at %1,%2, %3 x %4")
                                         .arg(last.left())
                                         .arg(last.top())
                                         .arg(last.width())
                                         .arg(last.height())));
    }

    // The title bars of the window and of its error box carry the program's
    // icon, and docks match the window to the menu entry by its class.
    void iconAndClass() {
        StartDisplay(false);
        if (QTest::currentTestFailed()) return;
        StartQuendra();
        if (QTest::currentTestFailed()) return;
        TWindowProperties properties(session_->Display().Name());
        QVERIFY(properties.Connected());
        // _NET_WM_ICON: width, height, pixels, for each size.
        const QList<long> icon = properties.Cardinals(Window(), "_NET_WM_ICON");
        QVERIFY(icon.size() > 2);
        QVERIFY(icon[0] >= 16 && icon[0] == icon[1]);
        QVERIFY(icon.size() >= 2 + icon[0] * icon[1]);

        QFile entry(QStringLiteral(QUENDRA_INSTALLED_DESKTOP_ENTRY));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QString wmClass;
        for (const QByteArray& line : entry.readAll().split('\n'))
            if (line.startsWith("StartupWMClass=")) wmClass = QString::fromUtf8(line.mid(15));
        QVERIFY(!wmClass.isEmpty());
        QCOMPARE(properties.WindowClass(Window()), wmClass);

        // "Unix to DateTime" on an empty timestamp opens the error box.
        QVERIFY(User().Focus(Window()));
        QVERIFY(User().Keys({"Tab", "Tab", "Tab", "Tab", "Return"}));
        const unsigned long box = User().WaitForWindow(kBoxTitle);
        QVERIFY2(box != 0, qPrintable(User().Error()));
        QCOMPARE(properties.Cardinals(box, "_NET_WM_ICON"), icon);
    }

    // The X server going away (the end of a session) ends the program at
    // once, with exit code 0 and no crash or sanitizer report.
    void displayLostEndsQuietly() {
        StartDisplay(false);
        if (QTest::currentTestFailed()) return;
        StartQuendra();
        if (QTest::currentTestFailed()) return;
        session_->StopDisplay();
        QVERIFY2(Quendra().waitForFinished(kEndTimeoutMs), "Quendra did not end");
        const QByteArray output = Quendra().readAll();
        QCOMPARE(Quendra().exitStatus(), QProcess::NormalExit);
        QCOMPARE(Quendra().exitCode(), 0);
        QVERIFY2(!output.contains("Sanitizer") && !output.contains("runtime error"),
                 output.constData());
    }
};

QTEST_GUILESS_MAIN(DesktopE2eTest)
#include "desktop_e2e_test.moc"
