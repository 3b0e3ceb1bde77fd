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
#include <QTemporaryDir>
#include <memory>

#include <X11/Xlib.h>

#include "desktop_user.h"
#include "virtual_display.h"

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

// The opener that the links call: records its arguments, one call a line
// ("<number of arguments>|<arguments>"), and exits with the status that the
// test left in the file "status" beside it (0 when there is none).
const char* const kFakeOpener = R"(#!/bin/sh
here=$(dirname "$0")
printf '%s|%s\n' "$#" "$*" >> "$here/calls"
status=$(cat "$here/status" 2>/dev/null || echo 0)
exit "$status"
)";

// Asks the X server whether a pop-up (an override-redirect window, as the
// dropped calendar is) is on the screen, and whether any client still holds
// the keyboard or the pointer grabbed, as a pop-up does while it is open.
class TPopUpWatch {
  public:
    explicit TPopUpWatch(const QString& display)
        : connection_(XOpenDisplay(display.toLocal8Bit().constData())) {}
    ~TPopUpWatch() {
        if (connection_ != nullptr) XCloseDisplay(connection_);
    }
    TPopUpWatch(const TPopUpWatch&) = delete;
    TPopUpWatch& operator=(const TPopUpWatch&) = delete;

    bool Connected() const { return connection_ != nullptr; }

    bool PopUpShown() {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children,
                       &count) == 0)
            return false;
        bool shown = false;
        for (unsigned int i = 0; i < count && !shown; ++i) {
            XWindowAttributes attributes = {};
            shown = XGetWindowAttributes(connection_, children[i], &attributes) != 0 &&
                    attributes.override_redirect && attributes.map_state == IsViewable;
        }
        if (children != nullptr) XFree(children);
        return shown;
    }

    // True when the test itself can grab both, and so no one else holds
    // them; the grabs are let go at once.
    bool InputFree() {
        const Window root = DefaultRootWindow(connection_);
        const bool keyboard = XGrabKeyboard(connection_, root, False, GrabModeAsync, GrabModeAsync,
                                            CurrentTime) == GrabSuccess;
        if (keyboard) XUngrabKeyboard(connection_, CurrentTime);
        const bool pointer = XGrabPointer(connection_, root, False, ButtonPressMask, GrabModeAsync,
                                          GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        if (pointer) XUngrabPointer(connection_, CurrentTime);
        XSync(connection_, False);
        return keyboard && pointer;
    }

  private:
    Display* connection_;
};

}  // namespace

