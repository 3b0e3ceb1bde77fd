// The date picker: its display form, the held date and typing into it.
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <cmath>
#include <limits>
#include <optional>

#include "app_test_support.h"
#include "date_time_picker.h"
#include "quendra/date_time.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"

using namespace quendra_test;

namespace {

// An empty string means "no separator" and becomes std::nullopt, which lets a QString test column
// carry an optional character. Only the first character counts, and it must exist in Latin-1,
// since toLatin1() gives 0 for others.
std::optional<char> Separator(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text.at(0).toLatin1();
}

// Every character typed on whatever control has the keyboard focus, as a
// person types: a key that moved the focus away sends the rest elsewhere.
void TypeOnFocus(const QString& text) {
    // The focus widget is looked up again for each character, not once before the loop, so a focus
    // change in the middle of the text is followed. The text must be Latin-1, as toLatin1() turns
    // other characters into 0.
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// The picker between two buttons in a shown window, as it stands in the
// window's tab order between "Quit" and "DateTime to Unix". It holds
// 16 December 2026 06:00. Build it after setting the regional formats.
struct PickerWindow {
    // The host has to be declared first: members are initialised in declaration order and the
    // three children take host.get() as their parent. The host owns them and deletes them with
    // itself, so the raw pointers are valid only while it lives. Qt's default tab order follows
    // the order of creation, so moving the picker's line would change where Tab leads.
    std::unique_ptr<QWidget> host = ShownHost();
    QPushButton* before = new QPushButton(QStringLiteral("Quit"), host.get());
    TDateTimePicker* picker = new TDateTimePicker(host.get());
    QPushButton* after = new QPushButton(QStringLiteral("DateTime to Unix"), host.get());

    PickerWindow() {
        before->setGeometry(200, 0, 90, 20);
        picker->setGeometry(8, 24, 186, 21);
        after->setGeometry(200, 60, 90, 20);
        // Dates are day numbers with the time as a fraction of a day, so 0.25 is six hours. Adding
        // it is right here because 2026 lies after day zero; before day zero the fraction is
        // subtracted, as the rows with negative values show.
        picker->SetDateTime(Day(2026, 12, 16) + 0.25);
    }
    // Shows the window and tabs from the first button into the picker.
    bool TabIn() {
        // Focus goes to the first button and then on by a real Tab key, so the picker receives it
        // the way a keyboard user would give it. The result is true only if the window was shown
        // and the focus landed on the picker itself; callers check it before typing, because
        // TypeOnFocus would otherwise feed another control.
        if (!Show(*host)) return false;
        before->setFocus(Qt::OtherFocusReason);
        PressOnFocus(Qt::Key_Tab);
        return QApplication::focusWidget() == picker;
    }
    // The calendar is searched for among the picker's children instead of being requested through
    // calendarWidget(), so asking does not bring one into being. A calendar that has not been
    // built yet counts as not shown.
    bool CalendarShown() const {
        const auto* calendar = picker->findChild<QCalendarWidget*>();
        return calendar != nullptr && calendar->isVisible();
    }
};

// Writes to the global RegionalFormats that the pickers read. Callers put a RegionalFormatsGuard
// on the stack before calling this, and build the picker afterwards, as the picker takes its
// display form from these values.
void SetShortDate(const char* pattern, char separator) {
    quendra::RegionalFormats.ShortDatePattern = pattern;
    quendra::RegionalFormats.DateSeparatorChar = separator;
}

}  // namespace

// The tests go from the plain translation of a pattern, through a single picker, to a picker among
// other tab stops. QtTest runs the private slots and pairs a slot with the one of the same name
// ending in _data, whose rows it runs one at a time. A failing QCOMPARE or QVERIFY returns from
// the slot at once, so later checks may rely on earlier ones.
class DateTimePickerTest : public QObject {
    Q_OBJECT
  private slots:
    // QtTest calls this before each test function and again before each data row, so entries left
    // in Escaped by one row are not carried into the next.
    void init() { App().Escaped.clear(); }

