// The whole run in this process: start-up, the loop and every way it ends.
#include <QFontDatabase>
#include <QtTest>

#include <csignal>
#include <functional>
#include <new>
#include <vector>

#include "app_test_support.h"
#include "application.h"
#include "convert.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"
#include "termination_signal.h"

using namespace quendra_test;

namespace {

const char* g_program = "app_startup_tests";

// Exit code of a run that nothing ended: the test ended it.
constexpr int kStillRunning = 3;

// Runs the program; `drive` runs once the loop has started. A watchdog ends a
// run that nothing else ends.
int RunWith(std::function<void()> drive) {
    quendra_app::TStartUp start_up;
    start_up.CreateMainWindow = [] { return Form1 = new TForm1(); };
    start_up.OnLoopStarted = [drive] {
        QTimer::singleShot(20000, Application, [] { QCoreApplication::exit(99); });
        drive();
    };
    return quendra_app::Run(g_program, start_up);
}

bool WaitUntilActive() { return QTest::qWaitForWindowActive(Form1); }

void ClickIntoEdit26() { QTest::mouseClick(Form1->Edit26, Qt::LeftButton); }

struct TWay {
    const char* name;
    void (*act)();
    const char* edit26 = "";  // Edit26's text afterwards, for a run that goes on
};

const TWay kEndingWays[] = {
    {"Quit clicked", [] { QTest::mouseClick(Form1->Button1, Qt::LeftButton); }},
    {"Enter at start-up", [] { PressOnFocus(Qt::Key_Return); }},
    {"Space at start-up", [] { PressOnFocus(Qt::Key_Space); }},
    {"Alt+Q in Edit26",
     [] {
         ClickIntoEdit26();
         PressOnFocus(Qt::Key_Q, Qt::AltModifier);
     }},
    {"Q on Button2",
     [] {
         Form1->Button2->setFocus(Qt::TabFocusReason);
         PressOnFocus(Qt::Key_Q);
     }},
    {"window closed", [] { Form1->close(); }},
    {"close button", [] { Form1->windowHandle()->close(); }},
    {"session manager quit",
     [] {
         QEvent quit(QEvent::Quit);
         QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
     }},
    {"SIGTERM", [] { std::raise(SIGTERM); }},
    {"SIGHUP", [] { std::raise(SIGHUP); }},
    {"SIGTERM while an error box is up",
     [] {
         QTimer::singleShot(300, [] { std::raise(SIGTERM); });
         QTest::mouseClick(Form1->Button2, Qt::LeftButton);  // '' is no number: a box opens
     }},
};

const TWay kNonEndingWays[] = {
    {"Q typed in Edit26",
     [] {
         ClickIntoEdit26();
         PressOnFocus(Qt::Key_Q);
     },
     "q"},
    {"Enter in Edit26",
     [] {
         ClickIntoEdit26();
         PressOnFocus(Qt::Key_Return);
     }},
    {"Esc on Quit", [] { PressOnFocus(Qt::Key_Escape); }},
    {"Ctrl+Q on Quit", [] { PressOnFocus(Qt::Key_Q, Qt::ControlModifier); }},
};

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpState() {
        quendra::RegionalFormats.DecimalSeparatorChar = '#';
        QStringList seen;
        bool focus_on_quit = false;
        bool main_form = false;
        const int code = RunWith([&] {
            WaitUntilActive();
            seen << QCoreApplication::applicationName() << QGuiApplication::applicationDisplayName()
                 << Form1->windowTitle() << QString::number(QCoreApplication::arguments().size())
                 << QString(QChar(quendra::RegionalFormats.DecimalSeparatorChar.value_or('?')));
            focus_on_quit = QApplication::focusWidget() == Form1->Button1;
            main_form = MainForm == Form1 && Form1->isVisible();
            TerminateApplication();
        });
        QCOMPARE(code, 0);
        QCOMPARE(seen, QStringList({"Quendra", "Quendra", "Quendra by Tovenby", "1", ","}));
        QVERIFY(focus_on_quit);
        QVERIFY(main_form);
        QVERIFY(Form1 == nullptr);
    }

