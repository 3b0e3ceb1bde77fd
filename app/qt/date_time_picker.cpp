#include "date_time_picker.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "quendra/date_pattern.h"
#include "quendra/exceptions.h"

namespace {

// Builds a Qt format: tokens as they are, every literal run in single quotes
// (a quote itself doubled), so that no literal letter is read as a field.
class QtFormatBuilder {
  public:
    void Literal(std::string_view text) { literal_ += text; }
    void Token(const char* token) {
        Flush();
        format_ += QLatin1String(token);
        hasSection_ = true;
    }
    QString Finish() {
        Flush();
        return hasSection_ ? format_ : QString();
    }

  private:
    void Flush() {
        if (literal_.empty()) return;
        QString text = QString::fromStdString(literal_);
        text.replace(u'\'', QLatin1String("''"));
        format_ += u'\'' + text + u'\'';
        literal_.clear();
    }

    QString format_;
    std::string literal_;
    bool hasSection_ = false;
};

// Day, month and year fields become Qt sections; times, nested patterns and
// eras have no place in a date field and are dropped, and so are the
// day-half markers, which belong to a time. With `whole_year` every year
// shows four digits.
class QtFormatTranslation final : public quendra::TPatternHandler {
  public:
    QtFormatTranslation(const quendra::TRegionalFormats& formats, bool whole_year)
        : formats_(formats), whole_year_(whole_year) {}

    void OnPiece(const quendra::TPatternPiece& piece) override {
        static const char* const kDays[] = {"d", "dd", "ddd", "dddd"};
        static const char* const kMonths[] = {"M", "MM", "MMM", "MMMM"};
        using Kind = quendra::TPatternPieceKind;
        switch (piece.kind) {
            case Kind::kText:
                return out_.Literal(piece.text);
            case Kind::kLetterA:
                return out_.Literal(piece.source);
            case Kind::kDateSeparator:
                return Separator(formats_.DateSeparatorChar);
            case Kind::kTimeSeparator:
                return Separator(formats_.TimeSeparatorChar);
            case Kind::kDay:
                // Five or more name a nested pattern, which a date field cannot show.
                if (piece.count <= 4) out_.Token(kDays[piece.count - 1]);
                return;
            case Kind::kMonth:
                return out_.Token(kMonths[std::min<std::size_t>(piece.count, 4) - 1]);
            case Kind::kYear:
                return out_.Token(piece.count <= 2 && !whole_year_ ? "yy" : "yyyy");
            default:
                return;
        }
    }

    QString Finish() { return out_.Finish(); }

  private:
    void Separator(const std::optional<char>& separator) {
        if (separator) out_.Literal(std::string_view(&*separator, 1));
    }

    const quendra::TRegionalFormats& formats_;
    bool whole_year_;
    QtFormatBuilder out_;
};

}  // namespace

QString QtDateFormat(const quendra::TRegionalFormats& formats, bool whole_year) {
    QtFormatTranslation translation(formats, whole_year);
    quendra::ReadDatePattern(formats.ShortDatePattern, translation);
    return translation.Finish();
}

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Builds its calendar the first time it drops down.
    setCalendarPopup(true);
    setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    ApplyRegionalFormat();
    ShowDateOf(value_);
    connect(this, &QDateEdit::dateChanged, this, &TDateTimePicker::TakeUserDate);
    // A click into the text moves out of the part being edited.
    lineEdit()->installEventFilter(this);
}

void TDateTimePicker::ApplyRegionalFormat() {
    // While the field has the focus its year is typed whole.
    const bool whole_year = hasFocus();
    QString format = QtDateFormat(quendra::RegionalFormats, whole_year);
    if (format.isEmpty()) format = QtDateFormat(quendra::TRegionalFormats{}, whole_year);
    setDisplayFormat(format);
}