    // Each row gives a regional pattern, the Qt format expected from it and that format applied to
    // one fixed date. The main change is the month: it is m in the pattern but M in Qt, where m
    // means minutes. Literal text has to come out in single quotes, or Qt would read its letters
    // as fields.
    void displayFormat_data() {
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
        // The slash in a pattern is a placeholder for the configured separator, so with "-"
        // configured m/d/yy gives 3-5-24.
        QTest::newRow("slash is the separator") << "m/d/yy"
                                                << "-"
                                                << "M'-'d'-'yy"
                                                << "3-5-24";
        // Without a separator the slashes vanish altogether, leaving the fields side by side:
        // yyyy/mm/dd becomes yyyyMMdd.
        QTest::newRow("no separator") << "yyyy/mm/dd"
                                      << ""
                                      << "yyyyMMdd"
                                      << "20240305";
        // Qt has year fields of two and four letters only, so other lengths must be mapped to one
        // of them: a single y becomes yy, and the three in the next row become yyyy.
        QTest::newRow("one y is two digits") << "y/m/d"
                                             << "/"
                                             << "yy'/'M'/'d"
                                             << "24/3/5";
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
        QTest::newRow("five m are the name") << "mmmmm d"
                                             << "."
                                             << "MMMM' 'd"
                                             << "March 5";
        QTest::newRow("upper case letters") << "DD.MM.YYYY"
                                            << "."
                                            << "dd'.'MM'.'yyyy"
                                            << "05.03.2024";
        // A run of A is a second spelling of the weekday: four letters give the full name and
        // three the short one, like dddd and ddd.
        QTest::newRow("weekday by A") << "AAAA d, AAA"
                                      << "."
                                      << "dddd' 'd', 'ddd"
                                      << "Tuesday 5, Tue";
        // The space after the closing quote joins the quoted text, so a single literal run 'Tag '
        // comes out rather than two runs next to each other. Two adjoining runs would put two
        // apostrophes together, which Qt reads as an apostrophe to print.
        QTest::newRow("quoted text") << "'Tag' d"
                                     << "."
                                     << "'Tag 'd"
                                     << "Tag 5";
        // Both a and t are format letters to Qt, so this text would be at risk if its quotes were
        // lost in the translation.
        QTest::newRow("quoted Qt letters") << "'at' d"
                                           << "."
                                           << "'at 'd"
                                           << "at 5";
        // Double quotes delimit text in the pattern but not in Qt. The run is rewritten with
        // single quotes, and the apostrophe inside it must be doubled: "it's" becomes 'it''s '.
        QTest::newRow("apostrophe in double quotes") << "\"it's\" d"
                                                     << "."
                                                     << "'it''s 'd"
                                                     << "it's 5";
        // A quote without its partner runs to the end of the pattern, and the translation closes
        // it so that Qt still gets a balanced format.
        QTest::newRow("unclosed quote") << "d 'to the end"
                                        << "."
                                        << "d' to the end'"
                                        << "5 to the end";
        QTest::newRow("other letters") << "d-x-yy"
                                       << "."
                                       << "d'-x-'yy"
                                       << "5-x-24";
        // toStdString() hands the pattern over as UTF-8, so each of these characters spans several
        // bytes. They must reach the Qt format whole, not split byte by byte into separate runs.
        QTest::newRow("multi-byte text") << "yyyy年m月d日"
                                         << "/"
                                         << "yyyy'年'M'月'd'日'"
                                         << "2024年3月5日";
        // An m that follows h means minutes and is dropped along with the hour. The literal dots
        // around them stay, which is why the 5th is shown as "5..".
        QTest::newRow("m after h is minutes") << "d.h.m"
                                              << "."
                                              << "d'..'"
                                              << "5..";
        // The d between h and m ends the effect of the hour, so mm is the month again. Only hh is
        // dropped, and the dot after it remains at the front.
        QTest::newRow("m after h and d is the month") << "hh.dd.mm"
                                                      << "."
                                                      << "'.'dd'.'MM"
                                                      << ".05.03";
        QTest::newRow("era dropped") << "gg yy"
                                     << "."
                                     << "' 'yy"
                                     << " 24";
        // With no date field at all the result is empty, and the separators go too, unlike the
        // dots kept in "d.h.m". An empty result is how a caller can tell that the pattern holds no
        // date.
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
        // The formats are passed as an argument from a local object, so this test leaves the
        // global RegionalFormats alone and needs no guard.
        quendra::TRegionalFormats formats;
        formats.ShortDatePattern = pattern.toStdString();
        formats.DateSeparatorChar = Separator(dateSeparator);
        formats.TimeSeparatorChar = ':';
        const QString translated = QtDateFormat(formats);
        QCOMPARE(translated, format);
        // The format string is compared first, then used to write the date, which shows that Qt
        // reads it as intended. The locale is fixed to English so that the month and weekday names
        // do not depend on the machine. An empty format has no date to write.
        if (!format.isEmpty())
            QCOMPARE(QLocale(QLocale::English).toString(QDate(2024, 3, 5), translated), shown);
    }