    // The icon that title bars and task switchers show: from the title bar's
    // 16 pixels to a switcher's 128, each size read and drawn (not blank).
    // The window's own font leaves the application's font to the desktop, so
    // that boxes and hints keep following it.
    void startUpIconAndFont() {
        QList<QSize> sizes;
        QStringList blank;
        QFont application_font;
        QFont desktop_font;
        const int code = RunWith([&] {
            const QIcon icon = QGuiApplication::windowIcon();
            sizes = icon.availableSizes();
            for (const QSize& size : sizes) {
                const QImage image = icon.pixmap(size).toImage();
                if (image.size() != size ||
                    image.pixelColor(size.width() / 2, size.height() / 2).alpha() == 0)
                    blank << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            }
            application_font = QGuiApplication::font();
            desktop_font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
            TerminateApplication();
        });
        QCOMPARE(code, 0);
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(128, 128)));
        QCOMPARE(blank, QStringList());
        QCOMPARE(application_font, desktop_font);
    }

    // Every way to end the run ends it with exit code 0.
    void endsWithExitCodeZero_data() {
        QTest::addColumn<int>("way");
        for (int i = 0; i < int(std::size(kEndingWays)); ++i)
            QTest::newRow(kEndingWays[i].name) << i;
    }

    void endsWithExitCodeZero() {
        QFETCH(int, way);
        const int code = RunWith([way] {
            if (WaitUntilActive()) kEndingWays[way].act();
        });
        QCOMPARE(code, 0);
        QVERIFY(Form1 == nullptr);
    }

    // Ctrl+C in the terminal ends the run as cleanly as SIGTERM; the program
    // is to end by SIGINT afterwards. Only SIGINT is such a signal.
    void interruptEndsTheRunCleanly() {
        const int code = RunWith([] {
            if (WaitUntilActive()) std::raise(SIGINT);
        });
        QCOMPARE(code, 128 + SIGINT);
        QCOMPARE(quendra_app::EndingSignal(), SIGINT);
        QVERIFY(Form1 == nullptr);
        QCOMPARE(RunWith([] { std::raise(SIGTERM); }), 0);
        QCOMPARE(quendra_app::EndingSignal(), 0);
    }

    // Keys that look like quitting but are not.
    void keysThatDoNotEndTheRun_data() {
        QTest::addColumn<int>("way");
        for (int i = 0; i < int(std::size(kNonEndingWays)); ++i)
            QTest::newRow(kNonEndingWays[i].name) << i;
    }

    void keysThatDoNotEndTheRun() {
        QFETCH(int, way);
        QString seen;
        const int code = RunWith([way, &seen] {
            if (!WaitUntilActive()) return;
            kNonEndingWays[way].act();
            QTimer::singleShot(400, [&seen] {
                seen = Form1->Edit26->text();
                QCoreApplication::exit(kStillRunning);
            });
        });
        QCOMPARE(code, kStillRunning);
        QCOMPARE(seen, QString(kNonEndingWays[way].edit26));
    }

    // The quit request is queued: what was queued before it still runs, and
    // the window stays as it is until the loop ends.
    void quitRequestIsQueued() {
        bool earlier_event_ran = false;
        bool visible_after_request = false;
        const int code = RunWith([&] {
            QMetaObject::invokeMethod(
                Application, [&] { earlier_event_ran = true; }, Qt::QueuedConnection);
            Form1->Button1Click(Form1->Button1);
            visible_after_request = Form1->isVisible();
        });
        QCOMPARE(code, 0);
        QVERIFY(earlier_event_ran);
        QVERIFY(visible_after_request);
    }

    // An error that escapes start-up shows the fallback box and ends with 1.
    void errorEscapingStartUp_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const QString pattern = "Exception %1 in Modul %2 bei 00000000.\r\n%3\r\n";
        const QString module = QFileInfo(g_program).fileName();
        QTest::newRow("EConvertError") << 0 << pattern.arg("EConvertError", module, "Kaputt.");
        QTest::newRow("message ends with a full stop")
            << 1 << pattern.arg("EConvertError", module, "Fertig.");
        QTest::newRow("std::bad_alloc") << 2 << pattern.arg("std::bad_alloc", module, "");
    }

    void errorEscapingStartUp() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        TBoxRecorder recorder;
        const std::vector<TBoxSeen>& boxes = recorder.Boxes;
        quendra_app::TStartUp start_up;
        start_up.CreateMainWindow = [kind]() -> TForm1* {
            if (kind == 0) throw quendra::EConvertError("Kaputt");
            if (kind == 1) throw quendra::EConvertError("Fertig.");
            throw std::bad_alloc();
        };
        bool loop_started = false;
        start_up.OnLoopStarted = [&loop_started] { loop_started = true; };
        QCOMPARE(quendra_app::Run(g_program, start_up), 1);
        QVERIFY(!loop_started);
        QVERIFY(Form1 == nullptr);
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].title, QString("Anwendungsfehler"));
        QCOMPARE(boxes[0].text, text);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QVERIFY(boxes[0].owner == nullptr);
    }
};

int main(int argc, char** argv) {
    qputenv("LC_ALL", "de_DE.UTF-8");
    g_program = argv[0];
    // Started as a background job, the test would inherit these ignored.
    std::signal(SIGHUP, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    StartUpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