namespace {

// Whole days of one value with the time of day of another: added for a day at
// or after 30 December 1899, subtracted before it, as the value's sign carries
// the direction and its fraction's magnitude the time.
quendra::TDateTime WithTimeOfDay(quendra::TDateTime wholeDays, quendra::TDateTime held) {
    const double timeOfDay = std::fabs(held - std::trunc(held));
    return wholeDays >= 0 ? wholeDays + timeOfDay : wholeDays - timeOfDay;
}

}  // namespace

void TDateTimePicker::SetDate(quendra::TDateTime date) {
    SetDateTime(WithTimeOfDay(std::trunc(date), value_));
}

void TDateTimePicker::SetDateTime(quendra::TDateTime value) {
    ShowDateOf(value);
    value_ = value;
}

void TDateTimePicker::ShowDateOf(quendra::TDateTime value) {
    // The shown date is the one the conversion reads from the held value.
    const quendra::TSplitDateTime split = quendra::SplitDateTime(value);
    // The core raises its invalid-date error for a day outside 0001 to 9999,
    // the field's range.
    static_cast<void>(quendra::CalendarToDateTime(split.year, split.month, split.day));
    const QDate shown(split.year, split.month, split.day);
    showing_ = true;
    setDate(shown);
    showing_ = false;
}

namespace {

bool OpensCalendar(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

bool IsTab(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

// A printable character that is neither a letter nor a digit: what a date's
// separator is typed with.
bool IsSeparatorText(const QKeyEvent& event) {
    const QString text = event.text();
    return text.size() == 1 && text[0].isPrint() && !text[0].isLetterOrNumber() &&
           !text[0].isSpace();
}

// Keys that take the part being edited as it stands: they move on from it,
// step it or end the editing. Digits, deletions and lone modifier keys (Shift
// for the digits of some keyboards) leave it open.
bool LeavesPart(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return IsSeparatorText(event);
    }
}

// The year typed into a year part that is still open: one or two digits are
// a year of 1950 to 2049, three the year as written. Four digits make a whole
// year that the field takes by itself; none when there is nothing to settle.
std::optional<int> TypedYear(const QString& digits) {
    if (digits.isEmpty() || digits.size() >= 4) return std::nullopt;
    bool ok = false;
    const int written = digits.toInt(&ok, 10);
    if (!ok || written < 0) return std::nullopt;
    if (digits.size() <= 2) return written < 50 ? 2000 + written : 1900 + written;
    if (written == 0) return std::nullopt;
    return written;
}

}  // namespace

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    if (OpensCalendar(*event)) {
        event->accept();
        ShowCalendar();
        return;
    }
    if (SkipsSeparator(*event)) {
        advancedByTyping_ = false;
        event->accept();
        return;
    }
    const int sectionBefore = currentSectionIndex();
    const int typedDay = DayBeingTyped(*event);
    typing_ = true;
    if (LeavesPart(*event)) SettleTypedYear();
    movingWithinDate_ = !IsTab(*event);
    QDateEdit::keyPressEvent(event);
    movingWithinDate_ = false;
    // The field has cut the day to the month shown if that month lacks it.
    if (typedDay != 0) typedDay_ = typedDay;
    if (currentSection() != QDateTimeEdit::YearSection) SettleTypedYear();
    typing_ = false;
    advancedByTyping_ = event->text().size() == 1 && event->text()[0].isDigit() &&
                        currentSectionIndex() > sectionBefore;
}

// The day that a digit typed into the day part makes, before the field fits
// it to the month shown; 0 for any other key.
int TDateTimePicker::DayBeingTyped(const QKeyEvent& event) const {
    const QString digit = event.text();
    if (currentSection() != QDateTimeEdit::DaySection || digit.size() != 1 || !digit[0].isDigit())
        return 0;
    const QString before =
        lineEdit()->hasSelectedText() ? QString() : sectionText(QDateTimeEdit::DaySection);
    const int day = (before + digit).toInt();
    return day >= 1 && day <= 31 ? day : 0;
}