    // The focused field's format: every year four digits, quoted text as written.
    void wholeYearFormat_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("format");
        QTest::newRow("two y") << "m/d/yy"
                               << "M'/'d'/'yyyy";
        QTest::newRow("one y") << "y-d"
                               << "yyyy'-'d";
        QTest::newRow("four y") << "dd.MM.yyyy"
                                << "dd'.'MM'.'yyyy";
        // Only the y in the middle is a year and grows to four letters. The quoted ones are text
        // and keep their length, while the spaces beside them join their quoted runs.
        QTest::newRow("quoted y") << "'yy' y \"y\""
                                  << "'yy 'yyyy' y'";
    }
    void wholeYearFormat() {
        QFETCH(QString, pattern);
        QFETCH(QString, format);
        quendra::TRegionalFormats formats;
        formats.ShortDatePattern = pattern.toStdString();
        formats.DateSeparatorChar = '/';
        QCOMPARE(QtDateFormat(formats, true), format);
    }

    // A pattern such as hh:nn translates to an empty format, which would leave the field blank.
    // The picker then shows the month/day/two-digit-year form instead, so 5 March 2024 reads
    // 3/5/24. A new picker is built after each change of the formats.
    void pickerShowsTheShortDateForm() {
        RegionalFormatsGuard guard;
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.DateSeparatorChar = '.';
        TDateTimePicker german;
        german.SetDate(Day(2024, 3, 5));
        QCOMPARE(german.text(), QStringLiteral("05.03.2024"));

        quendra::RegionalFormats.ShortDatePattern = "hh:nn";  // no date in it
        quendra::RegionalFormats.DateSeparatorChar = '/';
        TDateTimePicker fallback;
        fallback.SetDate(Day(2024, 3, 5));
        QCOMPARE(fallback.text(), QStringLiteral("3/5/24"));
    }

    // Neither setting a date nor showing the window may create the calendar; only the first
    // drop-down does. The day chosen there replaces the date while the held 06:00 stays: 5 March +
    // 0.25 becomes 6 March + 0.25.
    void pickerBuildsItsCalendarOnFirstUse() {
        RegionalFormatsGuard guard;
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.DateSeparatorChar = '.';
        auto host = ShownHost();
        auto* picker = new TDateTimePicker(host.get());
        picker->setGeometry(8, 24, 186, 21);
        picker->SetDateTime(Day(2024, 3, 5) + 0.25);
        QVERIFY(Show(*host));
        QCOMPARE(picker->findChild<QCalendarWidget*>(), nullptr);

        // Drop the calendar down, move one day on and take it with Enter.
        QTest::mouseClick(picker, Qt::LeftButton, {},
                          QPoint(picker->width() - 4, picker->height() / 2));
        // The search is repeated because the calendar came into being with the click. The popup
        // opens and closes through the event loop, hence the QTRY checks, which keep processing
        // events until the condition holds or time runs out.
        auto* calendar = picker->findChild<QCalendarWidget*>();
        QVERIFY(calendar != nullptr);
        QTRY_VERIFY(calendar->isVisible());
        // The keys are sent to the table of days inside the calendar, since that is the part that
        // moves the selected day.
        auto* days = calendar->findChild<QTableView*>();
        QVERIFY(days != nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(picker->text(), QStringLiteral("06.03.2024"));
        QCOMPARE(picker->Date(), Day(2024, 3, 6) + 0.25);
    }

    // Day zero is 30.12.1899, and a fraction counts away from zero on either side: -1.75 is
    // 29.12.1899 at 18:00, not 06:00. SetDate takes the whole day of the new value, cut towards
    // zero, and the time of the held one, then joins them by the sign of the new day. For 45000.25
    // and -5.9 that is day -5 and time 0.25, so -5.25.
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
        // Cutting -0.5 towards zero gives day 0, which has no negative side, so the held time is
        // added and the result is +0.5.
        QTest::newRow("negative below one day counts as zero")
            << 0.5 << -0.5 << 0.5 << "30.12.1899";
        QTest::newRow("day zero") << 0.25 << 0.0 << 0.25 << "30.12.1899";
        // The first day has a negative number, so its time is subtracted; the last day has a
        // positive one and its time is added. Both limits are themselves valid dates, with any
        // time of day.
        QTest::newRow("first day")
            << 0.75 << quendra::kFirstDate << quendra::kFirstDate - 0.75 << "01.01.0001";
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
        QCOMPARE(picker.Date(), held);
        picker.SetDate(date);
        QCOMPARE(picker.Date(), expected);
        QCOMPARE(picker.text(), shown);
    }