class WindowE2eTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TVirtualDisplay> display_;
    std::unique_ptr<TDesktopUser> user_;
    std::unique_ptr<QTemporaryDir> home_;
    QProcess quendra_;
    unsigned long window_ = 0;
    double scale_ = 1.0;

    QString OpenerFile(const QString& name) const { return home_->filePath("opener/" + name); }

    bool PrepareOpener() {
        if (!QDir(home_->path()).mkpath("opener")) return false;
        QFile opener(OpenerFile("xdg-open"));
        if (!opener.open(QIODevice::WriteOnly)) return false;
        opener.write(kFakeOpener);
        opener.close();
        return opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
    }

    QProcessEnvironment QuendraEnvironment(const QString& locale) const {
        QProcessEnvironment environment =
            display_->Environment(QProcessEnvironment::systemEnvironment());
        environment.insert("LC_ALL", locale);
        environment.insert("TZ", "Europe/Berlin");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_RUNTIME_DIR", home_->path());
        environment.insert("PATH", home_->filePath("opener") + ":" + environment.value("PATH"));
        // In a sanitizer build: libdbus's own leak at exit is not Quendra's.
        const QString lsan = environment.value("LSAN_OPTIONS");
        environment.insert("LSAN_OPTIONS", (lsan.isEmpty() ? "" : lsan + ":") +
                                               "suppressions=" QUENDRA_E2E_LSAN_SUPPRESSIONS);
        return environment;
    }

    // Starts Quendra as a person does on a desktop: the window opens and gets
    // the keyboard focus.
    void StartQuendra(const QString& locale) {
        display_ = std::make_unique<TVirtualDisplay>();
        QVERIFY2(display_->Start(), qPrintable(display_->Error()));
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        QVERIFY(PrepareOpener());
        user_ = std::make_unique<TDesktopUser>(
            display_->Environment(QProcessEnvironment::systemEnvironment()));

        quendra_.setProcessEnvironment(QuendraEnvironment(locale));
        quendra_.setProcessChannelMode(QProcess::MergedChannels);
        quendra_.setStandardInputFile(QProcess::nullDevice());
        quendra_.setChildProcessModifier(EndWithParent);
        quendra_.start(QStringLiteral(QUENDRA_INSTALLED_EXECUTABLE), {});
        QVERIFY2(quendra_.waitForStarted(), qPrintable(quendra_.errorString()));
        window_ = user_->WaitForWindow(kWindowTitle, kStartTimeoutMs);
        QVERIFY2(window_ != 0, qPrintable(user_->Error()));
        const QRect geometry = user_->Geometry(window_);
        scale_ = geometry.width() / double(kDesignWidth);
        QCOMPARE(geometry.height(), qRound(kDesignHeight * scale_));
        QVERIFY(user_->Focus(window_));
    }

    QPoint At(const TSpot& spot, double across = 0.5, double down = 0.5) const {
        return QPoint(qRound((spot.left + spot.width * across) * scale_),
                      qRound((spot.top + spot.height * down) * scale_));
    }

    bool Click(const TSpot& spot) { return user_->Click(window_, At(spot)); }

    // Clicks into a field, selects its text and types over it.
    bool Fill(const TSpot& field, const QString& text) {
        return Click(field) && user_->Keys({"ctrl+a"}) && user_->Type(text);
    }

    // Clicks into a field, selects its whole text and copies it.
    QString CopyField(const TSpot& field) {
        if (!Click(field) || !user_->Keys({"ctrl+a"})) return "(could not select the field)";
        return user_->Copy().value_or("(nothing copied: " + user_->Error() + ")");
    }

    QString CopyResult() {
        return user_->Copy().value_or("(nothing copied: " + user_->Error() + ")");
    }

    // Waits for the error box (the window titled "Quendra") to take the
    // focus and copies its message: a triple click on the text selects it
    // whole, Ctrl+C copies it.
    QString CopyErrorBoxText(unsigned long* box) {
        *box = user_->WaitForWindow(kBoxTitle);
        if (*box == 0) return "(no error box: " + user_->Error() + ")";
        if (!user_->WaitForFocus(*box)) return "(the error box has no focus)";
        const QRect geometry = user_->Geometry(*box);
        const QPoint text(qRound(geometry.width() * 0.6), qRound(geometry.height() * 0.2));
        if (!user_->Click(*box, text, 1, 3)) return "(could not click the message)";
        return CopyResult();
    }

    QStringList OpenerCalls() const {
        QFile calls(OpenerFile("calls"));
        if (!calls.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    bool WaitForEnd() {
        return quendra_.waitForFinished(kEndTimeoutMs) &&
               quendra_.exitStatus() == QProcess::NormalExit;
    }

    void KeepEvidence() {
        const QString name =
            QString("%1-%2").arg(QTest::currentTestFunction(), QTest::currentDataTag());
        const QString folder = QStringLiteral(QUENDRA_E2E_FAILURE_DIR);
        QDir().mkpath(folder);
        const QString screenshot = folder + "/" + QString(name).replace(' ', '_') + ".png";
        if (display_ != nullptr && display_->SaveScreenshot(screenshot))
            qWarning("Screenshot of the failure: %s", qPrintable(screenshot));
        qWarning("Quendra's output:\n%s", quendra_.readAll().constData());
    }

  private slots:
    void cleanup() {
        if (QTest::currentTestFailed()) KeepEvidence();
        if (quendra_.state() != QProcess::NotRunning) {
            quendra_.terminate();
            if (!quendra_.waitForFinished(kEndTimeoutMs)) {
                quendra_.kill();
                quendra_.waitForFinished();
            }
        }
        user_.reset();
        display_.reset();
        home_.reset();
        window_ = 0;
    }

    // A timestamp typed into "Unix timestamp", the offset set with the
    // spinner's arrows, "Unix to DateTime" clicked: the whole date and time
    // is selected at once and copied; every part is copied from its field.
    void unixToDateTime_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<int>("upClicks");
        QTest::addColumn<int>("downClicks");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("whole");

        const QStringList parts = {"7", "1", "2005", "19", "23", "10"};
        QTest::newRow("German") << "de_DE.UTF-8"
                                << "1105122190" << 2 << 1 << "1" << parts << "07.01.2005 19:23:10";
        QTest::newRow("English") << "en_US.UTF-8"
                                 << "1105122190.5" << 2 << 1 << "1" << parts
                                 << "01/07/2005 07:23:10 PM";
        QTest::newRow("German, before 1970, west of UTC")
            << "de_DE.UTF-8"
            << "-86400,25" << 0 << 2 << "-2" << QStringList{"30", "12", "1969", "21", "59", "59"}
            << "30.12.1969 21:59:59";
    }

    void unixToDateTime() {
        QFETCH(QString, locale);
        QFETCH(QString, timestamp);
        QFETCH(int, upClicks);
        QFETCH(int, downClicks);
        QFETCH(QString, offset);
        QFETCH(QStringList, parts);
        QFETCH(QString, whole);
        StartQuendra(locale);
        if (QTest::currentTestFailed()) return;

        QVERIFY(Fill(kTimestampIn, timestamp));
        for (int i = 0; i < upClicks; ++i)
            QVERIFY(user_->Click(window_, At(kOffsetSpinner, 0.5, 0.25)));
        for (int i = 0; i < downClicks; ++i)
            QVERIFY(user_->Click(window_, At(kOffsetSpinner, 0.5, 0.75)));
        QVERIFY(Click(kUnixToDateTime));
        QCOMPARE(CopyResult(), whole);
        for (int i = 0; i < parts.size(); ++i) QCOMPARE(CopyField(kDateTimeParts[i]), parts[i]);
        QCOMPARE(CopyField(kOffsetOut), offset);
    }

    // The date typed into the picker (reached by Tab from "Quit", which
    // selects its first part), hour, minute, second and offset typed into
    // their fields, "DateTime to Unix" clicked: the timestamp is selected at
    // once and copied; the picked day, month and year stand in their fields.
    void dateTimeToUnix_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typedDate");
        QTest::addColumn<QStringList>("time");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<QString>("timestamp");

        QTest::newRow("German") << "de_DE.UTF-8"
                                << "07012005" << QStringList{"19", "23", "10"} << "1"
                                << QStringList{"7", "1", "2005"} << "1105122190";
        QTest::newRow("English") << "en_US.UTF-8"
                                 << "01072005" << QStringList{"19", "23", "10"} << "1.5"
                                 << QStringList{"7", "1", "2005"} << "1105120390";
        QTest::newRow("German, after a leap day, west of UTC")
            << "de_DE.UTF-8"
            << "01032004" << QStringList{"0", "0", "0"} << "-3,5" << QStringList{"1", "3", "2004"}
            << "1078111800";
        // Typed with the separators, as it is written: each one moves on to
        // the next part of the date and the focus stays in the picker. The
        // leap day survives the months on the way that lack it.
        QTest::newRow("German leap day with separators")
            << "de_DE.UTF-8"
            << "29.02.2024" << QStringList{"0", "0", "0"} << "0" << QStringList{"29", "2", "2024"}
            << "1709164800";
        QTest::newRow("English leap day with separators")
            << "en_US.UTF-8"
            << "02/29/2024" << QStringList{"0", "0", "0"} << "0" << QStringList{"29", "2", "2024"}
            << "1709164800";
        // The British short date has a two-digit year: 85 is 1985.
        QTest::newRow("British two-digit year") << "en_GB.UTF-8"
                                                << "010185" << QStringList{"0", "0", "0"} << "0"
                                                << QStringList{"1", "1", "1985"} << "473385600";
        QTest::newRow("British two-digit year with separators")
            << "en_GB.UTF-8"
            << "31/12/49" << QStringList{"23", "59", "59"} << "0" << QStringList{"31", "12", "2049"}
            << "2524607999";
    }

    void dateTimeToUnix() {
        QFETCH(QString, locale);
        QFETCH(QString, typedDate);
        QFETCH(QStringList, time);
        QFETCH(QString, offset);
        QFETCH(QStringList, date);
        QFETCH(QString, timestamp);
        StartQuendra(locale);
        if (QTest::currentTestFailed()) return;

        QVERIFY(user_->Keys({"Tab"}));
        QVERIFY(user_->Type(typedDate));
        QVERIFY(Fill(kHourIn, time[0]));
        QVERIFY(Fill(kMinuteIn, time[1]));
        QVERIFY(Fill(kSecondIn, time[2]));
        QVERIFY(Fill(kOffsetIn, offset));
        QVERIFY(Click(kDateTimeToUnix));
        QCOMPARE(CopyResult(), timestamp);
        QCOMPARE(CopyField(kDayIn), date[0]);
        QCOMPARE(CopyField(kMonthIn), date[1]);
        QCOMPARE(CopyField(kYearIn), date[2]);
        QCOMPARE(CopyField(kTimestampOut), timestamp);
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
        QVERIFY2(user_->Offer("1105122190\n", selection), qPrintable(user_->Error()));
        if (button == 0)
            QVERIFY(Click(kTimestampIn) && user_->Keys({"ctrl+v"}));
        else
            QVERIFY(user_->Click(window_, At(kTimestampIn), button));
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
        TPopUpWatch watch(display_->Name());
        QVERIFY(watch.Connected());
        QVERIFY(user_->Keys({"Tab"}));
        QVERIFY(user_->Type("07012005"));
        QVERIFY(user_->Keys({dropDown}));
        QTRY_VERIFY_WITH_TIMEOUT(watch.PopUpShown(), kStartTimeoutMs);
        for (const QString& key : keys) QVERIFY(user_->Keys({key}));
        QTRY_VERIFY_WITH_TIMEOUT(!watch.PopUpShown() && watch.InputFree(), kStartTimeoutMs);
        QVERIFY(Click(kDateTimeToUnix));
        QCOMPARE(CopyField(kDayIn), date[0]);
        QCOMPARE(CopyField(kMonthIn), date[1]);
        QCOMPARE(CopyField(kYearIn), date[2]);
    }

    // Without the mouse: the window opens in the middle of the screen with
    // the focus on "Quit"; Tab walks "Quit", date picker, "DateTime to
    // Unix", "Unix timestamp", "Unix to DateTime"; Space runs the button;
    // from the result, Tab reaches "Quit" again and Enter ends the program.
    void keyboardOnly() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        const QRect geometry = user_->Geometry(window_);
        QCOMPARE(geometry.left(), (TVirtualDisplay::kScreenWidth - geometry.width()) / 2);
        QCOMPARE(geometry.top(), (TVirtualDisplay::kScreenHeight - geometry.height()) / 2);

        QVERIFY(user_->Keys({"Tab", "Tab", "Tab"}));
        QVERIFY(user_->Type("86399"));
        QVERIFY(user_->Keys({"Tab", "space"}));
        QCOMPARE(CopyResult(), QString("01.01.1970 23:59:59"));
        QVERIFY(user_->Keys({"Tab", "Return"}));
        QVERIFY(WaitForEnd());
        QCOMPARE(quendra_.exitCode(), 0);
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
        QCOMPARE(user_->WindowTitle(box), kBoxTitle);

        QVERIFY(Click(kQuit));
        QVERIFY(!quendra_.waitForFinished(300));
        QCOMPARE(user_->WaitForWindow(kBoxTitle), box);
        QVERIFY2(user_->WaitForFocus(box), qPrintable(user_->Error()));

        QVERIFY(user_->Keys({"Return"}));
        QVERIFY2(user_->WaitForNoWindow(kBoxTitle), qPrintable(user_->Error()));
        QVERIFY(user_->WaitForFocus(window_));
        QVERIFY(user_->Keys({"Return"}));
        QCOMPARE(CopyErrorBoxText(&box), QString("'' ist kein gültiger Gleitkommawert."));
        QVERIFY(user_->Keys({"Return"}));
        QVERIFY2(user_->WaitForNoWindow(kBoxTitle), qPrintable(user_->Error()));

        QVERIFY(user_->WaitForFocus(window_));
        QVERIFY(Fill(kTimestampIn, "86399"));
        QVERIFY(Click(kUnixToDateTime));
        QCOMPARE(CopyResult(), QString("01.01.1970 23:59:59"));
        QCOMPARE(quendra_.state(), QProcess::Running);
    }

    // Each press on a link, left or right button, opens it once, with the
    // scheme put in front; each press of a double click opens it again.
    void linksOpenWithTheDesktopOpener() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        const QString homepage = QStringLiteral("1|http://" QUENDRA_E2E_HOMEPAGE);
        const QString email = QStringLiteral("1|mailto:" QUENDRA_E2E_AUTHOR_EMAIL);

        QVERIFY(user_->Click(window_, At(kHomepageLink, 0.3), 1));
        QTRY_COMPARE_WITH_TIMEOUT(OpenerCalls(), QStringList{homepage}, 5000);
        QVERIFY(user_->Click(window_, At(kEmailLink, 0.3), 3));
        QTRY_COMPARE_WITH_TIMEOUT(OpenerCalls(), QStringList({homepage, email}), 5000);
        QVERIFY(user_->Click(window_, At(kHomepageLink, 0.3), 1, 2));
        QTRY_COMPARE_WITH_TIMEOUT(OpenerCalls(), QStringList({homepage, email, homepage, homepage}),
                                  5000);
        QVERIFY(user_->WaitForNoWindow(kBoxTitle, 0));
    }

    // The opener fails (exit status 3): a box titled "Quendra" names the link
    // and the status. After Enter the window carries on.
    void linkThatCannotOpenShowsBox() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QFile status(OpenerFile("status"));
        QVERIFY(status.open(QIODevice::WriteOnly));
        status.write("3\n");
        status.close();

        QVERIFY(user_->Click(window_, At(kHomepageLink, 0.3)));
        unsigned long box = 0;
        QCOMPARE(CopyErrorBoxText(&box),
                 QString("ShellExecute \"" QUENDRA_E2E_HOMEPAGE "\" Failed with Error: 3."));
        QCOMPARE(user_->WindowTitle(box), kBoxTitle);
        QVERIFY(user_->Keys({"Return"}));
        QVERIFY2(user_->WaitForNoWindow(kBoxTitle), qPrintable(user_->Error()));

        QVERIFY(user_->WaitForFocus(window_));
        QVERIFY(Fill(kTimestampIn, "86399"));
        QVERIFY(Click(kUnixToDateTime));
        QCOMPARE(CopyResult(), QString("01.01.1970 23:59:59"));
    }

    // Every way out ends the program at once, without asking, with exit code 0.
    void endsWithExitCodeZero_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Quit clicked") << "click";
        QTest::newRow("Alt+Q in the timestamp field") << "alt+q";
        QTest::newRow("Enter right after start-up") << "enter";
        QTest::newRow("close button of the window") << "close";
    }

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
            QVERIFY(user_->Keys({"alt+q"}));
        } else if (how == "enter") {
            QVERIFY(user_->Keys({"Return"}));
        } else {
            // What a window manager sends when its close button is clicked.
            QVERIFY(display_->SendCloseRequest(window_));
        }
        QVERIFY2(WaitForEnd(), "Quendra did not end");
        QCOMPARE(quendra_.exitCode(), 0);
        QVERIFY(user_->WaitForNoWindow(kWindowTitle, 0));
    }
};

QTEST_GUILESS_MAIN(WindowE2eTest)
#include "window_e2e_test.moc"
