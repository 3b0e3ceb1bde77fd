// quendra.exe under Wine as a person meets it: started on an X server of the
// test's own, driven with real clicks and key presses, its results read from
// the clipboard after Ctrl+C. What X cannot show of a native window (the text
// of a message box, a tooltip, what a screen reader is told, where a day lies
// in a calendar) is read by window_reader.exe, a small Windows program run in
// the same Wine session.
// Every row starts its own server and its own Quendra, in a locale of its
// choosing and the time zone Europe/Berlin; a row that fails leaves a
// screenshot in the failure folder.
#include <QtTest>

#include <QDeadlineTimer>
#include <QProcess>
#include <cmath>
#include <memory>

#include "desktop_session.h"
#include "scenarios.h"
#include "window_layout.h"
#include "x_connection.h"

namespace {

using quendra_window::TControl;

const QString kWindowTitle = QStringLiteral("Quendra by Tovenby");
const QString kBoxTitle = QStringLiteral("Quendra");
// The first start in a prefix sets up its desktop, which takes a while.
constexpr int kStartTimeoutMs = 60000;
constexpr int kEndTimeoutMs = 20000;
constexpr int kReaderTimeoutMs = 20000;

QProcessEnvironment WithWine(QProcessEnvironment environment) {
    environment.insert("WINEPREFIX", QUENDRA_WINE_PREFIX);
    environment.insert("WINEDEBUG", "-all");
    environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
    return environment;
}

// Ends everything Wine runs in the prefix and waits until it has ended, so
// the next row starts on a fresh desktop of its own display.
void EndWine() {
    QProcess server;
    server.setProcessEnvironment(WithWine(QProcessEnvironment::systemEnvironment()));
    server.start(QUENDRA_WINESERVER, {"-k"});
    server.waitForFinished(kEndTimeoutMs);
    server.start(QUENDRA_WINESERVER, {"-w"});
    server.waitForFinished(kEndTimeoutMs);
}

}  // namespace

