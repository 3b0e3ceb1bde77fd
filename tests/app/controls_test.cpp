// The window's own controls: spinner, date picker and link label.
#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

#include "date_time_picker.h"
#include "quendra/date_time.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"
#include "up_down.h"
#include "web_label.h"

namespace {

// Records the errors that escape an event handler, as the shell's error box
// would show them, and lets the loop go on.
class RecordingApplication : public QApplication {
  public:
    using QApplication::QApplication;

    // An error of another type than quendra::Exception passes on to the caller. After a caught one
    // the event counts as handled, so a test can go on and look at Escaped.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const quendra::Exception& error) {
            Escaped.append(QString::fromStdString(error.what()));
        }
        return true;
    }

    // Collects texts in the order the errors arrive. ControlsTest::init empties it, so a test sees
    // the errors of its own run.
    QStringList Escaped;
};

// The cast holds because main creates a RecordingApplication before any test runs; with a plain
// QApplication it would be undefined behaviour.
RecordingApplication& App() { return *static_cast<RecordingApplication*>(qApp); }

// A top-level window shown on the offscreen screen, for controls that need
// real geometry, focus and pointer events.
std::unique_ptr<QWidget> ShownHost() {
    // The window comes back hidden, so a test can still place and set up its controls before it
    // calls Show. Controls created with this window as parent are deleted with it.
    auto host = std::make_unique<QWidget>();
    host->resize(300, 120);
    host->move(20, 20);
    return host;
}

bool Show(QWidget& host) {
    host.show();
    host.activateWindow();
    // Gives false when the window does not become active in time. Callers check the result,
    // because key presses and focus checks mean nothing in an inactive window.
    return QTest::qWaitForWindowActive(&host);
}

// RegionalFormats as a test found them, restored when it ends.
struct RegionalFormatsGuard {
    // The copy is taken when the guard is created, so a test must declare the guard before it
    // changes the record. The destructor also runs when a failed check leaves the test early.
    quendra::TRegionalFormats saved = quendra::RegionalFormats;
    ~RegionalFormatsGuard() { quendra::RegionalFormats = saved; }
};

// A stand-in for the desktop's opener, first on PATH: it records each call
// as "<argument count>|<argument>|..." on a line of its own and exits with
// the status written by SetStatus ("crash" makes it kill itself).
class FakeOpener {
  public:
    // QString::arg puts the directory's path in place of each %1 and leaves %s to the shell's
    // printf. The script and its status file are complete before PATH leads to them, so no call
    // can find half an opener.
    FakeOpener() : oldPath_(qgetenv("PATH")) {
        const QString script = QStringLiteral(
                                   "#!/bin/sh\n"
                                   "{ printf '%s' \"$#\"; for a in \"$@\"; do printf '|%s' \"$a\"; "
                                   "done; printf '\\n'; } >> '%1/calls'\n"
                                   "status=$(cat '%1/status')\n"
                                   "if [ \"$status\" = crash ]; then kill -KILL $$; fi\n"
                                   "exit \"$status\"\n")
                                   .arg(dir_.path());
        QFile file(dir_.filePath(QStringLiteral("xdg-open")));
        if (file.open(QIODevice::WriteOnly)) file.write(script.toUtf8());
        file.close();
        // Without the execute permission the search along PATH would pass over the script.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetStatus("0");
        // The former PATH stays behind the directory, because the script itself needs cat from
        // there.
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
    }
    // PATH is restored first; dir_ then deletes its directory with the script and the recorded
    // calls as the members are destroyed.
    ~FakeOpener() { qputenv("PATH", oldPath_); }

