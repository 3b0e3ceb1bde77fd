// A date field with a drop-down calendar. It holds a whole TDateTime; setting
// a date keeps the held time of day.
//
// The field shows the date alone, in the user's short date form
// (RegionalFormats.ShortDatePattern), and allows 1 January 0001 to
// 31 December 9999. Setting or picking a date replaces the held value's whole
// days and keeps its time of day, on the side of zero that the new day lies:
//
//   held 45000.25, SetDate(25569)    -> Date() 25569.25  (01.01.1970 06:00)
//   held 45000.25, SetDate(-5.9)     -> Date() -5.25     (25.12.1899 06:00)
//   held -1.75,    SetDate(25569.9)  -> Date() 25569.75  (01.01.1970 18:00)
//   held 0.5,      user picks 2.1.1900 -> Date() 3.5
//
// Keyboard: Tab and Shift+Tab leave the picker; the separators and
// Ctrl+Left/Right move between day, month and year, so "29.02.2024" and
// "29022024" both give that date. While the picker has the focus the year
// shows four digits; a year typed with one or two digits is read as 1950 to
// 2049 ("010185" in "dd/MM/yy" gives 01/01/1985), one of three or four digits
// as written. F4 and Alt+Down drop the calendar down; there Enter takes the
// day and Esc closes it, leaving the date as it was.
#pragma once

#include <QDateEdit>
#include <QString>

#include "quendra/date_time.h"
#include "quendra/regional_formats.h"

// Qt's display format for the date part of a regional short date pattern.
// Day, month and year tokens are translated, "/" becomes the date separator,
// quoted and other text stays literal; time, era and nested tokens have no
// place in a date-only field and are dropped. Empty when no day, month or year
// token is left. Month and day names come from the field's locale.
//
//   "dd.MM.yyyy"           -> "dd'.'MM'.'yyyy"
//   "m/d/yy", separator "-" -> "M'-'d'-'yy"
//   "dddd, d. mmmm yyyy"   -> "dddd', 'd'. 'MMMM' 'yyyy"
//   "'Tag' d"              -> "'Tag 'd"
//   "hh:nn"                -> ""
//   "m/d/yy", whole_year   -> "M'/'d'/'yyyy"
QString QtDateFormat(const quendra::TRegionalFormats& formats, bool whole_year = false);

class TDateTimePicker : public QDateEdit {
    Q_OBJECT
  public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // The held value, time of day included.
    quendra::TDateTime Date() const { return value_; }
    // Shows the date of `date` and holds its whole days with the held time of
    // day. Raises EConvertError "Ungültiges Argument zum Codieren des Datums"
    // for a date before 0001 or after 9999 (and SplitDateTime's errors for
    // values it cannot split); the held value then stays as it was.
    void SetDate(quendra::TDateTime date);
    // Holds `value` whole, time of day included, and shows its date. Raises
    // as SetDate does.
    void SetDateTime(quendra::TDateTime value);

    // Re-reads the display format from RegionalFormats, for when the user's
    // settings change while the program runs.
    void ApplyRegionalFormat();

    // Drops the calendar down, as a press on the field's arrow button does.
    void ShowCalendar();

  protected:
    // Tab and Shift+Tab leave the picker for the window's next or previous tab
    // stop. The date's separators and Ctrl+Left/Right move between its day,
    // month and year and never out of the picker.
    bool focusNextPrevChild(bool next) override;
    // A change of the user's regional settings re-reads the display format.
    void changeEvent(QEvent* event) override;
    // F4 and Alt+Down drop the calendar down. Every other key is typing: its
    // changes count as typed (for the typed day and year, below).
    void keyPressEvent(QKeyEvent* event) override;
    // While the picker has the focus its year shows all its digits, so that a
    // two-digit regional year is seen whole while it is typed.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A press on the arrow button drops the calendar down.
    void mousePressEvent(QMouseEvent* event) override;
    // Esc in the dropped calendar takes back the days its arrow keys moved; a
    // click into the text takes a year being typed.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowDateOf(quendra::TDateTime value);
    void TakeUserDate(QDate date);
    bool RestoreTypedDay(QDate date);
    void SettleTypedYear();
    bool SkipsSeparator(const QKeyEvent& event) const;
    int DayBeingTyped(const QKeyEvent& event) const;
    void NoteCalendarDropped();

    quendra::TDateTime value_ = 0;
    bool showing_ = false;
    // The field keeps its date valid at every keystroke and cuts a typed day
    // that the month shown at that moment lacks (29 while February 2026
    // shows). The day last typed is kept here and put back once the month and
    // year typed after it allow it; any change not made by typing forgets it.
    int typedDay_ = 0;
    bool typing_ = false;
    // Set while a key other than Tab is handled: the field then moves between
    // the date's parts through focusNextPrevChild.
    bool movingWithinDate_ = false;
    // A typed digit that filled its part moves on to the next part by itself;
    // a separator typed right after it is then already done.
    bool advancedByTyping_ = false;
    // The calendar shows each day its arrow keys reach as the held date at
    // once; the value held when it dropped down comes back with Esc.
    quendra::TDateTime heldWhenDropped_ = 0;
    QWidget* watchedCalendar_ = nullptr;
};