    // The first two rows lie one day outside the limits that setDateKeepsTheTimeOfDay accepts. NaN
    // needs its own row because every ordered comparison with it is false, so a check that only
    // asks "below the first or above the last" would let it through.
    void setDateRejectsDatesItCannotShow_data() {
        QTest::addColumn<double>("date");
        QTest::newRow("after 9999") << quendra::kLastDate + 1;
        QTest::newRow("before 0001") << quendra::kFirstDate - 1;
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
        // A refused date must change nothing: after the exception both the held value, including
        // its time, and the text are those set before the call.
        QVERIFY_THROWS_EXCEPTION(quendra::Exception, picker.SetDate(date));
        QCOMPARE(picker.Date(), Day(2024, 3, 5) + 0.5);
        QCOMPARE(picker.text(), QStringLiteral("05.03.2024"));
    }

    // Typing and the Up key go through the field rather than SetDate, yet must keep the same time
    // of day. The two rows that cross day zero matter most, because there the fraction changes
    // sign: -1.75 with day 30 typed becomes 0.75, and both mean 18:00.
    void typedDateBecomesTheHeldDate_data() {
        QTest::addColumn<double>("held");
        QTest::addColumn<QString>("typedDay");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("afterUpKey");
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
        // Typing two digits can move the editor on to the month, so the day is selected again.
        // Otherwise Up might step the month instead of the day.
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
        // From 15.12.2026 the field passes through 29.12.2026 and, at month 02, through
        // 28.02.2026. Only the year 2004 makes the 29th possible again, so the picker has to
        // remember the typed day across two parts.
        QTest::newRow("29 February of a leap year") << "29022004"
                                                    << ""
                                                    << "29.02.2004" << Day(2004, 2, 29);
        // December accepts 31, April cuts it to 30, and May then brings 31 back. The month is
        // typed in a second step because after "3104" the editor has gone on past it.
        QTest::newRow("31 through April into May") << "3104"
                                                   << "05"
                                                   << "31.05.2026" << Day(2026, 5, 31);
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
        // The starting month matters: December has 31 days, so a typed 31 is accepted before the
        // month is changed.
        picker->SetDate(Day(2026, 12, 15));
        QVERIFY(Show(*host));
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(picker, typed);
        if (!thenMonth.isEmpty()) {
            picker->setSelectedSection(QDateTimeEdit::MonthSection);
            QTest::keyClicks(picker, thenMonth);
        }
        QCOMPARE(picker->text(), shown);
        QCOMPARE(picker->Date(), expected);
    }

