// The rows of the end-to-end scenarios that both front ends run: the Qt
// window on Linux and the native window under Wine. A row gives what the
// person does once; where the two front ends show a result differently (the
// platform's own regional formats, the way its date picker takes typing),
// the row holds what each one shows.
//
//   void unixToDateTime_data() { AddUnixToDateTimeRows(TFrontEnd::Windows); }
//   void unixToDateTime() { QFETCH(TUnixToDateTimeRow, row); ... row.whole ... }
#pragma once

#include <QtTest>

#include <QMetaType>
#include <QString>
#include <QStringList>

enum class TFrontEnd { Qt, Windows };

// A timestamp typed, the offset's spinner clicked up and down, and what the
// window shows then: the offset field, the parts (day, month, year, hour,
// minute, second) and the whole regional date and time.
struct TUnixToDateTimeRow {
    QString locale;
    QString timestamp;
    int upClicks = 0;
    int downClicks = 0;
    QString offset;
    QStringList parts;
    QString whole;
};

// A date typed into the picker, hour, minute and second and the offset typed
// into their fields, and what the window shows then: the picked date (day,
// month, year as the fields show them) and the timestamp.
struct TDateTimeToUnixRow {
    QString locale;
    QStringList typedDate;
    QStringList time;
    QString offset;
    QStringList date;
    QString timestamp;
};

// Keys from "Quit" to "Unix timestamp", the timestamp typed there, keys on
// to "Unix to DateTime" and pressing it, and the whole date and time shown.
struct TKeyboardRow {
    QString locale;
    QStringList keysToField;
    QString timestamp;
    QStringList keysToRun;
    QString whole;
};

Q_DECLARE_METATYPE(TUnixToDateTimeRow)
Q_DECLARE_METATYPE(TDateTimeToUnixRow)
Q_DECLARE_METATYPE(TKeyboardRow)

// Column "row", a TUnixToDateTimeRow.
inline void AddUnixToDateTimeRows(TFrontEnd front_end) {
    QTest::addColumn<TUnixToDateTimeRow>("row");
    const bool qt = front_end == TFrontEnd::Qt;

    const QStringList parts = {"7", "1", "2005", "19", "23", "10"};
    QTest::newRow("German") << TUnixToDateTimeRow{
        .locale = "de_DE.UTF-8",
        .timestamp = "1105122190",
        .upClicks = 2,
        .downClicks = 1,
        .offset = "1",
        .parts = parts,
        .whole = qt ? "07.01.2005 19:23:10" : "7.1.2005 19:23:10"};
    QTest::newRow("English") << TUnixToDateTimeRow{
        .locale = "en_US.UTF-8",
        .timestamp = "1105122190.5",
        .upClicks = 2,
        .downClicks = 1,
        .offset = "1",
        .parts = parts,
        .whole = qt ? "01/07/2005 07:23:10 PM" : "1/7/2005 7:23:10 PM"};
    QTest::newRow("German, before 1970, west of UTC")
        << TUnixToDateTimeRow{.locale = "de_DE.UTF-8",
                              .timestamp = "-86400,25",
                              .upClicks = 0,
                              .downClicks = 2,
                              .offset = "-2",
                              .parts = {"30", "12", "1969", "21", "59", "59"},
                              .whole = "30.12.1969 21:59:59"};
}