// The digit that filled the day (or month) has moved on to the next part
// already; the separator typed after it would move once more.
bool TDateTimePicker::SkipsSeparator(const QKeyEvent& event) const {
    return advancedByTyping_ && IsSeparatorText(event);
}

// A year part typed with fewer than four digits stays open while it is edited
// and would fall back to the year shown before; leaving it takes the year.
void TDateTimePicker::SettleTypedYear() {
    const std::optional<int> year = TypedYear(sectionText(QDateTimeEdit::YearSection));
    if (!year) return;
    const QDate shown = date();
    const int day = std::min(shown.day(), QDate(*year, shown.month(), 1).daysInMonth());
    const bool wasTyping = std::exchange(typing_, true);
    setDate(QDate(*year, shown.month(), day));
    typing_ = wasTyping;
}

// The field drops its calendar down only from a press on its arrow button,
// so the press is made there.
void TDateTimePicker::ShowCalendar() {
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
            .center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
}

void TDateTimePicker::mousePressEvent(QMouseEvent* event) {
    SettleTypedYear();  // the calendar drops down on the typed year
    QDateEdit::mousePressEvent(event);
    NoteCalendarDropped();
}

// Called after a press that may have dropped the calendar down: the calendar
// is built on the first drop and watched from then on.
void TDateTimePicker::NoteCalendarDropped() {
    const auto* calendar = findChild<QCalendarWidget*>();
    if (calendar == nullptr || !calendar->isVisible()) return;
    heldWhenDropped_ = value_;
    if (watchedCalendar_ == calendar->window()) return;
    watchedCalendar_ = calendar->window();
    watchedCalendar_->installEventFilter(this);
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    // The field would put the year shown before back as soon as the click
    // moves the caret.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) SettleTypedYear();
    if (watched == watchedCalendar_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        SetDateTime(heldWhenDropped_);
    return QDateEdit::eventFilter(watched, event);
}

void TDateTimePicker::focusInEvent(QFocusEvent* event) {
    advancedByTyping_ = false;
    ApplyRegionalFormat();
    QDateEdit::focusInEvent(event);
}

void TDateTimePicker::focusOutEvent(QFocusEvent* event) {
    SettleTypedYear();
    advancedByTyping_ = false;
    QDateEdit::focusOutEvent(event);
    // The calendar dropped down is still the picker being edited.
    if (event->reason() != Qt::PopupFocusReason) ApplyRegionalFormat();
}

// Remembers a typed day, or puts it back into a date whose month or year was
// just typed. True when it put the day back (the field then shows that date).
bool TDateTimePicker::RestoreTypedDay(QDate date) {
    if (showing_ || !typing_) {
        typedDay_ = 0;
        return false;
    }
    // The held value still has the date shown before this change.
    const quendra::TSplitDateTime last = quendra::SplitDateTime(value_);
    if (date.month() == last.month && date.year() == last.year) {
        typedDay_ = date.day();
        return false;
    }
    if (typedDay_ <= date.day() || typedDay_ > date.daysInMonth()) return false;
    setDate(QDate(date.year(), date.month(), typedDay_));  // comes back through TakeUserDate
    return true;
}

void TDateTimePicker::TakeUserDate(QDate date) {
    if (RestoreTypedDay(date)) return;
    if (showing_) return;
    const quendra::TDateTime day = quendra::CalendarToDateTime(
        static_cast<std::uint16_t>(date.year()), static_cast<std::uint16_t>(date.month()),
        static_cast<std::uint16_t>(date.day()));
    value_ = WithTimeOfDay(day, value_);
}

bool TDateTimePicker::focusNextPrevChild(bool next) {
    if (!movingWithinDate_) return QWidget::focusNextPrevChild(next);
    // The field would leave the picker from its first or last part.
    const int target = currentSectionIndex() + (next ? 1 : -1);
    if (target < 0 || target >= sectionCount()) return true;
    return QDateEdit::focusNextPrevChild(next);
}

void TDateTimePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ApplyRegionalFormat();
    QDateEdit::changeEvent(event);
}
