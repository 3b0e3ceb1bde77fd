// Quendra as a person meets it: the installed program started on an X server
// of the test's own, driven with real clicks and key presses, its results
// read from the clipboard after Ctrl+C, as a person copies them out.
//
// Every test row starts its own server and its own Quendra, in a locale of
// its choosing and the time zone Europe/Berlin; a row that fails leaves a
// screenshot of the screen and Quendra's output in the failure folder.
#include <QtTest>

#include <QFile>
#include <QProcess>
#include <memory>

#include <X11/Xlib.h>

#include "desktop_session.h"
#include "scenarios.h"
#include "x_connection.h"

namespace {

const QString kWindowTitle = QStringLiteral("Quendra by Tovenby");
const QString kBoxTitle = QStringLiteral("Quendra");
constexpr int kStartTimeoutMs = 30000;
constexpr int kEndTimeoutMs = 10000;

// Where a person finds a control: its place and size in the window's design
// pixels (a font with a text height of 13 pixels), from the top-left corner
// of the window. The window scales them all by the same factor.
struct TSpot {
    int left, top, width, height;
};

// The panels "DateTime to Unix timestamp" at 8, 8 and "Unix timestamp to
// DateTime" at 272, 8 hold their controls at places relative to themselves.
constexpr TSpot InLeftPanel(int left, int top, int width, int height) {
    return {8 + left, 8 + top, width, height};
}
constexpr TSpot InRightPanel(int left, int top, int width, int height) {
    return {272 + left, 8 + top, width, height};
}

constexpr int kDesignWidth = 532;
constexpr int kDesignHeight = 260;

// "DateTime to Unix timestamp"
constexpr TSpot kDatePicker = InLeftPanel(8, 24, 186, 21);
constexpr TSpot kDayIn = InLeftPanel(8, 64, 40, 21);
constexpr TSpot kMonthIn = InLeftPanel(48, 64, 40, 21);
constexpr TSpot kYearIn = InLeftPanel(88, 64, 40, 21);
constexpr TSpot kHourIn = InLeftPanel(128, 64, 40, 21);
constexpr TSpot kMinuteIn = InLeftPanel(168, 64, 40, 21);
constexpr TSpot kSecondIn = InLeftPanel(208, 64, 40, 21);
constexpr TSpot kOffsetIn = InLeftPanel(8, 104, 50, 21);
constexpr TSpot kDateTimeToUnix = InLeftPanel(8, 136, 97, 25);
constexpr TSpot kTimestampOut = InLeftPanel(8, 184, 169, 21);
// "Unix timestamp to DateTime"
constexpr TSpot kTimestampIn = InRightPanel(8, 32, 169, 21);
constexpr TSpot kOffsetOut = InRightPanel(8, 72, 50, 21);
constexpr TSpot kOffsetSpinner = InRightPanel(58, 72, 15, 21);
constexpr TSpot kUnixToDateTime = InRightPanel(8, 99, 97, 25);
// Day, month, year, hour, minute and second of the result.
constexpr TSpot kDateTimeParts[] = {InRightPanel(8, 144, 40, 21),   InRightPanel(48, 144, 40, 21),
                                    InRightPanel(88, 144, 40, 21),  InRightPanel(128, 144, 40, 21),
                                    InRightPanel(168, 144, 40, 21), InRightPanel(208, 144, 40, 21)};
constexpr TSpot kDateTimeOut = InRightPanel(8, 184, 241, 21);
// The bottom row. The links size themselves to their text, which may be
// shorter than the design width: they are clicked in their left third.
constexpr TSpot kHomepageLink = {8, 235, 90, 13};
constexpr TSpot kEmailLink = {136, 235, 72, 13};
constexpr TSpot kQuit = {445, 232, 75, 25};

// Asks the X server whether a pop-up (an override-redirect window, as the
// dropped calendar is) is on the screen, and whether any client still holds
// the keyboard or the pointer grabbed, as a pop-up does while it is open.
class TPopUpWatch {
  public:
    explicit TPopUpWatch(const QString& display) : x_(display) {}

    bool Connected() const { return x_.Connected(); }