    // Opening for writing cuts the file to nothing, so the new status replaces the old one. The
    // script reads it at each call, so a change counts from the next press on.
    void SetStatus(const char* status) {
        QFile file(dir_.filePath(QStringLiteral("status")));
        if (file.open(QIODevice::WriteOnly)) file.write(status);
    }
    // The list is empty until the first call has created the file. The script ends each line with
    // a newline, and SkipEmptyParts drops the empty piece after the last one. The opener runs as
    // its own process, so tests poll this list instead of reading it once.
    QStringList Calls() const {
        QFile file(dir_.filePath(QStringLiteral("calls")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

  private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

// The result counts days, with 0 on 30.12.1899 and 25569 on 01.01.1970, and tests add the time of
// day as a fraction: 0.25 is 06:00. Before day 0 the fraction grows away from zero, so -1.75 is
// 29.12.1899 at 18:00.
quendra::TDateTime Day(int year, int month, int day) {
    return quendra::CalendarToDateTime(static_cast<std::uint16_t>(year),
                                       static_cast<std::uint16_t>(month),
                                       static_cast<std::uint16_t>(day));
}

// An empty text stands for a regional setting without a separator, which is not the same as a NUL
// character. Of a longer text the first character counts.
std::optional<char> Separator(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text.at(0).toLatin1();
}

// A spinner bound to its field in a shown window, as the form places them.
struct SpinnerWindow {
    // Members are initialized in the order they are declared, so host must stay above the two
    // controls that take it as their parent. It owns them, which is why they are plain pointers.
    std::unique_ptr<QWidget> host = ShownHost();
    QLineEdit* field = new QLineEdit(host.get());
    TUpDown* spinner = new TUpDown(host.get());

    SpinnerWindow() {
        field->setGeometry(8, 72, 50, 21);
        spinner->setGeometry(58, 72, 15, 21);
        spinner->Min = -24;
        spinner->Max = 24;
        spinner->Increment = 1;
        // Binding the field makes the spinner write its position there, so from here on the field
        // shows 0 and not an empty text.
        spinner->SetAssociate(field);
    }
    // A character other than 'u' presses the down button, so the data rows must spell the arrows
    // in small letters.
    void Click(QChar arrow) const {
        QTest::mouseClick(arrow == u'u' ? spinner->UpButton() : spinner->DownButton(),
                          Qt::LeftButton);
    }
};

// A link label in a shown window, placed as the form places the first link.
struct LinkWindow {
    // Stays above label for the same reason as in SpinnerWindow: it must exist before the label is
    // created in it, and it deletes the label.
    std::unique_ptr<QWidget> host = ShownHost();
    TpsvWebLabel* label = new TpsvWebLabel(host.get());

    LinkWindow() {
        label->setGeometry(8, 35, 90, 13);
        label->setText(QStringLiteral("Product homepage"));
        label->setToolTip(QStringLiteral("Product homepage"));
        // The text holds no scheme. LinkType supplies it, so a test that changes one of the two
        // gets another argument in the opener's call.
        label->Link = QStringLiteral("quendra.example.org");
        label->LinkType = TURLType::lnHttp;
    }
    // The label keeps a QProcess child for as long as an opener runs. Tests wait for this before
    // they end, because destroying the window earlier would kill the process and could lose its
    // call or its error.
    bool OpenersDone() const { return label->findChildren<QProcess*>().isEmpty(); }
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot with a partner ending in _data runs once per
// row of that table, reading the row by column name with QFETCH. A failed QVERIFY or QCOMPARE
// returns from the slot at once, so whatever must be undone belongs in the destructor of a local,
// as in RegionalFormatsGuard and FakeOpener, or before the first check.
class ControlsTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each row too, not just once per slot, so an error left by one row
    // cannot be counted in the next.
    void init() { App().Escaped.clear(); }

    // --- the spinner ---

    void bindingWritesThePosition() {
        SpinnerWindow w;
        QCOMPARE(w.field->text(), QStringLiteral("0"));
        w.spinner->SetPosition(-7);
        QCOMPARE(w.field->text(), QStringLiteral("-7"));
    }

    // The rows with 30 clicks show that clicks beyond a bound are not stored: 30 up stops at 24,
    // and one down gives 23. A spinner that counted on to 30 and cut just the text would still
    // show 24 there.
    void arrowClicksStepWithinBounds_data() {
        QTest::addColumn<QString>("arrows");  // one 'u' or 'd' per click
        QTest::addColumn<QString>("expected");
        QTest::newRow("24 up") << QString(24, u'u') << "24";
        QTest::newRow("25 up stays at 24") << QString(25, u'u') << "24";
        QTest::newRow("24 down") << QString(24, u'd') << "-24";
        QTest::newRow("25 down stays at -24") << QString(25, u'd') << "-24";
        QTest::newRow("30 up, 1 down") << QString(30, u'u') + u'd' << "23";
        QTest::newRow("30 down, 1 up") << QString(30, u'd') + u'u' << "-23";
        QTest::newRow("up, down, down") << "udd"
                                        << "-1";
    }
    void arrowClicksStepWithinBounds() {
        QFETCH(QString, arrows);
        QFETCH(QString, expected);
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        for (QChar arrow : arrows) w.Click(arrow);
        QCOMPARE(w.field->text(), expected);
        // The position is compared as well as the text, so the spinner and its field cannot drift
        // apart unnoticed.
        QCOMPARE(w.spinner->Position(), expected.toInt());
    }

    void arrowsSitUpAboveDown() {
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        const QRect up = w.spinner->UpButton()->geometry();
        const QRect down = w.spinner->DownButton()->geometry();
        QCOMPARE(up.top(), 0);
        // QRect::bottom is the last row inside the rectangle, so one more is the first row below
        // it. The spinner is 21 high, so its halves cannot be equal: with heights of 10 and 11, 9
        // + 1 meets the lower arrow's top at 10, and 20 + 1 meets the height.
        QCOMPARE(up.bottom() + 1, down.top());
        QCOMPARE(down.bottom() + 1, w.spinner->height());
        QCOMPARE(up.width(), w.spinner->width());
        QCOMPARE(down.width(), w.spinner->width());
    }

    void heldArrowRepeatsByOne_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("limit");
        QTest::newRow("up from 0") << true << "0" << 24;
        QTest::newRow("down from 0") << false << "0" << -24;
        // From 22 the text can change just twice, to 23 and 24, however long the arrow is held.
        // The repeats after that must leave it alone.
        QTest::newRow("up from 22 stops at 24") << true << "22" << 24;
    }
    void heldArrowRepeatsByOne() {
        QFETCH(bool, up);
        QFETCH(QString, start);
        QFETCH(int, limit);
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        // The start goes into the field and not into the spinner, whose next step takes it over
        // because it is a whole number in range.
        w.field->setText(start);
        QToolButton* arrow = up ? w.spinner->UpButton() : w.spinner->DownButton();
        QStringList texts;
        // Connected after setText, so the start text is not recorded as a step.
        connect(w.field, &QLineEdit::textChanged, [&](const QString& text) { texts << text; });
        int repeats = 0;
        connect(arrow, &QToolButton::clicked, [&] { ++repeats; });

        QTest::mousePress(arrow, Qt::LeftButton);
        // The wait runs the event loop, which the repeat timer needs. More than five repeats may
        // have happened by the time it ends, so the expected list is built from the count and not
        // fixed.
        QTRY_VERIFY_WITH_TIMEOUT(repeats >= 5, 5000);
        // Letting go of a button emits clicked once more, so the count and the texts are copied
        // while the arrow is still down.
        const int repeatsHeld = repeats;
        const QStringList textsHeld = texts;
        QTest::mouseRelease(arrow, Qt::LeftButton);
        // A repeat timer that outlived the release would fire within these three intervals and add
        // a text.
        QTest::qWait(3 * TUpDown::kRepeatIntervalMs);

        // One step as the arrow goes down, one per repeat, none on release.
        QCOMPARE(texts, textsHeld);
        // Replays the steps: one for the press and one per repeat. With start 22, limit 24 and
        // five repeats the loop runs six times, adds "23" and "24", and adds nothing in the other
        // four turns, because an unchanged text emits no textChanged.
        QStringList expected;
        const int direction = up ? 1 : -1;
        for (int i = 1, value = start.toInt(); i <= repeatsHeld + 1; ++i) {
            if (value != limit) {
                value += direction;
                expected << QString::number(value);
            }
        }
        QCOMPARE(texts, expected);
    }

    void arrowKeysInTheFieldStep_data() {
        QTest::addColumn<QString>("keys");  // 'u' Up, 'd' Down
        QTest::addColumn<QString>("expected");
        QTest::newRow("3 up") << "uuu"
                              << "3";
        QTest::newRow("2 down") << "dd"
                                << "-2";
        QTest::newRow("30 up stays at 24") << QString(30, u'u') << "24";
        QTest::newRow("30 down stays at -24") << QString(30, u'd') << "-24";
    }
    void arrowKeysInTheFieldStep() {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        w.field->setFocus();
        // The keys are sent to the field although the spinner does the stepping, so this checks
        // the link that SetAssociate made between the two.
        for (QChar key : keys) QTest::keyClick(w.field, key == u'u' ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(w.field->text(), expected);
    }

    // A step starts from the typed text if that is a whole number within -24 to 24, and otherwise
    // from the spinner's own position, here 3. So "-7" and up gives -6, while "100" and up gives 3
    // + 1 = 4, not 24.
    void typedTextWaitsForAStep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("afterStep");
        // The spinner stands at 3 before the typing.
        QTest::newRow("fraction, from own position") << "5.5" << true << "4";
        QTest::newRow("beyond range, up") << "100" << true << "4";
        QTest::newRow("beyond range, down") << "100" << false << "2";
        QTest::newRow("below range") << "-25" << true << "4";
        QTest::newRow("whole number in range") << "-7" << true << "-6";
        QTest::newRow("top of range, up") << "24" << true << "24";
        QTest::newRow("bottom of range, down") << "-24" << false << "-24";
        // Forms that a lenient number parser would accept are not taken as numbers: "+5" and " 5"
        // with a step up both give 4, counted from 3, and not 6.
        QTest::newRow("plus sign") << "+5" << true << "4";
        QTest::newRow("blank before") << " 5" << true << "4";
        QTest::newRow("letters") << "abc" << false << "2";
        QTest::newRow("empty") << "" << true << "4";
    }
    void typedTextWaitsForAStep() {
        QFETCH(QString, typed);
        QFETCH(bool, up);
        QFETCH(QString, afterStep);
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        w.spinner->SetPosition(3);
        w.field->setFocus();
        w.field->selectAll();
        // The old text is deleted by its own key press, because the row with nothing to type sends
        // no keys that would replace the selection.
        QTest::keyClick(w.field, Qt::Key_Delete);
        QTest::keyClicks(w.field, typed);
        // Gives a delayed reaction to the typing the time to show itself. Neither the text nor the
        // position may change before the step, not even for a text out of range.
        QTest::qWait(50);
        QCOMPARE(w.field->text(), typed);
        QCOMPARE(w.spinner->Position(), 3);
        w.Click(up ? u'u' : u'd');
        QCOMPARE(w.field->text(), afterStep);
    }

    void spinnerNeverTakesFocus() {
        SpinnerWindow w;
        QVERIFY(Show(*w.host));
        w.field->setFocus();
        // The focus can arrive a little after setFocus, so it is awaited. Checked at once, the
        // later comparison could fail for a reason that has nothing to do with the click.
        QTRY_COMPARE(QApplication::focusWidget(), w.field);
        w.Click(u'u');
        QCOMPARE(QApplication::focusWidget(), w.field);
        // The arrows are widgets with a focus policy of their own, so the spinner's policy alone
        // would not keep a click from taking the focus.
        QCOMPARE(w.spinner->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.spinner->UpButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.spinner->DownButton()->focusPolicy(), Qt::NoFocus);
    }

    // --- the date picker ---

    void displayFormat_data() {
        // Each row holds a pattern, the separator, the format QtDateFormat must make of them and
        // the text Qt then shows. Literal text comes back inside apostrophes, and neighbouring
        // pieces share one pair: in "'Tag' d" the word and the blank become 'Tag '.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("dateSeparator");  // empty: none
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");  // 5 March 2024, English names
        QTest::newRow("German") << "dd.MM.yyyy"
                                << "."
                                << "dd'.'MM'.'yyyy"
                                << "05.03.2024";
        QTest::newRow("default") << "m/d/yy"
                                 << "/"
                                 << "M'/'d'/'yy"
                                 << "3/5/24";
        // A slash in the pattern is a placeholder and not a character: with "-" as the separator
        // m/d/yy shows 3-5-24.
        QTest::newRow("slash is the separator") << "m/d/yy"
                                                << "-"
                                                << "M'-'d'-'yy"
                                                << "3-5-24";
        // Without a separator the slashes vanish and nothing takes their place, so the digits run
        // together.
        QTest::newRow("no separator") << "yyyy/mm/dd"
                                      << ""
                                      << "yyyyMMdd"
                                      << "20240305";
        QTest::newRow("one y is two digits") << "y/m/d"
                                             << "/"
                                             << "yy'/'M'/'d"
                                             << "24/3/5";
        // Qt has a two-digit and a four-digit year and nothing between, so three letters become
        // four. The hyphens stay although the separator is a slash, because they are plain text in
        // the pattern.
        QTest::newRow("three y are the year") << "yyy-m-d"
                                              << "/"
                                              << "yyyy'-'M'-'d"
                                              << "2024-3-5";
        QTest::newRow("names") << "dddd, d. mmmm yyyy"
                               << "."
                               << "dddd', 'd'. 'MMMM' 'yyyy"
                               << "Tuesday, 5. March 2024";
        QTest::newRow("short names") << "ddd d mmm"
                                     << "."
                                     << "ddd' 'd' 'MMM"
                                     << "Tue 5 Mar";
        // A run of more than four letters is cut to four. Qt would read a fifth M as a month
        // number of its own and show it after the name.
        QTest::newRow("five m are the name") << "mmmmm d"
                                             << "."
                                             << "MMMM' 'd"
                                             << "March 5";
        QTest::newRow("upper case letters") << "DD.MM.YYYY"
                                            << "."
                                            << "dd'.'MM'.'yyyy"
                                            << "05.03.2024";
        // The letter A in runs of three and four names the weekday just as d does, so it must be
        // translated to d, since Qt gives A another meaning.
        QTest::newRow("weekday by A") << "AAAA d, AAA"
                                      << "."
                                      << "dddd' 'd', 'ddd"
                                      << "Tuesday 5, Tue";
        QTest::newRow("quoted text") << "'Tag' d"
                                     << "."
                                     << "'Tag 'd"
                                     << "Tag 5";
        // Both a and t are field letters in Qt's date and time formats, so the word has to keep
        // its quotes.
        QTest::newRow("quoted Qt letters") << "'at' d"
                                           << "."
                                           << "'at 'd"
                                           << "at 5";
        // The pattern may quote with double quotes, but Qt knows just apostrophes, so an
        // apostrophe inside the text is written twice.
        QTest::newRow("apostrophe in double quotes") << "\"it's\" d"
                                                     << "."
                                                     << "'it''s 'd"
                                                     << "it's 5";
        // A quote that is never closed takes in the rest of the pattern, so the d in "end" is not
        // read as a day.
        QTest::newRow("unclosed quote") << "d 'to the end"
                                        << "."
                                        << "d' to the end'"
                                        << "5 to the end";
        QTest::newRow("other letters") << "d-x-yy"
                                       << "."
                                       << "d'-x-'yy"
                                       << "5-x-24";
        // The pattern is handed over as UTF-8, where each of these signs takes three bytes. They
        // must come through whole and not be cut or quoted byte by byte.
        QTest::newRow("multi-byte text") << "yyyy年m月d日"
                                         << "/"
                                         << "yyyy'年'M'月'd'日'"
                                         << "2024年3月5日";
        // After an hour m means minutes, and times are dropped because the picker shows a date.
        // The two dots around them are plain text and stay, which gives "5..".
        QTest::newRow("m after h is minutes") << "d.h.m"
                                              << "."
                                              << "d'..'"
                                              << "5..";
        // The day between the hour and m makes m the month again, so just hh is dropped and its
        // dot is left at the front.
        QTest::newRow("m after h and d is the month") << "hh.dd.mm"
                                                      << "."
                                                      << "'.'dd'.'MM"
                                                      << ".05.03";
        QTest::newRow("era dropped") << "gg yy"
                                     << "."
                                     << "' 'yy"
                                     << " 24";
        // With no date field at all the result is empty, colons included, and not a format of
        // leftover punctuation. The picker relies on this to notice that it needs another form.
        QTest::newRow("times alone give nothing") << "hh:nn:ss"
                                                  << "."
                                                  << ""
                                                  << "";
    }
    void displayFormat() {
        QFETCH(QString, pattern);
        QFETCH(QString, dateSeparator);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        // QtDateFormat works on the record it is given, so this test fills one of its own and
        // leaves the program's RegionalFormats alone, without a guard.
        quendra::TRegionalFormats formats;
        formats.ShortDatePattern = pattern.toStdString();
        formats.DateSeparatorChar = Separator(dateSeparator);
        formats.TimeSeparatorChar = ':';
        const QString translated = QtDateFormat(formats);
        QCOMPARE(translated, format);
        // An empty format has nothing to show here; pickerShowsTheShortDateForm covers what the
        // picker does with it.
        if (!format.isEmpty())
            QCOMPARE(QLocale(QLocale::English).toString(QDate(2024, 3, 5), translated), shown);
    }

    void pickerShowsTheShortDateForm() {
        RegionalFormatsGuard guard;
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.DateSeparatorChar = '.';
        TDateTimePicker german;
        german.SetDate(Day(2024, 3, 5));
        QCOMPARE(german.text(), QStringLiteral("05.03.2024"));

        // This pattern has times alone, so it yields no usable format, and the picker falls back
        // to month, day and two-digit year, 3/5/24. A new picker is built for it, so the test does
        // not ask a living one to follow a change.
        quendra::RegionalFormats.ShortDatePattern = "hh:nn";  // no date in it
        quendra::RegionalFormats.DateSeparatorChar = '/';
        TDateTimePicker fallback;
        fallback.SetDate(Day(2024, 3, 5));
        QCOMPARE(fallback.text(), QStringLiteral("3/5/24"));
    }

    void pickerBuildsItsCalendarOnFirstUse() {
        RegionalFormatsGuard guard;
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.DateSeparatorChar = '.';
        auto host = ShownHost();
        auto* picker = new TDateTimePicker(host.get());
        picker->setGeometry(8, 24, 186, 21);
        picker->SetDateTime(Day(2024, 3, 5) + 0.25);
        QVERIFY(Show(*host));
        // Checked after the window is shown, so neither creating nor showing the picker may build
        // the calendar. The click near the right edge, on the drop-down arrow, is what creates it.
        QCOMPARE(picker->findChild<QCalendarWidget*>(), nullptr);

        // Drop the calendar down, move one day on and take it with Enter.
        QTest::mouseClick(picker, Qt::LeftButton, {},
                          QPoint(picker->width() - 4, picker->height() / 2));
        auto* calendar = picker->findChild<QCalendarWidget*>();
        QVERIFY(calendar != nullptr);
        QTRY_VERIFY(calendar->isVisible());
        // The days are a table view inside Qt's calendar widget, and the arrow and Enter keys have
        // to be sent to that view.
        auto* days = calendar->findChild<QTableView*>();
        QVERIFY(days != nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(picker->text(), QStringLiteral("06.03.2024"));
        // Choosing a day replaces just the date: the 0.25 set at the start, 06:00, is still there
        // on 6 March.
        QCOMPARE(picker->Date(), Day(2024, 3, 6) + 0.25);
    }

    // The result takes the whole days of the new value and the time of day of the held one, and
    // the time points away from zero on negative days. For 45000.25 and -5.9 that is day -5 with a
    // time of 0.25, so -5.25 and not -4.75.
    void setDateKeepsTheTimeOfDay_data() {
        QTest::addColumn<double>("held");
        QTest::addColumn<double>("date");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("positive to positive") << 45000.25 << 25569.0 << 25569.25 << "01.01.1970";
        QTest::newRow("time of the new value ignored")
            << 45000.25 << 25569.9 << 25569.25 << "01.01.1970";
        QTest::newRow("positive to negative") << 45000.25 << -5.9 << -5.25 << "25.12.1899";
        QTest::newRow("negative to positive") << -1.75 << 25569.9 << 25569.75 << "01.01.1970";
        QTest::newRow("negative to negative") << -1.75 << -700.2 << -700.75 << "29.01.1898";
        // Cutting the fraction off -0.5 leaves day 0, which counts as positive, so the held 0.5 is
        // added and the date shown is 30.12.1899.
        QTest::newRow("negative below one day counts as zero")
            << 0.5 << -0.5 << 0.5 << "30.12.1899";
        QTest::newRow("day zero") << 0.25 << 0.0 << 0.25 << "30.12.1899";
        // The first date lies far below zero, so its time is subtracted: kFirstDate - 0.75 is
        // still 1 January of year 1, at 18:00. Adding it would name another day.
        QTest::newRow("first day")
            << 0.75 << quendra::kFirstDate << quendra::kFirstDate - 0.75 << "01.01.0001";
        // A time on the last day must be accepted although the value is then greater than
        // kLastDate.
        QTest::newRow("last day") << 0.75 << quendra::kLastDate << quendra::kLastDate + 0.75
                                  << "31.12.9999";
    }
    void setDateKeepsTheTimeOfDay() {
        QFETCH(double, held);
        QFETCH(double, date);
        QFETCH(double, expected);
        QFETCH(QString, shown);
        RegionalFormatsGuard guard;
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.DateSeparatorChar = '.';
        TDateTimePicker picker;
        picker.SetDateTime(held);
        // Makes sure the time of day was taken in before SetDate is asked to keep it.
        QCOMPARE(picker.Date(), held);
        picker.SetDate(date);
        QCOMPARE(picker.Date(), expected);
        QCOMPARE(picker.text(), shown);
    }

    void setDateRejectsDatesItCannotShow_data() {
        QTest::addColumn<double>("date");
        // One whole day past either end is the nearest value that must be refused, since kLastDate
        // + 0.75 is still valid.
        QTest::newRow("after 9999") << quendra::kLastDate + 1;
        QTest::newRow("before 0001") << quendra::kFirstDate - 1;
        // NaN compares false with both bounds, so a check that just asks whether the value is too
        // small or too large would let it through.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }
    void setDateRejectsDatesItCannotShow() {
        QFETCH(double, date);
        RegionalFormatsGuard guard;
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.DateSeparatorChar = '.';
        TDateTimePicker picker;
        picker.SetDateTime(Day(2024, 3, 5) + 0.5);
        QVERIFY_THROWS_EXCEPTION(quendra::Exception, picker.SetDate(date));
        // A refused date must leave no trace: the held value, with its time of day, and the text
        // on screen both stay as they were.
        QCOMPARE(picker.Date(), Day(2024, 3, 5) + 0.5);
        QCOMPARE(picker.text(), QStringLiteral("05.03.2024"));
    }

    void typedDateBecomesTheHeldDate_data() {
        QTest::addColumn<double>("held");
        QTest::addColumn<QString>("typedDay");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("afterUpKey");
        // Typing 17 over the 5 changes the day and keeps 06:00, and the Up key then moves one day
        // on to the 18th. The rows below cross day 0, where the sign of the time has to change
        // with the day.
        QTest::newRow("positive") << Day(2024, 3, 5) + 0.25 << "17" << Day(2024, 3, 17) + 0.25
                                  << "17.03.2024" << Day(2024, 3, 18) + 0.25;
        // 29.12.1899 18:00 becomes 30.12.1899 18:00, then 31.12.1899 18:00.
        QTest::newRow("negative to zero") << -1.75 << "30" << 0.75 << "30.12.1899" << 1.75;
        // 31.12.1899 18:00 becomes 27.12.1899 18:00, then 28.12.1899 18:00.
        QTest::newRow("positive to negative") << 1.75 << "27" << -3.75 << "27.12.1899" << -2.75;
    }
    void typedDateBecomesTheHeldDate() {
        QFETCH(double, held);
        QFETCH(QString, typedDay);
        QFETCH(double, expected);
        QFETCH(QString, shown);
        QFETCH(double, afterUpKey);
        RegionalFormatsGuard guard;
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.DateSeparatorChar = '.';
        auto host = ShownHost();
        auto* picker = new TDateTimePicker(host.get());
        picker->setGeometry(8, 24, 186, 21);
        picker->SetDateTime(held);
        QVERIFY(Show(*host));
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(picker, typedDay);
        QCOMPARE(picker->text(), shown);
        QCOMPARE(picker->Date(), expected);
        // Two typed digits complete the day and move the selection on to the month, so the day is
        // selected again. Otherwise the Up key would change the month.
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(picker->Date(), afterUpKey);
    }

    // The field keeps every date valid while it is typed: a day that the
    // month shown at that moment lacks is cut (29 while February 2026 shows
    // becomes 28). The typed day comes back as soon as the month and year
    // that follow allow it, so typing a whole date gives that date.
    void typedDaySurvivesAShorterMonthOnTheWay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("thenMonth");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("expected");
        // Typing 29 and 02 gives 28.02.2026 for a moment, because 2026 is no leap year. The year
        // 2004 has the day, so the typed 29 comes back.
        QTest::newRow("29 February of a leap year") << "29022004"
                                                    << ""
                                                    << "29.02.2004" << Day(2004, 2, 29);
        QTest::newRow("31 through April into May") << "3104"
                                                   << "05"
                                                   << "31.05.2026" << Day(2026, 5, 31);
        // No later part allows the 31 here, so the day stays at the 30 it was cut to.
        QTest::newRow("31 April stays 30 April") << "31042026"
                                                 << ""
                                                 << "30.04.2026" << Day(2026, 4, 30);
    }
    void typedDaySurvivesAShorterMonthOnTheWay() {
        QFETCH(QString, typed);
        QFETCH(QString, thenMonth);
        QFETCH(QString, shown);
        QFETCH(double, expected);
        RegionalFormatsGuard guard;
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.DateSeparatorChar = '.';
        auto host = ShownHost();
        auto* picker = new TDateTimePicker(host.get());
        picker->setGeometry(8, 24, 186, 21);
        // The start matters: December has 31 days, so each typed day is first accepted as it is,
        // and 2026 is not a leap year, which makes the cut in February happen.
        picker->SetDate(Day(2026, 12, 15));
        QVERIFY(Show(*host));
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(picker, typed);
        if (!thenMonth.isEmpty()) {
            // After "3104" the selection has moved past the month, so it is set back there before
            // the second month is typed.
            picker->setSelectedSection(QDateTimeEdit::MonthSection);
            QTest::keyClicks(picker, thenMonth);
        }
        QCOMPARE(picker->text(), shown);
        QCOMPARE(picker->Date(), expected);
    }

    // --- the link label ---

    void linkOpensOnEveryButtonPress_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void linkOpensOnEveryButtonPress() {
        QFETCH(Qt::MouseButton, button);
        FakeOpener opener;
        LinkWindow w;
        QVERIFY(Show(*w.host));
        QTest::mousePress(w.label, button);  // opens on the way down
        // Compared before the release, which proves that the press alone opens the link. The 1 in
        // front is the number of arguments the opener received.
        QTRY_COMPARE(opener.Calls(), QStringList{"1|http://quendra.example.org"});
        QTRY_VERIFY(w.OpenersDone());
        QTest::mouseRelease(w.label, button);
        // Time for a second call to arrive if the release opened the link too; the count below
        // must still be 1.
        QTest::qWait(100);
        QCOMPARE(opener.Calls().size(), 1);
        QCOMPARE(App().Escaped, QStringList());
    }

    void linkDoubleClickOpensTwice() {
        FakeOpener opener;
        LinkWindow w;
        QVERIFY(Show(*w.host));
        // Through the window system, as a real double click arrives.
        const QPoint at = w.label->mapTo(w.host.get(), w.label->rect().center());
        // The event goes to the window, so the point is in the window's coordinates. Qt adds a
        // double-click event to the presses and releases, and the label must open once per press
        // and not count that event as a third.
        QTest::mouseDClick(w.host->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(opener.Calls().size(), 2);
        QTRY_VERIFY(w.OpenersDone());
        // Compared again once the openers have ended, so a third call that came late would be seen
        // here.
        QCOMPARE(opener.Calls(), QStringList(2, "1|http://quendra.example.org"));
    }

    void linkTypePrefixes_data() {
        QTest::addColumn<TURLType>("type");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("argument");
        // The blank, the quotes and the shell signs must arrive unchanged in one argument. If a
        // shell took the text apart, the recorded count would not be 1 or the text would differ.
        QTest::newRow("file") << TURLType::lnFile << "/tmp/a b$(x);'q'"
                              << "file:///tmp/a b$(x);'q'";
        QTest::newRow("ftp") << TURLType::lnFtp << "host"
                             << "ftp://host";
        QTest::newRow("gopher") << TURLType::lnGopher << "host"
                                << "gopher://host";
        // The letter outside ASCII is passed on as it is, not percent-encoded.
        QTest::newRow("http") << TURLType::lnHttp << "host/päge"
                              << "http://host/päge";
        QTest::newRow("https") << TURLType::lnHttps << "host"
                               << "https://host";
        // From here on the types put just a colon between scheme and text, while the ones above
        // use a colon and two slashes.
        QTest::newRow("mailto") << TURLType::lnMailto << "author@quendra.example.org"
                                << "mailto:author@quendra.example.org";
        QTest::newRow("news") << TURLType::lnNews << "group"
                              << "news:group";
        QTest::newRow("telnet") << TURLType::lnTelnet << "host"
                                << "telnet:host";
        QTest::newRow("wais") << TURLType::lnWais << "host"
                              << "wais:host";
    }
    void linkTypePrefixes() {
        QFETCH(TURLType, type);
        QFETCH(QString, link);
        QFETCH(QString, argument);
        FakeOpener opener;
        LinkWindow w;
        w.label->LinkType = type;
        w.label->Link = link;
        QVERIFY(Show(*w.host));
        QTest::mouseClick(w.label, Qt::LeftButton);
        QTRY_COMPARE(opener.Calls(), QStringList{"1|" + argument});
        QTRY_VERIFY(w.OpenersDone());
    }

    void linkFailureEscapesAsError_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("exit 3") << QByteArray("3") << "ShellExecute \"host\" Failed with Error: 3";
        QTest::newRow("exit 255") << QByteArray("255")
                                  << "ShellExecute \"host\" Failed with Error: 255";
        // An opener that was killed has no exit status to report, so the message gives -1 in its
        // place.
        QTest::newRow("crash") << QByteArray("crash")
                               << "ShellExecute \"host\" Failed with Error: -1";
    }
    void linkFailureEscapesAsError() {
        QFETCH(QByteArray, status);
        QFETCH(QString, message);
        FakeOpener opener;
        // Set before the press, because the script reads the status as soon as it runs.
        opener.SetStatus(status.constData());
        LinkWindow w;
        w.label->Link = QStringLiteral("host");
        QVERIFY(Show(*w.host));
        QTest::mouseClick(w.label, Qt::RightButton);
        // The error comes up when the opener has ended, not during the press, so it is awaited. It
        // reaches Escaped through RecordingApplication::notify.
        QTRY_COMPARE(App().Escaped, QStringList{message});
        QCOMPARE(opener.Calls(), QStringList{"1|http://host"});
        QTRY_VERIFY(w.OpenersDone());

        // The window carries on: the next press opens again.
        opener.SetStatus("0");
        QTest::mouseClick(w.label, Qt::LeftButton);
        QTRY_COMPARE(opener.Calls().size(), 2);
        QTRY_VERIFY(w.OpenersDone());
        // Still the one error from the first press: the second ended with status 0 and added none.
        QCOMPARE(App().Escaped.size(), 1);
    }

    void linkWithoutOpenerEscapesAsError() {
        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir empty;
        // PATH holds nothing but the empty directory, so an opener installed on the machine cannot
        // be found and started.
        qputenv("PATH", QFile::encodeName(empty.path()));
        LinkWindow w;
        w.label->Link = QStringLiteral("host");
        const bool shown = Show(*w.host);
        if (shown) QTest::mouseClick(w.label, Qt::LeftButton);
        const bool escaped = QTest::qWaitFor([] { return !App().Escaped.isEmpty(); }, 5000);
        // PATH is put back before the first check, since a failed check leaves the function and
        // the following tests would run without their programs. This is why the two results are
        // kept in variables until here.
        qputenv("PATH", oldPath);
        QVERIFY(shown);
        QVERIFY(escaped);
        // An opener that cannot be started at all is reported as error 2, in the same form as a
        // failing exit status.
        QCOMPARE(App().Escaped, QStringList{"ShellExecute \"host\" Failed with Error: 2"});
        QTRY_VERIFY(w.OpenersDone());
    }

    void linkLooksAndPoints() {
        LinkWindow w;
        QCOMPARE(w.label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        // The size is set in pixels, so it does not change with the resolution of the screen.
        QCOMPARE(w.label->font().pixelSize(), 11);
        QVERIFY(w.label->font().underline());
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
            QCOMPARE(w.label->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w.label->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w.label->focusPolicy(), Qt::NoFocus);
    }

    void hoverShowsFocusColorAndRestores() {
        LinkWindow w;
        w.label->FocusColor = Qt::red;
        QPalette colors = w.label->palette();
        colors.setColor(QPalette::WindowText, Qt::darkGreen);  // a colour set by the form
        // The colour to restore is the one the label has when the pointer arrives. A label that
        // returned to the dark blue it was created with would fail at the end of this test.
        w.label->setPalette(colors);
        QVERIFY(Show(*w.host));
        // The pointer first goes to a spot outside the label, so that the next move is a real
        // entry wherever an earlier test left it.
        QTest::mouseMove(w.host.get(), QPoint(250, 100));
        QTest::mouseMove(w.label, w.label->rect().center());
        QTRY_COMPARE(w.label->palette().color(QPalette::WindowText), QColor(Qt::red));
        // A further move inside must not count as a new entry: the label would then remember red
        // as its normal colour and stay red afterwards.
        QTest::mouseMove(w.label, w.label->rect().center() + QPoint(1, 1));
        QCOMPARE(w.label->palette().color(QPalette::WindowText), QColor(Qt::red));
        QTest::mouseMove(w.host.get(), QPoint(250, 100));
        QTRY_COMPARE(w.label->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
    }

    void hintShowsAfterPauseAndHides() {
        LinkWindow w;
        QVERIFY(Show(*w.host));
        QTest::mouseMove(w.host.get(), QPoint(250, 100));
        // A hint left over from an earlier test would make the checks below pass or fail for the
        // wrong reason.
        QTRY_VERIFY(!QToolTip::isVisible());

        // The platform's own tool tip request shows nothing at once.
        QHelpEvent request(QEvent::ToolTip, w.label->rect().center(),
                           w.label->mapToGlobal(w.label->rect().center()));
        // Qt's normal answer to this event is to show the tool tip immediately. The label must
        // leave it unanswered and use its own pause.
        QApplication::sendEvent(w.label, &request);
        QVERIFY(!QToolTip::isVisible());

        QElapsedTimer clock;
        QTest::mouseMove(w.label, w.label->rect().center());
        clock.start();
        QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
        // The moment is read when the poll notices the hint, so it can be late but not early. That
        // is why the lower limit of 490 ms is close and the upper one, 1500 ms, leaves room for a
        // slow machine.
        const qint64 shownAt = clock.elapsed();
        QCOMPARE(QToolTip::text(), QStringLiteral("Product homepage"));
        // The pointer still rests on the label, so the hint has to go away by itself.
        QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 6000));
        const qint64 hiddenAt = clock.elapsed();
        qInfo("hint shown after %lld ms, for %lld ms", shownAt, hiddenAt - shownAt);
        QVERIFY2(shownAt >= 490 && shownAt <= 1500, qPrintable(QString::number(shownAt)));
        // The tool tip's own timer may fire up to 5 % early, and the moment it
        // showed is seen up to a poll late.
        QVERIFY2(hiddenAt - shownAt >= 2300 && hiddenAt - shownAt <= 3500,
                 qPrintable(QString::number(hiddenAt - shownAt)));
    }

    void hintCancelledBeforeThePause_data() {
        QTest::addColumn<bool>("press");  // else the pointer leaves
        QTest::newRow("pointer leaves") << false;
        QTest::newRow("button pressed") << true;
    }
    void hintCancelledBeforeThePause() {
        QFETCH(bool, press);
        // Needed for the row that presses the button, which opens the link; without it the
        // desktop's real opener would start.
        FakeOpener opener;
        LinkWindow w;
        QVERIFY(Show(*w.host));
        QTest::mouseMove(w.host.get(), QPoint(250, 100));
        QTest::mouseMove(w.label, w.label->rect().center());
        // Well inside the pause, which the test above puts at 490 ms or more, so the hint is
        // pending but not yet visible.
        QTest::qWait(200);
        if (press)
            QTest::mousePress(w.label, Qt::LeftButton);
        else
            QTest::mouseMove(w.host.get(), QPoint(250, 100));
        // With the 200 ms before it this covers a full second, about twice the pause, so a hint
        // that was not cancelled would have time to show.
        const bool shown = QTest::qWaitFor([] { return QToolTip::isVisible(); }, 800);
        // Released before the check, because a failed check would return with the button still
        // held down for the tests that follow.
        if (press) QTest::mouseRelease(w.label, Qt::LeftButton);
        QVERIFY(!shown);
        QTRY_VERIFY(w.OpenersDone());
    }
};

// Written out because QTEST_MAIN would create a plain QApplication, which neither records errors
// nor fits the cast in App. The application must exist before a test creates its first widget.
int main(int argc, char** argv) {
    RecordingApplication app(argc, argv);
    ControlsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "controls_test.moc"
