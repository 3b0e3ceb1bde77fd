#include "date_time_picker.h"

#include <QEvent>
#include <QKeyEvent>
#include <cmath>
#include <string>
#include <string_view>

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

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    return true;
}

std::size_t RunLength(std::string_view pattern, std::size_t at) {
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at]) ++end;
    return end - at;
}

// The "a"/"A" tokens; returns the characters consumed. The morning/afternoon
// markers belong to a time and are dropped; the weekday names are kept.
std::size_t TranslateA(std::string_view rest, QtFormatBuilder& out) {
    if (StartsWithNoCase(rest, "am/pm")) return 5;
    if (StartsWithNoCase(rest, "a/p")) return 3;
    if (StartsWithNoCase(rest, "ampm")) return 4;
    if (StartsWithNoCase(rest, "aaaa")) {
        out.Token("dddd");
        return 4;
    }
    if (StartsWithNoCase(rest, "aaa")) {
        out.Token("ddd");
        return 3;
    }
    out.Literal(rest.substr(0, 1));
    return 1;
}

// A run of one letter; `previous` is the letter that began the last token, and
// an "m" run right after an hour means minutes.
void TranslateRun(char letter, std::size_t count, char& previous, QtFormatBuilder& out) {
    static const char* const kDays[] = {"d", "dd", "ddd", "dddd"};
    static const char* const kMonths[] = {"M", "MM", "MMM", "MMMM"};
    switch (Lower(letter)) {
        case 'd':
            // Five or more name a nested pattern, which a date field cannot show.
            if (count <= 4) out.Token(kDays[count - 1]);
            break;
        case 'm':
            if (Lower(previous) == 'h') {
                previous = 'n';
                return;
            }
            out.Token(kMonths[std::min<std::size_t>(count, 4) - 1]);
            break;
        case 'y':
            out.Token(count <= 2 ? "yy" : "yyyy");
            break;
        case 'h':
        case 'n':
        case 's':
        case 'z':
        case 't':
        case 'c':
        case 'g':
        case 'e':
            break;  // times, nested patterns and eras: nothing in a date field
        default:
            out.Literal(std::string(count, letter));
            break;
    }
    previous = letter;
}

void AppendSeparator(const std::optional<char>& separator, QtFormatBuilder& out) {
    if (separator) out.Literal(std::string_view(&*separator, 1));
}

// Quoted text up to the same quote character, or to the end; returns the
// characters consumed, quotes included.
std::size_t TranslateQuoted(std::string_view rest, QtFormatBuilder& out) {
    const std::size_t close = rest.find(rest[0], 1);
    const std::size_t end = close == std::string_view::npos ? rest.size() : close;
    out.Literal(rest.substr(1, end - 1));
    return close == std::string_view::npos ? rest.size() : close + 1;
}

}  // namespace

QString QtDateFormat(const quendra::TRegionalFormats& formats) {
    const std::string_view pattern = formats.ShortDatePattern;
    QtFormatBuilder out;
    char previous = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == 'a' || c == 'A') {
            previous = c;
            i += TranslateA(pattern.substr(i), out);
        } else if (IsAsciiLetter(c)) {
            const std::size_t count = RunLength(pattern, i);
            TranslateRun(c, count, previous, out);
            i += count;
        } else if (c == '\'' || c == '"') {
            i += TranslateQuoted(pattern.substr(i), out);
        } else {
            if (c == '/')
                AppendSeparator(formats.DateSeparatorChar, out);
            else if (c == ':')
                AppendSeparator(formats.TimeSeparatorChar, out);
            else
                out.Literal(pattern.substr(i, 1));
            if (byte >= 0x80) previous = 0;  // a character of a multi-byte set ends any hour
            ++i;
        }
    }
    return out.Finish();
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
    const QDate shown(split.year, split.month, split.day);
    if (split.year == 0 || shown < minimumDate() || shown > maximumDate())
        throw quendra::EConvertError("Ungültiges Argument zum Codieren des Datums");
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