    bool PopUpShown() {
        Display* connection = x_.Get();
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children,
                       &count) == 0)
            return false;
        bool shown = false;
        for (unsigned int i = 0; i < count && !shown; ++i) {
            XWindowAttributes attributes = {};
            shown = XGetWindowAttributes(connection, children[i], &attributes) != 0 &&
                    attributes.override_redirect && attributes.map_state == IsViewable;
        }
        if (children != nullptr) XFree(children);
        return shown;
    }

    // True when the test itself can grab both, and so no one else holds
    // them; the grabs are let go at once.
    bool InputFree() {
        Display* connection = x_.Get();
        const Window root = DefaultRootWindow(connection);
        const bool keyboard = XGrabKeyboard(connection, root, False, GrabModeAsync, GrabModeAsync,
                                            CurrentTime) == GrabSuccess;
        if (keyboard) XUngrabKeyboard(connection, CurrentTime);
        const bool pointer = XGrabPointer(connection, root, False, ButtonPressMask, GrabModeAsync,
                                          GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        if (pointer) XUngrabPointer(connection, CurrentTime);
        XSync(connection, False);
        return keyboard && pointer;
    }

  private:
    TXConnection x_;
};

}  // namespace

class WindowE2eTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TDesktopSession> session_;
    double scale_ = 1.0;

    TDesktopUser& User() { return session_->User(); }
    unsigned long Window() const { return session_->Window(); }
    QProcess& Quendra() { return session_->Program(); }

    QProcessEnvironment QuendraEnvironment(const QString& locale) const {
        QProcessEnvironment environment = session_->Environment(locale);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // In a sanitizer build: libdbus's own leak at exit is not Quendra's.
        const QString lsan = environment.value("LSAN_OPTIONS");
        environment.insert("LSAN_OPTIONS", (lsan.isEmpty() ? "" : lsan + ":") +
                                               "suppressions=" QUENDRA_E2E_LSAN_SUPPRESSIONS);
        return environment;
    }

    // Starts Quendra as a person does on a desktop: the window opens and gets
    // the keyboard focus. The links open through the fake opener.
    void StartQuendra(const QString& locale) {
        session_ = std::make_unique<TDesktopSession>();
        QVERIFY2(session_->Start(), qPrintable(session_->Error()));
        QVERIFY2(session_->InstallOpener({"xdg-open"}), qPrintable(session_->Error()));
        QVERIFY2(session_->Launch(QStringLiteral(QUENDRA_INSTALLED_EXECUTABLE), {},
                                  QuendraEnvironment(locale), kWindowTitle, kStartTimeoutMs),
                 qPrintable(session_->Error()));
        const QRect geometry = User().Geometry(Window());
        scale_ = geometry.width() / double(kDesignWidth);
        QCOMPARE(geometry.height(), qRound(kDesignHeight * scale_));
    }

    QPoint At(const TSpot& spot, double across = 0.5, double down = 0.5) const {
        return QPoint(qRound((spot.left + spot.width * across) * scale_),
                      qRound((spot.top + spot.height * down) * scale_));
    }

    bool Click(const TSpot& spot) { return User().Click(Window(), At(spot)); }

    // Clicks into a field, selects its text and types over it.
    bool Fill(const TSpot& field, const QString& text) {
        return Click(field) && User().Keys({"ctrl+a"}) && User().Type(text);
    }

    // Clicks into a field, selects its whole text and copies it.
    QString CopyField(const TSpot& field) {
        if (!Click(field) || !User().Keys({"ctrl+a"})) return "(could not select the field)";
        return User().Copy().value_or("(nothing copied: " + User().Error() + ")");
    }

    QString CopyResult() {
        return User().Copy().value_or("(nothing copied: " + User().Error() + ")");
    }

    // Waits for the error box (the window titled "Quendra") to take the
    // focus and copies its message: a triple click on the text selects it
    // whole, Ctrl+C copies it.
    QString CopyErrorBoxText(unsigned long* box) {
        *box = User().WaitForWindow(kBoxTitle);
        if (*box == 0) return "(no error box: " + User().Error() + ")";
        if (!User().WaitForFocus(*box)) return "(the error box has no focus)";
        const QRect geometry = User().Geometry(*box);
        const QPoint text(qRound(geometry.width() * 0.6), qRound(geometry.height() * 0.2));
        if (!User().Click(*box, text, 1, 3)) return "(could not click the message)";
        return CopyResult();
    }

    QStringList OpenerCalls() const { return session_->OpenerCalls(); }

    bool WaitForEnd() { return session_->WaitForEnd(kEndTimeoutMs); }

  private slots:
    void cleanup() {
        if (QTest::currentTestFailed() && session_ != nullptr)
            session_->KeepEvidence(
                QStringLiteral(QUENDRA_E2E_FAILURE_DIR),
                QString("%1-%2").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
        session_.reset();
    }

    // A timestamp typed into "Unix timestamp", the offset set with the
    // spinner's arrows, "Unix to DateTime" clicked: the whole date and time
    // is selected at once and copied; every part is copied from its field.
    void unixToDateTime_data() { AddUnixToDateTimeRows(TFrontEnd::Qt); }

    void unixToDateTime() {
        QFETCH(TUnixToDateTimeRow, row);
        StartQuendra(row.locale);
        if (QTest::currentTestFailed()) return;

        QVERIFY(Fill(kTimestampIn, row.timestamp));
        for (int i = 0; i < row.upClicks; ++i)
            QVERIFY(User().Click(Window(), At(kOffsetSpinner, 0.5, 0.25)));
        for (int i = 0; i < row.downClicks; ++i)
            QVERIFY(User().Click(Window(), At(kOffsetSpinner, 0.5, 0.75)));
        QVERIFY(Click(kUnixToDateTime));
        QCOMPARE(CopyResult(), row.whole);
        for (int i = 0; i < row.parts.size(); ++i)
            QCOMPARE(CopyField(kDateTimeParts[i]), row.parts[i]);
        QCOMPARE(CopyField(kOffsetOut), row.offset);
    }

    // The date typed into the picker (reached by Tab from "Quit", which
    // selects its first part), hour, minute, second and offset typed into
    // their fields, "DateTime to Unix" clicked: the timestamp is selected at
    // once and copied; the picked day, month and year stand in their fields.
    void dateTimeToUnix_data() { AddDateTimeToUnixRows(TFrontEnd::Qt); }

    void dateTimeToUnix() {
        QFETCH(TDateTimeToUnixRow, row);
        StartQuendra(row.locale);
        if (QTest::currentTestFailed()) return;

        QVERIFY(User().Keys({"Tab"}));
        for (int i = 0; i < row.typedDate.size(); ++i) {
            if (i > 0) QVERIFY(User().Keys({"Right"}));
            QVERIFY(User().Type(row.typedDate[i]));
        }
        QVERIFY(Fill(kHourIn, row.time[0]));
        QVERIFY(Fill(kMinuteIn, row.time[1]));
        QVERIFY(Fill(kSecondIn, row.time[2]));
        QVERIFY(Fill(kOffsetIn, row.offset));
        QVERIFY(Click(kDateTimeToUnix));
        QCOMPARE(CopyResult(), row.timestamp);
        QCOMPARE(CopyField(kDayIn), row.date[0]);
        QCOMPARE(CopyField(kMonthIn), row.date[1]);
        QCOMPARE(CopyField(kYearIn), row.date[2]);
        QCOMPARE(CopyField(kTimestampOut), row.timestamp);
    }

    // A timestamp copied with its line break, as from a terminal, pasted
    // into "Unix timestamp" with Ctrl+V or the middle button: the field
    // takes it without the line break and the command converts it.
    void pastedLineBreakIsDropped_data() {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("button");  // 0: Ctrl+V after a left click
        QTest::newRow("Ctrl+V") << "clipboard" << 0;
        QTest::newRow("middle button") << "primary" << 2;
    }
    void pastedLineBreakIsDropped() {
        QFETCH(QString, selection);
        QFETCH(int, button);
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QVERIFY2(User().Offer("1105122190\n", selection), qPrintable(User().Error()));
        if (button == 0)
            QVERIFY(Click(kTimestampIn) && User().Keys({"ctrl+v"}));
        else
            QVERIFY(User().Click(Window(), At(kTimestampIn), button));
        QVERIFY(Click(kUnixToDateTime));
        QCOMPARE(CopyResult(), QStringLiteral("07.01.2005 18:23:10"));
        QCOMPARE(CopyField(kTimestampIn), QStringLiteral("1105122190"));
    }

    // The calendar without the mouse: F4 or Alt+Down drops it down on the
    // date typed, the arrow keys move the day, Enter takes it and Esc leaves
    // the date as it was. The next input waits until the calendar is off the
    // screen and has let go of the keyboard and the pointer, as a person sees
    // it close before going on: input sent while it is still closing may go
    // to it.
    void calendarByKeyboard_data() {
        QTest::addColumn<QString>("dropDown");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("date");
        QTest::newRow("F4, a day on, Enter")
            << "F4" << QStringList{"Right", "Return"} << QStringList{"8", "1", "2005"};
        QTest::newRow("Alt+Down, a week on, Enter")
            << "alt+Down" << QStringList{"Down", "Return"} << QStringList{"14", "1", "2005"};
        QTest::newRow("F4, a day on, Esc")
            << "F4" << QStringList{"Right", "Escape"} << QStringList{"7", "1", "2005"};
    }
    void calendarByKeyboard() {
        QFETCH(QString, dropDown);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, date);
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        TPopUpWatch watch(session_->Display().Name());
        QVERIFY(watch.Connected());
        QVERIFY(User().Keys({"Tab"}));
        QVERIFY(User().Type("07012005"));
        QVERIFY(User().Keys({dropDown}));
        QTRY_VERIFY_WITH_TIMEOUT(watch.PopUpShown(), kStartTimeoutMs);
        for (const QString& key : keys) QVERIFY(User().Keys({key}));
        QTRY_VERIFY_WITH_TIMEOUT(!watch.PopUpShown() && watch.InputFree(), kStartTimeoutMs);
        QVERIFY(Click(kDateTimeToUnix));
        QCOMPARE(CopyField(kDayIn), date[0]);
        QCOMPARE(CopyField(kMonthIn), date[1]);
        QCOMPARE(CopyField(kYearIn), date[2]);
    }

    // Without the mouse: the window opens in the middle of the screen with
    // the focus on "Quit"; Tab or Shift+Tab reaches "Unix timestamp", the
    // timestamp is typed, then "Unix to DateTime" is reached and pressed
    // with Space or Enter; from the result, Tab reaches "Quit" again and
    // Enter ends the program.
    void keyboardOnly_data() { AddKeyboardRows(TFrontEnd::Qt); }

    void keyboardOnly() {
        QFETCH(TKeyboardRow, row);
        StartQuendra(row.locale);
        if (QTest::currentTestFailed()) return;
        const QRect geometry = User().Geometry(Window());
        QCOMPARE(geometry.left(), (TVirtualDisplay::kScreenWidth - geometry.width()) / 2);
        QCOMPARE(geometry.top(), (TVirtualDisplay::kScreenHeight - geometry.height()) / 2);

        QVERIFY(User().Keys(row.keysToField));
        QVERIFY(User().Type(row.timestamp));
        QVERIFY(User().Keys(row.keysToRun));
        QCOMPARE(CopyResult(), row.whole);
        QVERIFY(User().Keys({"Tab", "Return"}));
        QVERIFY(WaitForEnd());
        QCOMPARE(Quendra().exitCode(), 0);
    }

    // "Unix to DateTime" with an empty timestamp: a box titled "Quendra"
    // says why, with a full stop. While it is up the window takes no clicks
    // ("Quit" does nothing). Enter closes it; the focus is back on the
    // button, so Enter runs the command again and the box comes again.
    // After that the window converts as before.
    void errorBox() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QVERIFY(Click(kUnixToDateTime));
        unsigned long box = 0;
        QCOMPARE(CopyErrorBoxText(&box), QString("'' ist kein gültiger Gleitkommawert."));
        QCOMPARE(User().WindowTitle(box), kBoxTitle);

        QVERIFY(Click(kQuit));
        QVERIFY(!Quendra().waitForFinished(300));
        QCOMPARE(User().WaitForWindow(kBoxTitle), box);
        QVERIFY2(User().WaitForFocus(box), qPrintable(User().Error()));

        QVERIFY(User().Keys({"Return"}));
        QVERIFY2(User().WaitForNoWindow(kBoxTitle), qPrintable(User().Error()));
        QVERIFY(User().WaitForFocus(Window()));
        QVERIFY(User().Keys({"Return"}));
        QCOMPARE(CopyErrorBoxText(&box), QString("'' ist kein gültiger Gleitkommawert."));
        QVERIFY(User().Keys({"Return"}));
        QVERIFY2(User().WaitForNoWindow(kBoxTitle), qPrintable(User().Error()));

        QVERIFY(User().WaitForFocus(Window()));
        QVERIFY(Fill(kTimestampIn, "86399"));
        QVERIFY(Click(kUnixToDateTime));
        QCOMPARE(CopyResult(), QString("01.01.1970 23:59:59"));
        QCOMPARE(Quendra().state(), QProcess::Running);
    }

    // Each press on a link, left or right button, opens it once, with the
    // scheme put in front; each press of a double click opens it again.
    void linksOpenWithTheDesktopOpener() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        const QString homepage = QStringLiteral("1|http://" QUENDRA_E2E_HOMEPAGE);
        const QString email = QStringLiteral("1|mailto:" QUENDRA_E2E_AUTHOR_EMAIL);

        QVERIFY(User().Click(Window(), At(kHomepageLink, 0.3), 1));
        QTRY_COMPARE_WITH_TIMEOUT(OpenerCalls(), QStringList{homepage}, 5000);
        QVERIFY(User().Click(Window(), At(kEmailLink, 0.3), 3));
        QTRY_COMPARE_WITH_TIMEOUT(OpenerCalls(), QStringList({homepage, email}), 5000);
        QVERIFY(User().Click(Window(), At(kHomepageLink, 0.3), 1, 2));
        QTRY_COMPARE_WITH_TIMEOUT(OpenerCalls(), QStringList({homepage, email, homepage, homepage}),
                                  5000);
        QVERIFY(User().WaitForNoWindow(kBoxTitle, 0));
    }

    // The opener fails (exit status 3): a box titled "Quendra" names the link
    // and the status. After Enter the window carries on.
    void linkThatCannotOpenShowsBox() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QVERIFY(session_->SetOpenerStatus(3));

        QVERIFY(User().Click(Window(), At(kHomepageLink, 0.3)));
        unsigned long box = 0;
        QCOMPARE(CopyErrorBoxText(&box),
                 QString("ShellExecute \"" QUENDRA_E2E_HOMEPAGE "\" Failed with Error: 3."));
        QCOMPARE(User().WindowTitle(box), kBoxTitle);
        QVERIFY(User().Keys({"Return"}));
        QVERIFY2(User().WaitForNoWindow(kBoxTitle), qPrintable(User().Error()));

        QVERIFY(User().WaitForFocus(Window()));
        QVERIFY(Fill(kTimestampIn, "86399"));
        QVERIFY(Click(kUnixToDateTime));
        QCOMPARE(CopyResult(), QString("01.01.1970 23:59:59"));
    }

    void endsWithExitCodeZero_data() { AddExitRows(); }

    void endsWithExitCodeZero() {
        QFETCH(QString, how);
        StartQuendra("en_US.UTF-8");
        if (QTest::currentTestFailed()) return;
        if (how == "click") {
            QVERIFY(Click(kQuit));
        } else if (how == "alt+q") {
            // Q alone is text there; Alt+Q is the accelerator of "Quit".
            QVERIFY(Fill(kTimestampIn, "q"));
            QCOMPARE(CopyField(kTimestampIn), QString("q"));
            QVERIFY(User().Keys({"alt+q"}));
        } else if (how == "enter") {
            QVERIFY(User().Keys({"Return"}));
        } else {
            // What a window manager sends when its close button is clicked.
            QVERIFY(session_->Display().SendCloseRequest(Window()));
        }
        QVERIFY2(WaitForEnd(), "Quendra did not end");
        QCOMPARE(Quendra().exitCode(), 0);
        QVERIFY(User().WaitForNoWindow(kWindowTitle, 0));
    }
};

QTEST_GUILESS_MAIN(WindowE2eTest)
#include "window_e2e_test.moc"
