// The rows of the end-to-end scenarios that both front ends run: the Qt
// window on Linux and the native window under Wine. A row gives what the
// person does once; where the two front ends show a result differently (the
// platform's own regional formats, the way its date picker takes typing),
// the row holds what each one shows.
//
//   void unixToDateTime_data() { AddUnixToDateTimeRows(TFrontEnd::Windows); }
//   void unixToDateTime() { QFETCH(QString, whole); ... }
#pragma once

#include <QtTest>

#include <QString>
#include <QStringList>

enum class TFrontEnd { Qt, Windows };

// Columns: locale, timestamp (typed), upClicks and downClicks (on the
// offset's spinner), offset (as the field shows it afterwards), parts (day,
// month, year, hour, minute, second) and whole (the regional date and time).
inline void AddUnixToDateTimeRows(TFrontEnd front_end) {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("timestamp");
    QTest::addColumn<int>("upClicks");
    QTest::addColumn<int>("downClicks");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("whole");
    const bool qt = front_end == TFrontEnd::Qt;

    const QStringList parts = {"7", "1", "2005", "19", "23", "10"};
    QTest::newRow("German") << "de_DE.UTF-8"
                            << "1105122190" << 2 << 1 << "1" << parts
                            << (qt ? "07.01.2005 19:23:10" : "7.1.2005 19:23:10");
    QTest::newRow("English") << "en_US.UTF-8"
                             << "1105122190.5" << 2 << 1 << "1" << parts
                             << (qt ? "01/07/2005 07:23:10 PM" : "1/7/2005 7:23:10 PM");
    QTest::newRow("German, before 1970, west of UTC")
        << "de_DE.UTF-8"
        << "-86400,25" << 0 << 2 << "-2" << QStringList{"30", "12", "1969", "21", "59", "59"}
        << "30.12.1969 21:59:59";
}

// Columns: locale, typedDate (what is typed into the picker), time (hour,
// minute, second), offset, date (day, month, year as the fields show them)
// and timestamp.
//
// The Qt picker takes the date as one run of digits or as written, with its
// separators. The native picker takes each part of the date on its own: its
// rows type the parts with Right between them ("7", Right, "1", Right,
// "2005"), in the order of the regional short date. Rows that only one of
// them takes are left out of the other's table.
inline void AddDateTimeToUnixRows(TFrontEnd front_end) {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("typedDate");
    QTest::addColumn<QStringList>("time");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QStringList>("date");
    QTest::addColumn<QString>("timestamp");
    const bool qt = front_end == TFrontEnd::Qt;

    QTest::newRow("German") << "de_DE.UTF-8"
                            << (qt ? QStringList{"07012005"} : QStringList{"7", "1", "2005"})
                            << QStringList{"19", "23", "10"} << "1" << QStringList{"7", "1", "2005"}
                            << "1105122190";
    QTest::newRow("English") << "en_US.UTF-8"
                             << (qt ? QStringList{"01072005"} : QStringList{"1", "7", "2005"})
                             << QStringList{"19", "23", "10"} << "1.5"
                             << QStringList{"7", "1", "2005"} << "1105120390";
    QTest::newRow("German, after a leap day, west of UTC")
        << "de_DE.UTF-8" << (qt ? QStringList{"01032004"} : QStringList{"1", "3", "2004"})
        << QStringList{"0", "0", "0"} << "-3,5" << QStringList{"1", "3", "2004"} << "1078111800";
    if (!qt) return;
    // Typed with the separators, as it is written: each one moves on to
    // the next part of the date and the focus stays in the picker. The
    // leap day survives the months on the way that lack it.
    QTest::newRow("German leap day with separators")
        << "de_DE.UTF-8" << QStringList{"29.02.2024"} << QStringList{"0", "0", "0"} << "0"
        << QStringList{"29", "2", "2024"} << "1709164800";
    QTest::newRow("English leap day with separators")
        << "en_US.UTF-8" << QStringList{"02/29/2024"} << QStringList{"0", "0", "0"} << "0"
        << QStringList{"29", "2", "2024"} << "1709164800";
    // The British short date has a two-digit year: 85 is 1985.
    QTest::newRow("British two-digit year")
        << "en_GB.UTF-8" << QStringList{"010185"} << QStringList{"0", "0", "0"} << "0"
        << QStringList{"1", "1", "1985"} << "473385600";
    QTest::newRow("British two-digit year with separators")
        << "en_GB.UTF-8" << QStringList{"31/12/49"} << QStringList{"23", "59", "59"} << "0"
        << QStringList{"31", "12", "2049"} << "2524607999";
}

// Without the mouse, from "Quit", which has the focus at start. Columns:
// locale, keysToField (Tab or Shift+Tab to "Unix timestamp"), timestamp
// (typed there), keysToRun (to "Unix to DateTime" and pressing it) and
// whole. Tab visits "Quit", date picker, "DateTime to Unix", "Unix
// timestamp", "Unix to DateTime", and wraps both ways.
inline void AddKeyboardRows(TFrontEnd front_end) {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("keysToField");
    QTest::addColumn<QString>("timestamp");
    QTest::addColumn<QStringList>("keysToRun");
    QTest::addColumn<QString>("whole");
    const bool qt = front_end == TFrontEnd::Qt;

    QTest::newRow("German, Tab, Space")
        << "de_DE.UTF-8" << QStringList{"Tab", "Tab", "Tab"} << "86399"
        << QStringList{"Tab", "space"} << (qt ? "01.01.1970 23:59:59" : "1.1.1970 23:59:59");
    QTest::newRow("German, once round, Enter")
        << "de_DE.UTF-8" << QStringList{"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"}
        << "1105122190" << QStringList{"Tab", "Return"}
        << (qt ? "07.01.2005 18:23:10" : "7.1.2005 18:23:10");
    QTest::newRow("English, Shift+Tab, Enter")
        << "en_US.UTF-8" << QStringList{"shift+Tab", "shift+Tab"} << "86399.5"
        << QStringList{"Tab", "Return"} << (qt ? "01/01/1970 11:59:59 PM" : "1/1/1970 11:59:59 PM");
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