class WindowsE2eTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TDesktopSession> session_;
    std::unique_ptr<TXConnection> x_;
    double scale_ = 1.0;

    TDesktopUser& User() { return session_->User(); }
    unsigned long Window() const { return session_->Window(); }

    // Wine hands web links to xdg-open and mail links to xdg-email, looked up
    // on PATH. `overrides` are added to Wine's DLL overrides.
    void StartQuendra(const QString& locale, const QString& overrides = {}) {
        session_ = std::make_unique<TDesktopSession>();
        QVERIFY2(session_->Start(), qPrintable(session_->Error()));
        QVERIFY2(session_->InstallOpener({"xdg-open", "xdg-email"}), qPrintable(session_->Error()));
        QProcessEnvironment environment = WithWine(session_->Environment(locale));
        if (!overrides.isEmpty())
            environment.insert("WINEDLLOVERRIDES",
                               environment.value("WINEDLLOVERRIDES") + ";" + overrides);
        QVERIFY2(session_->Launch(QUENDRA_WINE, {QUENDRA_WINDOWS_EXECUTABLE}, environment,
                                  kWindowTitle, kStartTimeoutMs),
                 qPrintable(session_->Error()));
        // The X window is the client area, scaled as a whole.
        const QRect geometry = User().Geometry(Window());
        const auto& design = quendra_window::Window();
        scale_ = geometry.width() / double(design.ClientWidth);
        QVERIFY(std::abs(geometry.height() - design.ClientHeight * scale_) <= 1);
    }

    // A point inside a control, from the shared description of the window,
    // in the window's client area.
    QPoint At(TControl id, double across = 0.5, double down = 0.5) const {
        const auto& info = quendra_window::Control(id);
        double left = info.Place.Left;
        double top = info.Place.Top;
        if (info.Parent != TControl::Form1) {
            left += quendra_window::Control(info.Parent).Place.Left;
            top += quendra_window::Control(info.Parent).Place.Top;
        }
        return QPoint(qRound((left + info.Place.Width * across) * scale_),
                      qRound((top + info.Place.Height * down) * scale_));
    }

    bool Click(TControl id) { return User().Click(Window(), At(id)); }

    // The native field has no Ctrl+A: Home, then Shift+End selects the text.
    bool Select(TControl field) { return Click(field) && User().Keys({"Home", "shift+End"}); }

    // Clicks into a field, selects its text and types over it.
    bool Fill(TControl field, const QString& text) {
        return Select(field) && (text.isEmpty() ? User().Keys({"Delete"}) : User().Type(text));
    }

    // Ctrl+C, then what the program put on the clipboard, read in the Wine
    // session itself (see window_reader.cpp). The clipboard is emptied
    // first, so an old text is never taken for the copy.
    QString CopyResult() {
        const QString emptied = Read({"empty-clipboard"});
        if (!emptied.isEmpty()) return emptied;
        if (!User().Keys({"ctrl+c"})) return "(could not press Ctrl+C)";
        return Read({"clipboard", QString::number(kReaderTimeoutMs)});
    }

    QString CopyField(TControl field) {
        if (!Select(field)) return "(could not select the field)";
        return CopyResult();
    }

    // What window_reader.exe answers, run under the same wineserver and
    // display as Quendra; "(...)" with the reason when it fails. The reader
    // gives a reason for every failure of its own; a failure without one is
    // Wine's, which now and then ends a program before it starts on a loaded
    // machine, so that one is tried again.
    QString Read(const QStringList& arguments) {
        QString answer;
        for (int attempt = 0; attempt < 3; ++attempt) {
            answer = ReadOnce(arguments);
            if (answer != "()") break;
        }
        return answer;
    }

    QString ReadOnce(const QStringList& arguments) {
        QProcess reader;
        reader.setProcessEnvironment(WithWine(session_->Environment("C.UTF-8")));
        reader.setChildProcessModifier(EndWithParent);
        reader.start(QUENDRA_WINE, QStringList{QUENDRA_WINDOWS_WINDOW_READER} + arguments);
        if (!reader.waitForFinished(kReaderTimeoutMs + kEndTimeoutMs)) {
            reader.kill();
            reader.waitForFinished();
            return "(window_reader did not finish)";
        }
        if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
            return "(" + QString::fromUtf8(reader.readAllStandardError()).trimmed() + ")";
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

    // Clicks the native picker's first part and types the date part by
    // part, Right between the parts.
    bool TypeDate(const QStringList& parts) {
        if (!User().Click(Window(), At(TControl::DateTimePicker2, 0.08))) return false;
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0 && !User().Keys({"Right"})) return false;
            if (!User().Type(parts[i])) return false;
        }
        return true;
    }

    // The top-level X window that the server shows at `point` of Quendra's
    // window: Quendra's own, or a pop-up lying over it; 0 for none.
    unsigned long TopWindowAt(QPoint point) {
        if (x_ == nullptr) x_ = std::make_unique<TXConnection>(session_->Display().Name());
        return x_->TopLevelAt(User().Geometry(Window()).topLeft() + point);
    }

    // Clicks `what` ("next", "prev" or a date "YYYY-MM-DD") in the picker's
    // open calendar, once the calendar shows it (asked of the calendar in
    // the Wine session) and its X window is up there. Returns the point
    // clicked, or a null point.
    QPoint ClickInCalendar(const QString& what, unsigned long* calendar) {
        const QString answer =
            Read({"calendar", kWindowTitle, what, QString::number(kReaderTimeoutMs)});
        const QStringList coordinates = answer.split(' ');
        if (coordinates.size() != 2) {
            qWarning("the calendar part %s was not found: %s", qPrintable(what),
                     qPrintable(answer));
            return {};
        }
        const QPoint point(coordinates[0].toInt(), coordinates[1].toInt());
        const QDeadlineTimer deadline(kReaderTimeoutMs);
        for (;;) {
            *calendar = TopWindowAt(point);
            if (*calendar != 0 && *calendar != Window()) break;
            if (deadline.hasExpired()) {
                qWarning("the calendar's X window did not come up");
                return {};
            }
            QTest::qWait(25);
        }
        return User().Click(Window(), point) ? point : QPoint();
    }

    QString BoxText() { return Read({"box", kBoxTitle, QString::number(kReaderTimeoutMs)}); }

    // Answers the error box with Enter (its OK button has the focus) and
    // waits until it has gone and the window has the focus again. There is
    // no window manager to hand the focus over, so the test does.
    void CloseBox() {
        const unsigned long box = User().WaitForWindow(kBoxTitle);
        QVERIFY2(box != 0, qPrintable(User().Error()));
        QVERIFY(User().Focus(box));
        QVERIFY(User().Keys({"Return"}));
        QVERIFY2(User().WaitForNoWindow(kBoxTitle), qPrintable(User().Error()));
        QVERIFY(User().Focus(Window()));
    }

  private slots:
    void cleanup() {
        if (QTest::currentTestFailed() && session_ != nullptr)
            session_->KeepEvidence(
                QUENDRA_E2E_FAILURE_DIR,
                QString("%1-%2").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
        EndWine();
        x_.reset();
        session_.reset();
    }

    // A timestamp typed, the offset set by the spinner's arrows, "Unix to
    // DateTime" clicked: the whole date and time is selected and copied; so
    // is every part from its field, and the offset.
    void unixToDateTime_data() { AddUnixToDateTimeRows(TFrontEnd::Windows); }

    void unixToDateTime() {
        QFETCH(TUnixToDateTimeRow, row);
        StartQuendra(row.locale);
        if (QTest::currentTestFailed()) return;
        QVERIFY(Fill(TControl::Edit26, row.timestamp));
        for (int i = 0; i < row.upClicks; ++i)
            QVERIFY(User().Click(Window(), At(TControl::UpDown2, 0.5, 0.25)));
        for (int i = 0; i < row.downClicks; ++i)
            QVERIFY(User().Click(Window(), At(TControl::UpDown2, 0.5, 0.75)));
        QVERIFY(Click(TControl::Button2));
        QCOMPARE(CopyResult(), row.whole);
        const TControl fields[] = {TControl::Edit23, TControl::Edit24, TControl::Edit25,
                                   TControl::Edit27, TControl::Edit28, TControl::Edit29};
        for (int i = 0; i < row.parts.size(); ++i) QCOMPARE(CopyField(fields[i]), row.parts[i]);
        QCOMPARE(CopyField(TControl::Edit2), row.offset);
    }

    // The date typed into the native picker part by part (a click on its
    // first part, Right between the parts), the time and offset typed into
    // their fields, "DateTime to Unix" clicked: the timestamp is selected and
    // copied; the picked day, month and year stand in their fields.
    void dateTimeToUnix_data() { AddDateTimeToUnixRows(TFrontEnd::Windows); }

    void dateTimeToUnix() {
        QFETCH(TDateTimeToUnixRow, row);
        StartQuendra(row.locale);
        if (QTest::currentTestFailed()) return;

        QVERIFY(TypeDate(row.typedDate));
        QVERIFY(Fill(TControl::Edit20, row.time[0]));
        QVERIFY(Fill(TControl::Edit21, row.time[1]));
        QVERIFY(Fill(TControl::Edit22, row.time[2]));
        QVERIFY(Fill(TControl::Edit1, row.offset));
        QVERIFY(Click(TControl::Button3));
        QCOMPARE(CopyResult(), row.timestamp);
        QCOMPARE(CopyField(TControl::Edit12), row.date[0]);
        QCOMPARE(CopyField(TControl::Edit17), row.date[1]);
        QCOMPARE(CopyField(TControl::Edit18), row.date[2]);
        QCOMPARE(CopyField(TControl::Edit19), row.timestamp);
    }

    // The date picked as a person picks it: a date typed first, so the
    // calendar opens on a known month, the picker's drop-down arrow clicked,
    // the calendar's month arrows clicked, a day clicked. The calendar
    // closes; "DateTime to Unix" converts the picked day.
    void pickedDate_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("typedDate");
        QTest::addColumn<QStringList>("arrows");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("time");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<QString>("timestamp");
        QTest::newRow("German, a day of the month shown")
            << "de_DE.UTF-8" << QStringList{"7", "1", "2005"} << QStringList{} << "2005-01-21"
            << QStringList{"19", "23", "10"} << "1" << QStringList{"21", "1", "2005"}
            << "1106331790";
        QTest::newRow("English, back to a leap day")
            << "en_US.UTF-8" << QStringList{"3", "1", "2004"} << QStringList{"prev"} << "2004-02-29"
            << QStringList{"0", "0", "0"} << "0" << QStringList{"29", "2", "2004"} << "1078012800";
        QTest::newRow("German, on into the next year")
            << "de_DE.UTF-8" << QStringList{"15", "12", "2004"} << QStringList{"next"}
            << "2005-01-07" << QStringList{"19", "23", "10"} << "1" << QStringList{"7", "1", "2005"}
            << "1105122190";
    }

    void pickedDate() {
        QFETCH(QString, locale);
        QFETCH(QStringList, typedDate);
        QFETCH(QStringList, arrows);
        QFETCH(QString, picked);
        QFETCH(QStringList, time);
        QFETCH(QString, offset);
        QFETCH(QStringList, date);
        QFETCH(QString, timestamp);
        StartQuendra(locale);
        if (QTest::currentTestFailed()) return;
        QVERIFY(TypeDate(typedDate));
        QVERIFY(Fill(TControl::Edit20, time[0]));
        QVERIFY(Fill(TControl::Edit21, time[1]));
        QVERIFY(Fill(TControl::Edit22, time[2]));
        QVERIFY(Fill(TControl::Edit1, offset));

        // The drop-down arrow fills the picker's right end. (Wine answers
        // DTM_GETDATETIMEPICKERINFO, which would tell its place, with
        // nothing; a miss shows as a calendar that never opens.)
        QVERIFY(User().Click(Window(), At(TControl::DateTimePicker2, 0.96)));
        unsigned long calendar = 0;
        for (const QString& arrow : arrows) QVERIFY(!ClickInCalendar(arrow, &calendar).isNull());
        const QPoint day = ClickInCalendar(picked, &calendar);
        QVERIFY(!day.isNull());
        QCOMPARE(Read({"calendar-closed", kWindowTitle, QString::number(kReaderTimeoutMs)}),
                 QString());
        QTRY_VERIFY_WITH_TIMEOUT(TopWindowAt(day) != calendar, kReaderTimeoutMs);

        QVERIFY(Click(TControl::Button3));
        QCOMPARE(CopyResult(), timestamp);
        QCOMPARE(CopyField(TControl::Edit12), date[0]);
        QCOMPARE(CopyField(TControl::Edit17), date[1]);
        QCOMPARE(CopyField(TControl::Edit18), date[2]);
        QCOMPARE(CopyField(TControl::Edit19), timestamp);
    }

    // The window has no default and no cancel button: Enter and Esc in an
    // edit field or in the picker run no command and end nothing. (A
    // control with the id of OK or Cancel would run on them.)
    void enterAndEscRunNothing() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QVERIFY(Fill(TControl::Edit26, "86399"));
        QVERIFY(User().Keys({"Return", "Escape"}));
        QVERIFY(Fill(TControl::Edit20, "x"));
        QVERIFY(User().Keys({"Return", "Escape"}));
        QVERIFY(User().Click(Window(), At(TControl::DateTimePicker2, 0.08)));
        QVERIFY(User().Keys({"Return", "Escape"}));
        // The copy goes through the window's queue after the keys.
        QCOMPARE(CopyField(TControl::Edit30), QString("0"));
        QCOMPARE(CopyField(TControl::Edit12), QString("0"));
        QVERIFY(User().WaitForNoWindow(kBoxTitle, 0));
        QCOMPARE(session_->Program().state(), QProcess::Running);
        QVERIFY(Click(TControl::Button2));
        QCOMPARE(CopyResult(), QString("1.1.1970 23:59:59"));
    }

    // The Up and Down keys in an offset field step its spinner by 1 and stop
    // at 24 and -24, without wrapping round.
    void spinnerKeysStopAtTheBounds_data() {
        QTest::addColumn<int>("field");
        QTest::newRow("Timezone of DateTime to Unix") << int(TControl::Edit1);
        QTest::newRow("Timezone of Unix to DateTime") << int(TControl::Edit2);
    }

    void spinnerKeysStopAtTheBounds() {
        QFETCH(int, field);
        StartQuendra("en_US.UTF-8");
        if (QTest::currentTestFailed()) return;
        const TControl offset = TControl(field);
        QVERIFY(Click(offset));
        QVERIFY(User().Keys({"Up", "Up", "Up"}));
        QCOMPARE(CopyField(offset), QString("3"));
        QVERIFY(Click(offset) && User().Keys(QStringList(22, "Up")));
        QCOMPARE(CopyField(offset), QString("24"));
        QVERIFY(Click(offset) && User().Keys({"Down"}));
        QCOMPARE(CopyField(offset), QString("23"));
        QVERIFY(Click(offset) && User().Keys(QStringList(48, "Down")));
        QCOMPARE(CopyField(offset), QString("-24"));
    }

    // Without the mouse, from "Quit": Tab or Shift+Tab to the timestamp
    // field, the timestamp typed, on to "Unix to DateTime" and pressed; then
    // Tab from the result goes round to "Quit", and Enter there ends the
    // program.
    void keyboardOnly_data() { AddKeyboardRows(TFrontEnd::Windows); }

    void keyboardOnly() {
        QFETCH(TKeyboardRow, row);
        StartQuendra(row.locale);
        if (QTest::currentTestFailed()) return;
        QVERIFY(User().Keys(row.keysToField));
        QVERIFY(User().Type(row.timestamp));
        QVERIFY(User().Keys(row.keysToRun));
        QCOMPARE(CopyResult(), row.whole);
        QVERIFY(User().Keys({"Tab", "Return"}));
        QVERIFY2(session_->WaitForEnd(kEndTimeoutMs), "Quendra did not end");
        QCOMPARE(session_->Program().exitCode(), 0);
    }

    // A failed command shows one box, captioned "Quendra", with the core's
    // message and a full stop; OK closes it and gives the focus back to the
    // button, so Space runs the command again and the box comes again, once.
    // The field keeps what was typed, and the window converts afterwards.
    void errorBox_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        const int timestamp = int(TControl::Edit26);
        const int hour = int(TControl::Edit20);
        const int unix_to_date_time = int(TControl::Button2);
        const int date_time_to_unix = int(TControl::Button3);
        QTest::newRow("empty timestamp")
            << timestamp << "" << unix_to_date_time << "'' ist kein gültiger Gleitkommawert.";
        QTest::newRow("letters in the timestamp")
            << timestamp << "12x" << unix_to_date_time << "'12x' ist kein gültiger Gleitkommawert.";
        QTest::newRow("letters in the hour")
            << hour << "x" << date_time_to_unix << "'x' ist kein gültiger Integerwert.";
        QTest::newRow("letters in the offset") << int(TControl::Edit1) << "x" << date_time_to_unix
                                               << "'x' ist kein gültiger Gleitkommawert.";
    }

    void errorBox() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, button);
        QFETCH(QString, message);
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QVERIFY(Fill(TControl(field), text));
        QVERIFY(Click(TControl(button)));
        QCOMPARE(BoxText(), message);
        QCOMPARE(User().WindowTitle(User().WaitForWindow(kBoxTitle)), kBoxTitle);
        CloseBox();
        if (QTest::currentTestFailed()) return;
        // One box for one command: none follows.
        QVERIFY(User().WaitForNoWindow(kBoxTitle, 0));

        QVERIFY(User().Keys({"space"}));
        QCOMPARE(BoxText(), message);
        CloseBox();
        if (QTest::currentTestFailed()) return;
        QVERIFY(User().WaitForNoWindow(kBoxTitle, 0));
        if (!text.isEmpty()) QCOMPARE(CopyField(TControl(field)), text);

        QVERIFY(Fill(TControl::Edit26, "12"));
        QVERIFY(Click(TControl::Button2));
        QCOMPARE(CopyResult(), QString("1.1.1970 00:00:12"));
    }

    // Each press on a link, left or right button, hands the whole link, as
    // one argument, to the desktop's opener; no box comes.
    void linksOpenWithTheDesktopOpener() {
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        // Links size themselves to their text: pressed in their left third.
        QVERIFY(User().Click(Window(), At(TControl::psvWebLabel1, 0.3), 1));
        QStringList calls = session_->WaitForOpenerCalls(1, kEndTimeoutMs);
        QCOMPARE(calls.size(), 1);
        // Wine's browser bridge writes the home page with a closing slash.
        QCOMPARE(calls[0], QString("1|http://" QUENDRA_E2E_HOMEPAGE "/"));
        QVERIFY(User().Click(Window(), At(TControl::psvWebLabel2, 0.3), 3));
        calls = session_->WaitForOpenerCalls(2, kEndTimeoutMs);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1], QString("1|mailto:" QUENDRA_E2E_AUTHOR_EMAIL));
        QVERIFY(User().WaitForNoWindow(kBoxTitle, 0));
    }

    // The shell cannot start what opens web links (Wine's browser bridge is
    // switched off): one box names the link and the shell's error, and after
    // OK the window converts.
    void linkThatCannotOpenShowsBox() {
        StartQuendra("de_DE.UTF-8", "winebrowser.exe=d");
        if (QTest::currentTestFailed()) return;
        QVERIFY(User().Click(Window(), At(TControl::psvWebLabel1, 0.3)));
        QCOMPARE(BoxText(),
                 QString("ShellExecute \"" QUENDRA_E2E_HOMEPAGE "\" Failed with Error: 11."));
        CloseBox();
        if (QTest::currentTestFailed()) return;
        QVERIFY(session_->OpenerCalls().isEmpty());
        QVERIFY(Fill(TControl::Edit26, "86399"));
        QVERIFY(Click(TControl::Button2));
        QCOMPARE(CopyResult(), QString("1.1.1970 23:59:59"));
    }

    // The pointer resting on a link shows the link's tooltip.
    void linkTooltips_data() {
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("tip");
        QTest::newRow("homepage") << int(TControl::psvWebLabel1) << "Product homepage";
        QTest::newRow("email") << int(TControl::psvWebLabel2) << "Email to author";
    }

    void linkTooltips() {
        QFETCH(int, link);
        QFETCH(QString, tip);
        StartQuendra("en_US.UTF-8");
        if (QTest::currentTestFailed()) return;
        // Two moves inside the link: the tooltip follows moves over its tool.
        const TControl id = TControl(link);
        QVERIFY(User().Move(Window(), At(id, 0.2)));
        QVERIFY(User().Move(Window(), At(id, 0.3)));
        QCOMPARE(Read({"tip", QString::number(kReaderTimeoutMs)}), tip);
    }

    // What a screen reader names each field: the name the shared description
    // gives it, from the label right before it (a hidden one where the
    // caption is not the name, as for the whole date and time under "or").
    // Wine names a date picker by the date it shows, whatever precedes it,
    // so the picker's hidden label "Date" is left to Windows' own readers.
    void accessibleNames() {
        StartQuendra("en_US.UTF-8");
        if (QTest::currentTestFailed()) return;
        int fields = 0;
        for (const auto& info : quendra_window::Controls()) {
            if (info.Kind != quendra_window::TControlKind::Edit) continue;
            ++fields;
            const QPoint point = At(info.Id);
            const QString name = QString::fromUtf8(info.AccessibleName.data(),
                                                   qsizetype(info.AccessibleName.size()));
            const QString read = Read(
                {"name", kWindowTitle, QString::number(point.x()), QString::number(point.y())});
            QVERIFY2(
                read == name,
                qPrintable(
                    QString("%1 is named \"%2\", not \"%3\"").arg(info.Name.data(), read, name)));
        }
        QVERIFY(fields > 0);
    }

    // Texts no number has: very long ones, control characters, invalid
    // UTF-8 pasted or typed into every editable field. The program stays up,
    // shows one box per failed command, and converts afterwards.
    void badTextsNeverCrash_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("10 000 digits pasted") << QByteArray(10000, '7') << true;
        QTest::newRow("control characters pasted")
            << QByteArray("1\x01\x02\x1b[2J\x7f\t2\r3", 14) << true;
        QTest::newRow("invalid UTF-8 pasted") << QByteArray("12\xff\xfe\xc3(\xed\xa0\x80") << true;
        QTest::newRow("letters and symbols typed") << QByteArray("äöü€𝄞 <>&%s%n") << false;
    }

    void badTextsNeverCrash() {
        QFETCH(QByteArray, text);
        QFETCH(bool, pasted);
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        const TControl fields[] = {TControl::Edit20, TControl::Edit21, TControl::Edit22,
                                   TControl::Edit1,  TControl::Edit26, TControl::Edit2};
        if (pasted) QVERIFY2(User().OfferBytes(text, "clipboard"), qPrintable(User().Error()));
        for (TControl field : fields) {
            if (pasted)
                QVERIFY(Select(field) && User().Keys({"ctrl+v"}));
            else
                QVERIFY(Fill(field, QString::fromUtf8(text)));
        }
        for (TControl button : {TControl::Button3, TControl::Button2}) {
            QVERIFY(Click(button));
            const QString message = BoxText();
            QVERIFY2(!message.startsWith('('), qPrintable(message));
            CloseBox();
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(session_->Program().state(), QProcess::Running);
        for (TControl field : fields) QVERIFY(Fill(field, "1"));
        QVERIFY(Click(TControl::Button2));
        QCOMPARE(CopyResult(), QString("1.1.1970 01:00:01"));
    }

    // Beyond the rows both front ends share: Q on a focused button, Alt+F4,
    // and the user logging off.
    // A timestamp copied with its line break: the single-line field keeps
    // what comes before the first line break and drops the rest.
    void pastedLineBreak_data() {
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("line feed") << QByteArray("1105122190\nnext line");
        QTest::newRow("carriage return, line feed") << QByteArray("1105122190\r\n");
    }

    void pastedLineBreak() {
        QFETCH(QByteArray, copied);
        StartQuendra("de_DE.UTF-8");
        if (QTest::currentTestFailed()) return;
        QVERIFY2(User().OfferBytes(copied, "clipboard"), qPrintable(User().Error()));
        QVERIFY(Select(TControl::Edit26) && User().Keys({"ctrl+v"}));
        QCOMPARE(CopyField(TControl::Edit26), QString("1105122190"));
        QVERIFY(Click(TControl::Button2));
        QCOMPARE(CopyResult(), QString("7.1.2005 18:23:10"));
    }

    void endsWithExitCodeZero_data() {
        AddExitRows();
        QTest::newRow("Q on the focused Quit button") << "q";
        QTest::newRow("Alt+F4") << "alt+F4";
        QTest::newRow("log-off") << "log-off";
    }

    void endsWithExitCodeZero() {
        QFETCH(QString, how);
        StartQuendra("en_US.UTF-8");
        if (QTest::currentTestFailed()) return;
        if (how == "click") {
            QVERIFY(Click(TControl::Button1));
        } else if (how == "alt+q") {
            // Q alone is text there; Alt+Q is the accelerator of "Quit".
            QVERIFY(Fill(TControl::Edit26, "q"));
            QCOMPARE(CopyField(TControl::Edit26), QString("q"));
            QVERIFY(User().Keys({"alt+q"}));
        } else if (how == "enter") {
            QVERIFY(User().Keys({"Return"}));
        } else if (how == "q" || how == "alt+F4") {
            QVERIFY(User().Keys({how}));
        } else if (how == "log-off") {
            QCOMPARE(Read({"end-session", kWindowTitle}), QString());
        } else {
            QVERIFY(session_->Display().SendCloseRequest(Window()));
        }
        QVERIFY2(session_->WaitForEnd(kEndTimeoutMs), "Quendra did not end");
        QCOMPARE(session_->Program().exitCode(), 0);
        QVERIFY(User().WaitForNoWindow(kWindowTitle, 0));
    }
};

QTEST_GUILESS_MAIN(WindowsE2eTest)
#include "windows_e2e_test.moc"
