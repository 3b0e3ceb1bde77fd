#include "date_time_picker.h"

#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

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
// day-half markers, which belong to a time.
class QtFormatTranslation final : public quendra::TPatternHandler {
  public:
    explicit QtFormatTranslation(const quendra::TRegionalFormats& formats) : formats_(formats) {}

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
                return out_.Token(piece.count <= 2 ? "yy" : "yyyy");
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
    QtFormatBuilder out_;
};

}  // namespace

QString QtDateFormat(const quendra::TRegionalFormats& formats) {
    QtFormatTranslation translation(formats);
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
}

void TDateTimePicker::ApplyRegionalFormat() {
    QString format = QtDateFormat(quendra::RegionalFormats);
    if (format.isEmpty()) format = QtDateFormat(quendra::TRegionalFormats{});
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

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    typing_ = true;
    QDateEdit::keyPressEvent(event);
    typing_ = false;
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

bool TDateTimePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void TDateTimePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ApplyRegionalFormat();
    QDateEdit::changeEvent(event);
}