// Column "row", a TDateTimeToUnixRow.
//
// The Qt picker takes the date as one run of digits or as written, with its
// separators. The native picker takes each part of the date on its own: its
// rows type the parts with Right between them ("7", Right, "1", Right,
// "2005"), in the order of the regional short date. Rows that only one of
// them takes are left out of the other's table.
inline void AddDateTimeToUnixRows(TFrontEnd front_end) {
    QTest::addColumn<TDateTimeToUnixRow>("row");
    const bool qt = front_end == TFrontEnd::Qt;

    QTest::newRow("German") << TDateTimeToUnixRow{
        .locale = "de_DE.UTF-8",
        .typedDate = qt ? QStringList{"07012005"} : QStringList{"7", "1", "2005"},
        .time = {"19", "23", "10"},
        .offset = "1",
        .date = {"7", "1", "2005"},
        .timestamp = "1105122190"};
    QTest::newRow("English") << TDateTimeToUnixRow{
        .locale = "en_US.UTF-8",
        .typedDate = qt ? QStringList{"01072005"} : QStringList{"1", "7", "2005"},
        .time = {"19", "23", "10"},
        .offset = "1.5",
        .date = {"7", "1", "2005"},
        .timestamp = "1105120390"};
    QTest::newRow("German, after a leap day, west of UTC") << TDateTimeToUnixRow{
        .locale = "de_DE.UTF-8",
        .typedDate = qt ? QStringList{"01032004"} : QStringList{"1", "3", "2004"},
        .time = {"0", "0", "0"},
        .offset = "-3,5",
        .date = {"1", "3", "2004"},
        .timestamp = "1078111800"};
    if (!qt) return;
    // Typed with the separators, as it is written: each one moves on to
    // the next part of the date and the focus stays in the picker. The
    // leap day survives the months on the way that lack it.
    QTest::newRow("German leap day with separators")
        << TDateTimeToUnixRow{.locale = "de_DE.UTF-8",
                              .typedDate = {"29.02.2024"},
                              .time = {"0", "0", "0"},
                              .offset = "0",
                              .date = {"29", "2", "2024"},
                              .timestamp = "1709164800"};
    QTest::newRow("English leap day with separators")
        << TDateTimeToUnixRow{.locale = "en_US.UTF-8",
                              .typedDate = {"02/29/2024"},
                              .time = {"0", "0", "0"},
                              .offset = "0",
                              .date = {"29", "2", "2024"},
                              .timestamp = "1709164800"};
    // The British short date has a two-digit year: 85 is 1985.
    QTest::newRow("British two-digit year") << TDateTimeToUnixRow{.locale = "en_GB.UTF-8",
                                                                  .typedDate = {"010185"},
                                                                  .time = {"0", "0", "0"},
                                                                  .offset = "0",
                                                                  .date = {"1", "1", "1985"},
                                                                  .timestamp = "473385600"};
    QTest::newRow("British two-digit year with separators")
        << TDateTimeToUnixRow{.locale = "en_GB.UTF-8",
                              .typedDate = {"31/12/49"},
                              .time = {"23", "59", "59"},
                              .offset = "0",
                              .date = {"31", "12", "2049"},
                              .timestamp = "2524607999"};
}

// Column "row", a TKeyboardRow: without the mouse, from "Quit", which has the
// focus at start. Tab visits "Quit", date picker, "DateTime to Unix", "Unix
// timestamp", "Unix to DateTime", and wraps both ways.
inline void AddKeyboardRows(TFrontEnd front_end) {
    QTest::addColumn<TKeyboardRow>("row");
    const bool qt = front_end == TFrontEnd::Qt;

    QTest::newRow("German, Tab, Space")
        << TKeyboardRow{.locale = "de_DE.UTF-8",
                        .keysToField = {"Tab", "Tab", "Tab"},
                        .timestamp = "86399",
                        .keysToRun = {"Tab", "space"},
                        .whole = qt ? "01.01.1970 23:59:59" : "1.1.1970 23:59:59"};
    QTest::newRow("German, once round, Enter")
        << TKeyboardRow{.locale = "de_DE.UTF-8",
                        .keysToField = {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"},
                        .timestamp = "1105122190",
                        .keysToRun = {"Tab", "Return"},
                        .whole = qt ? "07.01.2005 18:23:10" : "7.1.2005 18:23:10"};
    QTest::newRow("English, Shift+Tab, Enter")
        << TKeyboardRow{.locale = "en_US.UTF-8",
                        .keysToField = {"shift+Tab", "shift+Tab"},
                        .timestamp = "86399.5",
                        .keysToRun = {"Tab", "Return"},
                        .whole = qt ? "01/01/1970 11:59:59 PM" : "1/1/1970 11:59:59 PM"};
}

// Every way out ends the program at once, without asking, with exit code 0.
// Column: how ("click" on Quit, "alt+q" in the timestamp field, "enter"
// right after start-up, "close" as from the window's close button).
inline void AddExitRows() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Quit clicked") << "click";
    QTest::newRow("Alt+Q in the timestamp field") << "alt+q";
    QTest::newRow("Enter right after start-up") << "enter";
    QTest::newRow("close button of the window") << "close";
}