    // A whole date typed with its separators or as digits alone stays in the
    // picker: the separators move between the date's parts. Enter takes the
    // date where it stands, showing the whole year; Tab leaves for the next
    // tab stop and the regional form returns. Years of one or two digits are
    // read as 1950 to 2049, longer ones as written. The picker starts on
    // 16.12.2026, whose month has all the days typed here.
    void typedDateStaysInThePicker_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileEdited");
        QTest::addColumn<QString>("afterTab");
        QTest::addColumn<double>("expected");
        const double morning = 0.25;  // the held time of day, kept
        QTest::newRow("German with separators") << "dd.MM.yyyy" << '.' << "29.02.2024"
                                                << "29.02.2024"
                                                << "29.02.2024" << Day(2024, 2, 29) + morning;
        QTest::newRow("German digits") << "dd.MM.yyyy" << '.' << "29022024"
                                       << "29.02.2024"
                                       << "29.02.2024" << Day(2024, 2, 29) + morning;
        // A single 3 could still become 30 or 31, so here it is the separator that finishes the
        // day, and likewise the month.
        QTest::newRow("German one-digit parts") << "dd.MM.yyyy" << '.' << "3.4.2005"
                                                << "03.04.2005"
                                                << "03.04.2005" << Day(2005, 4, 3) + morning;
        QTest::newRow("German two-digit year") << "dd.MM.yyyy" << '.' << "29.02.24"
                                               << "29.02.2024"
                                               << "29.02.2024" << Day(2024, 2, 29) + morning;
        QTest::newRow("English with separators") << "MM/dd/yyyy" << '/' << "02/29/2024"
                                                 << "02/29/2024"
                                                 << "02/29/2024" << Day(2024, 2, 29) + morning;
        QTest::newRow("English digits") << "MM/dd/yyyy" << '/' << "02292024"
                                        << "02/29/2024"
                                        << "02/29/2024" << Day(2024, 2, 29) + morning;
        QTest::newRow("British digits, two-digit year") << "dd/MM/yy" << '/' << "010185"
                                                        << "01/01/1985"
                                                        << "01/01/85" << Day(1985, 1, 1) + morning;
        // This row and the next hold the two sides of the boundary for two-digit years: 49 is read
        // as 2049 and 50 as 1950.
        QTest::newRow("British 49 is 2049") << "dd/MM/yy" << '/' << "31/12/49"
                                            << "31/12/2049"
                                            << "31/12/49" << Day(2049, 12, 31) + morning;
        QTest::newRow("British 50 is 1950") << "dd/MM/yy" << '/' << "01/01/50"
                                            << "01/01/1950"
                                            << "01/01/50" << Day(1950, 1, 1) + morning;
        QTest::newRow("British one-digit year") << "dd/MM/yy" << '/' << "3/4/5"
                                                << "03/04/2005"
                                                << "03/04/05" << Day(2005, 4, 3) + morning;
        // Leading zeros make this a four-digit year, so it stays the year 49 and is not read as
        // 2049, although both end up as "49" once the focus has left. That year lies before day
        // zero, so the held morning is subtracted from the day number.
        QTest::newRow("British four digits as typed") << "dd/MM/yy" << '/' << "01/01/0049"
                                                      << "01/01/0049"
                                                      << "01/01/49" << Day(49, 1, 1) - morning;
        QTest::newRow("British leap day of a two-digit year")
            << "dd/MM/yy" << '/' << "29/02/96"
            << "29/02/1996"
            << "29/02/96" << Day(1996, 2, 29) + morning;
        // With the year in front, 96 must already be taken as 1996 when its separator is typed,
        // before the month and day follow. That is a leap year, so 29 February is accepted
        // directly.
        QTest::newRow("year first") << "yy-MM-dd" << '-' << "96-02-29"
                                    << "1996-02-29"
                                    << "96-02-29" << Day(1996, 2, 29) + morning;
    }
    void typedDateStaysInThePicker() {
        QFETCH(QString, pattern);
        QFETCH(char, separator);
        QFETCH(QString, typed);
        QFETCH(QString, whileEdited);
        QFETCH(QString, afterTab);
        QFETCH(double, expected);
        RegionalFormatsGuard guard;
        // The formats must be set before the window is built, and the guard stands before both.
        // Locals are destroyed in reverse order, so the window is gone before the guard ends. The
        // temporary from toLatin1() lives until this call returns.
        SetShortDate(pattern.toLatin1().constData(), separator);
        PickerWindow window;
        QVERIFY(window.TabIn());
        TypeOnFocus(typed);
        // Checked straight after typing, since a separator that moved the focus would have sent
        // the remaining characters to another control. The same check after Enter shows that it
        // takes the date without leaving the field.
        QCOMPARE(QApplication::focusWidget(), window.picker);
        PressOnFocus(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.picker);
        QCOMPARE(window.picker->text(), whileEdited);
        PressOnFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.after);
        QCOMPARE(window.picker->text(), afterTab);
        QCOMPARE(window.picker->Date(), expected);
    }

    // The command reads the held date as soon as the picker loses the focus,
    // without Enter: a year still being typed is taken then.
    void typedShortYearIsTakenWhenTheFocusLeaves() {
        RegionalFormatsGuard guard;
        SetShortDate("dd/MM/yy", '/');
        PickerWindow window;
        QVERIFY(window.TabIn());
        // On receiving the focus the field switches from the two-digit form to the whole year, so
        // 16/12/26 reads 16/12/2026 before anything is typed.
        QCOMPARE(window.picker->text(), QStringLiteral("16/12/2026"));
        TypeOnFocus(QStringLiteral("010185"));
        QTest::mouseClick(window.after, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window.after);
        QCOMPARE(window.picker->Date(), Day(1985, 1, 1) + 0.25);
        QCOMPARE(window.picker->text(), QStringLiteral("01/01/85"));
        // The whole year is shown in the field, not in a hint.
        QVERIFY(window.picker->toolTip().isEmpty());
    }

    // Keys that do not leave the year part keep it open: Shift pressed
    // alone for the next digit, as some keyboards need it, and a deleted
    // digit typed again.
    void keysWithinTheYearKeepItOpen() {
        RegionalFormatsGuard guard;
        SetShortDate("dd/MM/yy", '/');
        PickerWindow window;
        QVERIFY(window.TabIn());
        TypeOnFocus(QStringLiteral("01018"));
        PressOnFocus(Qt::Key_Shift);
        TypeOnFocus(QStringLiteral("4"));
        PressOnFocus(Qt::Key_Backspace);
        TypeOnFocus(QStringLiteral("5"));
        PressOnFocus(Qt::Key_Tab);
        QCOMPARE(window.picker->Date(), Day(1985, 1, 1) + 0.25);
    }

    // A click into another part leaves the year part as a key would, and
    // takes the year typed there.
    void clickOutOfTheYearTakesIt() {
        RegionalFormatsGuard guard;
        SetShortDate("dd/MM/yy", '/');
        PickerWindow window;
        QVERIFY(window.TabIn());
        TypeOnFocus(QStringLiteral("010185"));
        auto* text = window.picker->findChild<QLineEdit*>();
        QVERIFY(text != nullptr);
        // Three pixels from the left edge lies within the first part, the day, as the section
        // check below confirms. The field still has the focus, so the year appears in full as 1985
        // and not as 85.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(3, text->height() / 2));
        QCOMPARE(window.picker->text(), QStringLiteral("01/01/1985"));
        QCOMPARE(window.picker->currentSection(), QDateTimeEdit::DaySection);
        QCOMPARE(window.picker->Date(), Day(1985, 1, 1) + 0.25);
        // Leaving the picker afterwards must not read the year a second time; the date stays the
        // one taken by the click.
        PressOnFocus(Qt::Key_Tab);
        QCOMPARE(window.picker->Date(), Day(1985, 1, 1) + 0.25);
    }

    // The calendar drops down on a year still being typed, and Esc there
    // keeps that year.
    void calendarDropsOnTheTypedYear() {
        RegionalFormatsGuard guard;
        SetShortDate("dd/MM/yy", '/');
        PickerWindow window;
        QVERIFY(window.TabIn());
        TypeOnFocus(QStringLiteral("010185"));
        // F4 has to take the unfinished year before the calendar opens, or the calendar would not
        // stand on 1 January 1985. Esc gives up a choice made in the calendar, not the year typed
        // before it.
        PressOnFocus(Qt::Key_F4);
        QTRY_VERIFY(window.CalendarShown());
        QCOMPARE(window.picker->calendarWidget()->selectedDate(), QDate(1985, 1, 1));
        PressOnFocus(Qt::Key_Escape);
        QTRY_VERIFY(!window.CalendarShown());
        QCOMPARE(window.picker->Date(), Day(1985, 1, 1) + 0.25);
    }

    // Ctrl+Right and Ctrl+Left walk the day, month and year and stop at
    // either end; Tab and Shift+Tab leave for the neighbouring tab stops.
    void onlyTabLeavesThePicker() {
        RegionalFormatsGuard guard;
        SetShortDate("dd.MM.yyyy", '.');
        PickerWindow window;
        QVERIFY(window.TabIn());
        QCOMPARE(window.picker->currentSection(), QDateTimeEdit::DaySection);
        // The last entry is repeated on purpose: the third press finds no part further right and
        // must stay in the year without passing the focus on. The leftward list does the same with
        // the day.
        const QDateTimeEdit::Section rightwards[] = {
            QDateTimeEdit::MonthSection, QDateTimeEdit::YearSection, QDateTimeEdit::YearSection};
        for (const QDateTimeEdit::Section section : rightwards) {
            PressOnFocus(Qt::Key_Right, Qt::ControlModifier);
            QCOMPARE(QApplication::focusWidget(), window.picker);
            QCOMPARE(window.picker->currentSection(), section);
        }
        // A separator typed in the last part moves nowhere.
        TypeOnFocus(QStringLiteral("."));
        QCOMPARE(QApplication::focusWidget(), window.picker);
        const QDateTimeEdit::Section leftwards[] = {
            QDateTimeEdit::MonthSection, QDateTimeEdit::DaySection, QDateTimeEdit::DaySection};
        for (const QDateTimeEdit::Section section : leftwards) {
            PressOnFocus(Qt::Key_Left, Qt::ControlModifier);
            QCOMPARE(QApplication::focusWidget(), window.picker);
            QCOMPARE(window.picker->currentSection(), section);
        }
        // Moving between the parts and typing the stray separator changed nothing in the date or
        // its time.
        QCOMPARE(window.picker->Date(), Day(2026, 12, 16) + 0.25);
        // One Tab leaves from the day part, without walking through the month and year first.
        // Coming back and going on with Shift+Tab takes one press each as well, so the picker is a
        // single tab stop in both directions.
        PressOnFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.after);
        PressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), window.picker);
        PressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), window.before);
    }

    // F4 and Alt+Down drop the calendar down on the held date; Esc closes it
    // and leaves the date as it was, Enter takes the day chosen with the
    // arrow keys.
    // Neither key steps the date itself.
    void keysDropTheCalendarDown_data() {
        // Key and modifiers travel as int, a type QtTest can store in a column without further
        // registration, and are cast back to the Qt types in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void keysDropTheCalendarDown() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        RegionalFormatsGuard guard;
        SetShortDate("dd.MM.yyyy", '.');
        PickerWindow window;
        QVERIFY(window.TabIn());
        // The key goes to whatever has the focus, so the picker must have it again before the
        // second call; the check after Esc waits for that.
        const auto open = [&] { PressOnFocus(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };

        open();
        QTRY_VERIFY(window.CalendarShown());
        QCOMPARE(window.picker->calendarWidget()->selectedDate(), QDate(2026, 12, 16));
        // A plain Down key would step the date, so this catches an Alt+Down that both opens the
        // calendar and moves the date.
        QCOMPARE(window.picker->Date(), Day(2026, 12, 16) + 0.25);
        PressOnFocus(Qt::Key_Right);  // a day on, then taken back
        PressOnFocus(Qt::Key_Escape);
        QTRY_VERIFY(!window.CalendarShown());
        QTRY_COMPARE(QApplication::focusWidget(), window.picker);
        QCOMPARE(window.picker->Date(), Day(2026, 12, 16) + 0.25);

        // The second opening starts from the held 16 December, not from the 17th reached before
        // Esc. A week on is therefore the 23rd; had the abandoned move survived, it would be the
        // 24th.
        open();
        QTRY_VERIFY(window.CalendarShown());
        PressOnFocus(Qt::Key_Down);  // a week on
        PressOnFocus(Qt::Key_Return);
        QTRY_VERIFY(!window.CalendarShown());
        QTRY_COMPARE(QApplication::focusWidget(), window.picker);
        QCOMPARE(window.picker->text(), QStringLiteral("23.12.2026"));
        QCOMPARE(window.picker->Date(), Day(2026, 12, 23) + 0.25);
    }
};

// A hand-written main is used because the tests run under a RecordingApplication. It is created
// before the test object and destroyed after it, as widgets need a living application. qExec
// returns the number of failed tests, so the process ends with 0 only when all passed.
int main(int argc, char** argv) {
    RecordingApplication app(argc, argv);
    DateTimePickerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "date_time_picker_test.moc"
