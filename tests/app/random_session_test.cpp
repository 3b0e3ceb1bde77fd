// A long seeded random session in the real window.
//
// The program is started the way main() starts it (quendra_app::Run with the
// real TApplication and TForm1) and driven for thousands of steps drawn from a
// seed: clicks into fields, typed and pasted texts (empty ones, 100,000
// characters, control characters, random bytes read as UTF-8, "%s%n",
// apostrophes, foreign decimal separators, valid timestamps and offsets),
// spinner arrows and keys, picker dates set and typed, both commands by mouse
// and keyboard, Tab, a few link clicks with a harmless opener, and a change of
// the regional settings half-way. It ends with "&Quit".
//
// After every step the window is checked against an oracle that knows the
// rules of the window, not the arithmetic: a command's results and error
// messages are what the conversion core itself returns for the same texts,
// every failure shows exactly one box, only the fields a step may write have
// changed, the focus is where it belongs and the loop still runs.
//
// The seed is printed; QUENDRA_SESSION_SEED=<n> replays a session and
// QUENDRA_SESSION_STEPS=<n> sets its length (default 2500). A failure names
// the seed, the step and the last steps before it.
#include <QtTest>

#include <QCalendarWidget>
#include <QClipboard>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "application.h"
#include "convert.h"
#include "opener.h"
#include "quendra/conversions.h"
#include "quendra/date_time.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"

using namespace quendra_test;

namespace {

// Passed to quendra_app::Run as the program name. main() overwrites the literal with argv[0]
// before the test runs.
const char* g_program = "app_random_session_tests";

// A fixed default makes a run without environment settings repeat the same session on each
// machine.
constexpr std::uint64_t kDefaultSeed = 20050107;
// Also the length from which longRandomSession makes its stricter closing checks; shorter sessions
// may draw too few huge pastes for them.
constexpr int kDefaultSteps = 2500;
// HugeText builds texts of exactly this many characters. The commands compare field sizes with it
// to count how often they met such a text, so both sides must keep to the same figure.
constexpr int kHugeLength = 100000;

// Exit codes of a run that the Quit button did not end.
constexpr int kSessionFailed = 97;
// Set by the ten-second timer in Quit(), so a Quit button that does nothing ends in a failed
// comparison with 0 instead of a test that hangs.
constexpr int kQuitIgnored = 98;

// An unset or malformed variable gives the fallback. Base 0 follows the C prefixes: "16" and
// "0x10" both give 16, while "010" is octal and gives 8.
std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? value : fallback;
}

// splitmix64: the same sequence on every platform and standard library.
class TRandom {
  public:
    // Any seed will do, 0 included, because Next() adds its increment before it mixes the bits.
    explicit TRandom(std::uint64_t seed) : state_(seed) {}

    // The unsigned addition wraps by design, and as the increment is odd the state passes through
    // all 2^64 values before it repeats. Every draw moves the state on, so an added, removed or
    // reordered draw changes everything a given seed produces afterwards.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // lo <= result <= hi
    long long Between(long long lo, long long hi) {
        // Needs lo <= hi: hi = lo - 1 would make the divisor zero. Between(-2, 2) has 5 possible
        // values, and a draw with remainder 0 gives -2, with remainder 4 gives 2.
        return lo + static_cast<long long>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // Below(100) gives 0 to 99, so Percent(75) holds for 0 to 74; 0 would never hold and 100 would
    // always hold. One number is drawn whatever the answer.
    bool Percent(int p) { return Below(100) < p; }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        // N comes from the array's type, so the index stays in range when entries are added. The
        // result refers into the array, which therefore has to outlive its use. Adding an entry
        // also changes what old seeds pick.
        return items[Below(static_cast<int>(N))];
    }

  private:
    // The whole state of the generator. The text functions take the generator by reference so that
    // a session consumes one single sequence; a copy would repeat numbers already used.
    std::uint64_t state_;
};

// ---- Texts a user might type or paste ----

// Joins parts drawn in the order written: the elements of a braced list are
// evaluated left to right, the operands of + are not, and a seed must replay
// the same texts whatever the compiler.
QString Cat(std::initializer_list<QString> parts) {
    QString s;
    for (const QString& part : parts) s += part;
    return s;
}

// Leading zeros are possible, and a count of 0 gives an empty text without drawing.
QString Digits(TRandom& r, int count) {
    QString s;
    for (int i = 0; i < count; ++i) s += QChar(u'0' + r.Below(10));
    return s;
}

// The regional decimal separator most of the time, another one otherwise.
QChar Separator(TRandom& r) {
    // Read anew on each call, so the texts follow the separator that ChangeLocale() brings in
    // half-way through the session.
    const QChar regional = QChar(quendra::RegionalFormats.DecimalSeparatorChar.value_or('.'));
    static const char16_t kOthers[] = {u'.', u',', u'\x066B', u'\'', u' '};
    // The second draw happens just in the remaining 25 percent. The list holds both the full stop
    // and the comma, so when one of them is the regional separator it comes up in 75 + 25/5 = 80
    // percent of the calls.
    return r.Percent(75) ? regional : QChar(r.Pick(kOthers));
}

// With 0 digits drawn, a lone separator is left, so a number such as "12," is among the texts too.
QString Fraction(TRandom& r) { return Cat({Separator(r), Digits(r, r.Between(0, 6))}); }

// Ten equally likely shapes, from everyday timestamps to numbers at the limits of the types and
// the calendar. Some are meant to be refused: the oracle asks the core for the verdict, so nothing
// here has to know which ones are valid.
QString TimestampText(TRandom& r) {
    // Several exponents sit on both sides of a floating-point limit: the largest double is about
    // 1.8e308, the largest 80-bit long double about 1.19e4932. With a leading digit of 1 to 9, the
    // exponents 308 and 4932 can fall on either side.
    static const char* const kExponents[] = {"0",    "5",    "15",   "16",    "17",    "300",
                                             "308",  "309",  "313",  "314",   "400",   "4931",
                                             "4932", "4933", "5000", "-4999", "-5000", "-20"};
    static const char* const kFixed[] = {".",
                                         "-.",
                                         "-0",
                                         "0",
                                         "+0",
                                         "253402300799",
                                         "253402300800",
                                         "2005949145600",
                                         "-2209168800",
                                         "-2209248000",
                                         "9223372036854775",
                                         "-371090000000000"};
    switch (r.Below(10)) {
        case 0:
            // The range goes 100 past both ends of a signed 32-bit integer, -2147483648 and
            // 2147483647.
            return QString::number(r.Between(-2147483748LL, 2147483747LL));
        case 1:
            // Reaches beyond 253402300799, the last second of the year 9999 in UTC, so dates with
            // a five-digit year come up as well.
            return QString::number(r.Between(-20000000000LL, 300000000000LL));
        case 2:
            return Cat({QString::number(r.Between(-3000000000LL, 3000000000LL)), Fraction(r)});
        case 3:
            return Cat({QString::number(r.Between(1, 9)), r.Percent(50) ? Fraction(r) : QString(),
                        QString(r.Percent(50) ? "e" : "E"), QString(r.Pick(kExponents))});
        case 4:
            // Within two seconds of the end of the year 9999, with a fraction, so that rounding
            // can decide on which side the value falls. An offset of 0 and a draw of 0 give for
            // example "253402300799,5".
            return Cat({QString::number(253402300799LL + r.Between(-2, 2)), Fraction(r)});
        case 5:
            // 9223372036854775 is the largest whole number that, multiplied by 1000, still fits a
            // signed 64-bit integer. The drawn values run from 9222 to 9224 million million and so
            // lie on both sides of it, with either sign.
            return Cat({QString(r.Percent(50) ? "-" : ""),
                        QString::number(9223000000000000LL +
                                        r.Between(-1000000000000LL, 1000000000000LL))});
        case 6:
            return QString::fromLatin1(r.Pick(kFixed));
        case 7:
            // Up to two spaces in front and at most one behind, as a sloppy copy would bring
            // along.
            return Cat({QString(r.Below(3), u' '),
                        QString::number(r.Between(-1000000000LL, 2000000000LL)),
                        QString(r.Below(2), u' ')});
        case 8:
            // From 20 digits on, a number without leading zeros no longer fits a signed 64-bit
            // integer.
            return Digits(r, r.Between(16, 40));
        default:
            return Cat({QString::number(1105122190 + r.Between(-100000, 100000)), Fraction(r)});
    }
}

// Whole numbers come up in two of five cases. They run to 30 either way, past the 24 at which the
// spinners stop, and the fixed texts hold 24 and 25 with both signs to hit that edge itself.
QString OffsetText(TRandom& r) {
    static const char* const kFixed[] = {"100", "1e4929", "-1e4929", "1e20",    "-24", "24",
                                         "25",  "-25",    "1e4932",  "1e-4999", "-0"};
    switch (r.Below(5)) {
        case 0:
        case 1:
            return QString::number(r.Between(-30, 30));
        case 2:
            return Cat({QString::number(r.Between(-30, 30)), Fraction(r)});
        case 3:
            return Cat({Separator(r), Digits(r, r.Between(1, 5))});
        default:
            return QString::fromLatin1(r.Pick(kFixed));
    }
}

// Half of the texts are ordinary values from 0 to 59; the others try signs, padding, hexadecimal
// spellings and integer limits. As hours, 596523 makes 2,147,482,800 seconds, which fits a signed
// 32-bit integer, while 596524 makes 2,147,486,400, which does not.
QString ClockText(TRandom& r) {
    static const char* const kFixed[] = {
        "596523",    "596524", "2147483647", "-2147483648", "2147483648", "$10",
        "$FFFFFFFF", "0x1F",   "x7",         "-$1",         " 19",        "19 ",
        "+5",        "007",    "-0",         "$100000000",  "0X1f"};
    switch (r.Below(4)) {
        case 0:
        case 1:
            return QString::number(r.Between(0, 59));
        case 2:
            return QString::number(r.Between(-100, 100));
        default:
            return QString::fromLatin1(r.Pick(kFixed));
    }
}

QString ControlCharacters(TRandom& r) {
    QString s;
    const int count = r.Between(1, 5);
    for (int i = 0; i < count; ++i) {
        const int kind = r.Below(3);
        // Delete, the range 0x80 to 0x9F and the range 0 to 0x1F are equally likely. The last one
        // includes Backspace, Return and Escape, which TypeKey sends as real keys when the text is
        // typed, and line breaks, at which a pasted text ends.
        const long long code = kind == 0   ? 0x7F
                               : kind == 1 ? r.Between(0x80, 0x9F)
                                           : r.Between(0, 0x1F);
        s += QChar(static_cast<char16_t>(code));
    }
    return s;
}

QString RandomBytesAsUtf8(TRandom& r) {
    QByteArray bytes;
    const int count = r.Between(1, 24);
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(r.Below(256));
    // Byte sequences that are not valid UTF-8 become U+FFFD. Zero bytes are kept, because the
    // array carries its length.
    return QString::fromUtf8(bytes);
}

QString RandomUnicode(TRandom& r) {
    QString s;
    const int count = r.Between(1, 12);
    for (int i = 0; i < count; ++i) {
        char32_t c = static_cast<char32_t>(r.Between(0x20, 0x2FFF));
        if (r.Percent(10)) c = static_cast<char32_t>(r.Between(0x10000, 0x1FFFF));
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        // A character from 0x10000 up becomes two QChars, a surrogate pair. This is why KeyTexts
        // and TTypingModel have to treat such a pair as one key.
        s += QString::fromUcs4(&c, 1);
    }
    return s;
}

QString JunkText(TRandom& r) {
    static const char* const kFixed[] = {"",
                                         " ",
                                         "%s%n",
                                         "%s",
                                         "%n%n%n%n",
                                         "'",
                                         "''",
                                         "'%s'",
                                         "1'000",
                                         "O'Brien",
                                         "abc",
                                         "1.5",
                                         "1,5",
                                         "1.000,5",
                                         "1,000.5",
                                         "1 5",
                                         "\t1",
                                         "1\n",
                                         "INF",
                                         "NAN",
                                         "nan",
                                         "0x10",
                                         "$10",
                                         "e5",
                                         "1e",
                                         "1E4933",
                                         "<b>1</b>",
                                         "&Quit",
                                         "1e99999999999999999999",
                                         "\\",
                                         "\"1\"",
                                         "1.2.3",
                                         "- 1",
                                         "+-1",
                                         "q"};
    // The literals are split on purpose: a \x escape takes in all hexadecimal digits that follow,
    // so a "5" written directly after \x066B would become part of the escape.
    static const char16_t* const kUnicode[] = {
        u"1\x066B"
        u"5",
        u"\x0661\x0662\x0663",
        u"\xFF11\xFF12",
        u"\x00A0"
        u"1",
        u"\x2212"
        u"5",
        u"5\x200B",
        u"\x00E4\x00DF",
        u"\xFFFD",
        u"1\x00B7"
        u"5",
        u"\x0967"};
    switch (r.Below(7)) {
        case 0:
        case 1:
            return QString::fromLatin1(r.Pick(kFixed));
        case 2:
            return QString::fromUtf16(r.Pick(kUnicode));
        case 3:
            return ControlCharacters(r);
        case 4:
            return RandomBytesAsUtf8(r);
        case 5:
            return RandomUnicode(r);
        default: {
            // A number spoiled by one character somewhere.
            QString s = TimestampText(r);
            // left(1) takes one QChar, so a spoiler from beyond U+FFFF leaves an unpaired high
            // surrogate in the number. Typing skips such a half, as InsertsAsText refuses it.
            const QString spoiler = r.Percent(50) ? ControlCharacters(r) : RandomUnicode(r);
            // The + 1 allows the position behind the last character: for "123" the draw gives 0 to
            // 3.
            s.insert(r.Below(static_cast<int>(s.size()) + 1), spoiler.left(1));
            return s;
        }
    }
}

// Each variant comes to exactly kHugeLength characters; the one with the separator is 1 + 1 +
// 99,997 + 1 = 100,000. None holds a line break, so a single-line field takes the whole text when
// it is pasted.
QString HugeText(TRandom& r) {
    // Drawn even for the variants without a separator, so moving it into its case would change
    // what existing seeds produce.
    const QChar sep = Separator(r);
    switch (r.Below(8)) {
        case 0:
            return QString(kHugeLength, u'1');
        case 1:
            return QString(kHugeLength - 1, u'0') + u'1';
        case 2:
            return QString(u'0') + sep + QString(kHugeLength - 3, u'0') + u'1';
        case 3:
            return QString(kHugeLength, u'x');
        case 4:
            return QString(kHugeLength - 1, u' ') + u'1';
        case 5:
            return QString(u'-') + QString(kHugeLength - 1, u'9');
        case 6:
            return QString(kHugeLength, QChar(0x00E4));
        default: {
            QString s;
            s.reserve(kHugeLength);
            for (int i = 0; i < kHugeLength; ++i)
                s += QChar(static_cast<char16_t>(r.Between(0x20, 0x7E)));
            return s;
        }
    }
}

// Decides which generator TextFor prefers for a field. It limits nothing: junk and texts of
// another kind reach the fields too.
enum class TFieldKind { Timestamp, Offset, Clock };

QString TextFor(TRandom& r, TFieldKind kind) {
    // Values 0 to 19 give junk, 20 to 24 a timestamp or clock text whatever the field, and the
    // other 75 percent a text of the field's own kind.
    const int dice = r.Below(100);
    if (dice < 20) return JunkText(r);
    if (dice < 25) return r.Percent(50) ? TimestampText(r) : ClockText(r);
    switch (kind) {
        case TFieldKind::Timestamp:
            return TimestampText(r);
        case TFieldKind::Offset:
            return OffsetText(r);
        default:
            return ClockText(r);
    }
}

// ---- Showing texts in failure messages ----

QString Shown(const QString& text) {
    QString s;
    const QString part = text.size() > 80 ? text.left(60) : text;
    for (QChar c : part) {
        if (c.isPrint() && c != u'\\')
            s += c;
        else
            s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    if (part.size() < text.size()) s += QStringLiteral("...(%1 chars)").arg(text.size());
    return u'"' + s + u'"';
}

QString Shown(const QWidget* widget) {
    // Having no focus widget is a normal state that the focus messages must be able to show, hence
    // the null case.
    return widget == nullptr ? QStringLiteral("nobody") : widget->objectName();
}

// ---- What the core says for the same texts ----

// The box text for a message: a full stop is added when the message is not
// empty and its last byte sorts after ".".
QString BoxTextFor(const std::string& message) {
    // The cast matters for UTF-8: where char is signed, the bytes from 0x80 up would be negative
    // and sort before the full stop. A message ending in "d" gets a full stop; one ending in ".",
    // ")" or an apostrophe stays as it is.
    const bool full_stop = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    return QString::fromStdString(full_stop ? message + '.' : message);
}

// What a command should do: if box holds a value the command must fail with that text and texts is
// empty, otherwise texts holds the results in the order the core returned them.
struct TOutcome {
    std::vector<QString> texts;  // on success
    std::optional<QString> box;  // on failure: the text its box must show
};

// The conversion must return a list of std::string by value. Just quendra::Exception counts as an
// expected failure; any other exception leaves this function, since the window has no documented
// box for it.
template <class Conversion>
TOutcome CoreOutcome(Conversion conversion) {
    try {
        TOutcome outcome;
        for (const std::string& text : conversion())
            outcome.texts.push_back(QString::fromStdString(text));
        return outcome;
    } catch (const quendra::Exception& error) {
        return {{}, BoxTextFor(error.Message())};
    }
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// ---- What a plain single-line field makes of typed keys ----

// A line field inserts a key's text when its first character is printable,
// a format character, private use, or a whole surrogate pair.
bool InsertsAsText(const QString& text) {
    if (text.isEmpty()) return false;
    // The first character alone decides for the whole key text. A tab is refused, a soft hyphen (a
    // format character) is inserted, and an unpaired surrogate half is refused.
    const QChar c = text.at(0);
    return c.isPrint() || c.category() == QChar::Other_Format ||
           c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// The caret is always at the end here: typing starts after Ctrl+A or End.
struct TTypingModel {
    QString text;
    // True while the whole text is selected, so the next inserted character replaces it and
    // Backspace empties the field.
    bool all_selected;

    // Predicts the field after one key. With "12" selected, "a" gives "a" and a Backspace after it
    // gives an empty text. A key that inserts nothing leaves both the text and the selection
    // alone, so the character after it still replaces everything. Backspace on an empty text
    // changes nothing.
    void Key(const QString& key_text, bool backspace) {
        if (backspace) {
            if (all_selected)
                text.clear();
            else if (text.size() >= 2 && text.back().isLowSurrogate() &&
                     text.at(text.size() - 2).isHighSurrogate())
                text.chop(2);
            else
                text.chop(1);
            all_selected = false;
        } else if (InsertsAsText(key_text)) {
            text = all_selected ? key_text : text + key_text;
            all_selected = false;
        }
    }
};

// Splits a text into key texts: one character, or a surrogate pair.
std::vector<QString> KeyTexts(const QString& text) {
    std::vector<QString> keys;
    // The pieces put together again give the original text. An unpaired surrogate half becomes a
    // key of its own, which the model then ignores.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            keys.push_back(text.mid(i, 2));
            // Skips the low half, which is already part of the key just added.
            ++i;
        } else {
            keys.push_back(QString(text[i]));
        }
    }
    return keys;
}

// One key as a keyboard sends it: printable ASCII, Backspace, Return and Esc
// through their key codes, everything else as a key whose text is the
// character (as an input method or a dead-key sequence delivers it).
void TypeKey(QWidget* widget, const QString& key_text) {
    const char16_t c = key_text.at(0).unicode();
    // Backspace has to go through its key code, because it is an action and not a character to
    // insert. A tab is left out: sent as Key_unknown it is a mere character, while a real Tab key
    // would move the focus and break the typing steps' focus check. The key text must not be
    // empty.
    const bool keyed =
        key_text.size() == 1 && ((c >= 0x20 && c <= 0x7E) || c == u'\b' || c == u'\r' || c == 0x1B);
    if (keyed)
        QTest::keyClick(widget, static_cast<char>(c));
    else
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, key_text, Qt::NoModifier);
}

// ---- The spinner's documented start value ----

// A step starts from the field's text when it is a plain whole number within
// -24..24, and from the spinner's last position otherwise.
int SpinnerStart(const QString& text, int position) {
    // A lone minus sign, a plus sign or a space makes the text no plain number, and the last
    // position counts. "007" starts from 7 and "-24" from -24, while "25" and "+5" fall back to
    // the position.
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == first) return position;
    for (qsizetype i = first; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return position;
    bool ok = false;
    // Fails for digits that overflow 64 bits, so a huge pasted number falls back to the position
    // as well.
    const long long value = text.toLongLong(&ok, 10);
    return ok && value >= -24 && value <= 24 ? static_cast<int>(value) : position;
}

// ---- The session ----

struct TField {
    // One row for each line edit the session watches. The pointers belong to the form; read_only
    // is what SetUp() demands of the field, after which it decides whether a step may type into
    // it.
    const char* name;
    QLineEdit* edit;
    bool read_only;
    TFieldKind kind;
};

// The actions drawn by weight. Link clicks, the change of regional settings and Quit are missing
// here because they come at fixed places in the session.
enum class TAction {
    ClickField,
    TypeIntoEditable,
    PasteIntoEditable,
    PasteHuge,
    KeysIntoReadOnly,
    SpinnerArrows,
    SpinnerKeys,
    PickerSetDate,
    PickerKeys,
    PickerCalendar,
    UnixToDateTime,
    DateTimeToUnix,
    TabKey,
};

struct TWeighted {
    TAction action;
    int weight;
};

// The weights are relative and add up to 102; Step() sums them itself, so they need not make 100.
// A huge paste has a chance of 1 in 102, about 24 in a default session. Reordering the rows
// changes what a seed replays.
const TWeighted kActions[] = {
    {TAction::ClickField, 7},     {TAction::TypeIntoEditable, 16}, {TAction::PasteIntoEditable, 8},
    {TAction::PasteHuge, 1},      {TAction::KeysIntoReadOnly, 4},  {TAction::SpinnerArrows, 9},
    {TAction::SpinnerKeys, 4},    {TAction::PickerSetDate, 5},     {TAction::PickerKeys, 5},
    {TAction::PickerCalendar, 2}, {TAction::UnixToDateTime, 19},   {TAction::DateTimeToUnix, 17},
    {TAction::TabKey, 5},
};

// Link clicks spawn a process each: a few, spread over the session.
constexpr int kLinkClicks = 6;

// The return leaves just the function that holds the check. A caller goes on after a failed
// helper, which does no harm to the report, since Fail() keeps the first failure. The detail is
// evaluated on failure alone, and the macro fits void members of TSession.
#define SESSION_EXPECT(condition, detail)                   \
    do {                                                    \
        if (!(condition)) {                                 \
            Fail(#condition, (detail), __FILE__, __LINE__); \
            return;                                         \
        }                                                   \
    } while (false)

// Drives the window and judges it. The actions share one pattern: note what is about to happen,
// take the texts of all fields and the number of boxes, act, work out the expected texts, then
// compare texts, focus and new boxes. It must outlive quendra_app::Run, whose loop calls Run() on
// it.
class TSession {
  public:
    TSession(std::uint64_t seed, int steps) : seed_(seed), steps_(steps), random_(seed) {}

    // Runs inside the application's loop, then clicks "&Quit".
    void Run();

    bool Failed() const { return failed_; }
    bool QuitClicked() const { return quit_clicked_; }
    int Boxes() const { return static_cast<int>(boxes_.size()); }
    int Successes() const { return successes_; }
    // Looks the name up without adding it, so an event that did not occur counts as 0.
    int Count(const std::string& what) const {
        const auto it = counts_.find(what);
        return it == counts_.end() ? 0 : it->second;
    }

  private:
    void SetUp();
    void Step();
    void Do(TAction action);
    void Note(const QString& what);

    // Actions
    void ClickField();
    void TypeIntoEditable();
    void PasteIntoEditable(bool huge);
    void KeysIntoReadOnly();
    void SpinnerArrows();
    void SpinnerKeys();
    void PickerSetDate();
    void PickerKeys();
    void PickerCalendar();
    void UnixToDateTime();
    void DateTimeToUnix();
    void TabKey();
    void ClickLink();
    void ChangeLocale();
    void Quit();

    // Helpers
    QStringList Texts() const;
    void ClickInto(const TField& field);
    void Press(QPushButton* button, bool by_keyboard);
    void Paste(const TField& field, const QString& text, bool replace, QStringList& expected);
    void StepSpinner(TUpDown* up_down, int direction, QStringList& expected);
    int IndexOf(const QLineEdit* edit) const;

    // Checks
    void ExpectTexts(const QStringList& expected);
    void ExpectFocus(const QWidget* expected);
    void ExpectNewBoxes(std::size_t before, const std::optional<QString>& text,
                        const QWidget* focus_while_up);
    void ExpectShownDateIsHeldDate();
    void ExpectWindowAnswers();
    void Fail(const char* condition, const QString& detail, const char* file, int line);

    std::uint64_t seed_;
    int steps_;
    TRandom random_;
    // 0 during SetUp(), so a failure reported as step 0 happened before the first drawn step.
    // Run() counts from 1.
    int step_ = 0;
    // Set from the global Form1 in SetUp(). The session does not own it.
    TForm1* form_ = nullptr;
    // The order of the rows is the index shared by Texts(), IndexOf() and all lists of expected
    // texts. The table must not change after SetUp(), since the actions keep pointers and
    // references into it.
    std::vector<TField> fields_;
    TBoxRecorder recorder_;  // boxes are recorded while the session lives
    // A second name for the recorder's list. Members are initialised in the order of declaration,
    // so it has to stay below recorder_.
    std::vector<TBoxSeen>& boxes_ = recorder_.Boxes;
    // The last eight notes at most, oldest first, for the failure message.
    std::deque<QString> recent_;
    int successes_ = 0;
    std::map<std::string, int> counts_;  // what the session did, for its summary
    bool failed_ = false;
    bool quit_clicked_ = false;
};

void TSession::Fail(const char* condition, const QString& detail, const char* file, int line) {
    // Later failures are mostly consequences of the first one, so just the first is reported.
    if (failed_) return;
    failed_ = true;
    // The condition and the detail go in with one arg() call. With separate calls, a "%5" inside
    // the condition or inside a text typed by the session could be taken for a place marker.
    QString message = QStringLiteral("seed %1, step %2 of %3: %4\n  %5\n  last steps:")
                          .arg(seed_)
                          .arg(step_)
                          .arg(steps_)
                          .arg(QString::fromLatin1(condition), detail);
    for (const QString& what : recent_) message += "\n    " + what;
    QTest::qFail(message.toUtf8().constData(), file, line);
}

void TSession::Note(const QString& what) {
    // Most actions note themselves before they act, so the last line of a failure message names
    // the step that broke.
    recent_.push_back(QStringLiteral("%1: %2").arg(step_).arg(what));
    if (recent_.size() > 8) recent_.pop_front();
}

// Checks the start-up state and then replaces all that depends on the clock. Nothing is drawn from
// the generator here, so the seed's sequence begins with the first step.
void TSession::SetUp() {
    form_ = Form1;
    SESSION_EXPECT(form_ != nullptr && form_->isVisible(), QStringLiteral("no main window"));
    SESSION_EXPECT(QTest::qWaitForWindowActive(form_), QStringLiteral("window never active"));
    TForm1& f = *form_;
    using K = TFieldKind;
    fields_ = {
        {"Edit12", f.Edit12, true, K::Clock},  {"Edit17", f.Edit17, true, K::Clock},
        {"Edit18", f.Edit18, true, K::Clock},  {"Edit19", f.Edit19, true, K::Timestamp},
        {"Edit20", f.Edit20, false, K::Clock}, {"Edit21", f.Edit21, false, K::Clock},
        {"Edit22", f.Edit22, false, K::Clock}, {"Edit1", f.Edit1, false, K::Offset},
        {"Edit23", f.Edit23, true, K::Clock},  {"Edit24", f.Edit24, true, K::Clock},
        {"Edit25", f.Edit25, true, K::Clock},  {"Edit26", f.Edit26, false, K::Timestamp},
        {"Edit27", f.Edit27, true, K::Clock},  {"Edit28", f.Edit28, true, K::Clock},
        {"Edit29", f.Edit29, true, K::Clock},  {"Edit30", f.Edit30, true, K::Timestamp},
        {"Edit2", f.Edit2, false, K::Offset},
    };
    for (const TField& field : fields_)
        SESSION_EXPECT(field.edit->isReadOnly() == field.read_only, QString(field.name));
    for (const TField& field : fields_) {
        // These three fields start with the current time, which a test cannot foresee, so their
        // texts are not checked. Of the others, Edit19 and Edit26 start empty and the rest start
        // with "0".
        const bool from_clock =
            field.edit == f.Edit20 || field.edit == f.Edit21 || field.edit == f.Edit22;
        const bool empty = field.edit == f.Edit19 || field.edit == f.Edit26;
        if (!from_clock)
            SESSION_EXPECT(field.edit->text() == QLatin1String(empty ? "" : "0"),
                           QString(field.name) + " starts with " + Shown(field.edit->text()));
    }
    // Links open with a stand-in that does nothing.
    TpsvWebLabel::OpenerProgram = QStringLiteral("/bin/true");
    // The start-up defaults come from the clock; a replayed session must not.
    f.DateTimePicker2->SetDateTime(quendra::CalendarToDateTime(2005, 1, 7) + 0.25);
    // The time is typed as a user would do it, with Ctrl+A first, so that the old contents are
    // replaced and not added to.
    const std::pair<QLineEdit*, const char*> clock[] = {
        {f.Edit20, "19"}, {f.Edit21, "23"}, {f.Edit22, "10"}};
    for (const auto& [edit, text] : clock) {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QLatin1String(text));
        SESSION_EXPECT(edit->text() == QLatin1String(text), Shown(edit->text()));
    }
    // The recorder has been there since before the application started, so this also covers boxes
    // shown while the window was being created.
    SESSION_EXPECT(boxes_.empty(), QString());
}

void TSession::Run() {
    QElapsedTimer clock;
    clock.start();
    qInfo("random session: seed %llu (QUENDRA_SESSION_SEED), %d steps",
          static_cast<unsigned long long>(seed_), steps_);
    SetUp();
    // The counter is raised once more after the last step, even after a failed one, which is why
    // the summary prints step_ - 1. If SetUp() fails the loop is skipped and the summary says 0
    // steps.
    for (step_ = 1; step_ <= steps_ && !failed_; ++step_) Step();
    qInfo("random session: %d steps in %lld ms, %d boxes, %d successful commands", step_ - 1,
          static_cast<long long>(clock.elapsed()), Boxes(), successes_);
    QString summary;
    for (const auto& [what, count] : counts_)
        summary += QStringLiteral(" %1 %2,").arg(QString::fromStdString(what)).arg(count);
    qInfo("random session:%s", qPrintable(summary));
    TpsvWebLabel::OpenerProgram = QStringLiteral("xdg-open");
    // After a failure the Quit button is not tried. exit() works here because Run() is called from
    // inside the running loop, and its code becomes the loop's result.
    if (failed_) {
        QCoreApplication::exit(kSessionFailed);
        return;
    }
    Quit();
}

void TSession::Step() {
    // For 2500 steps the settings change at step 1250, and links are clicked where step % 416 is
    // 208: at 208, 624, 1040, 1456, 1872 and 2288. The max() keeps the divisor above zero for
    // sessions of fewer than 6 steps. These fixed steps draw no action.
    if (step_ == steps_ / 2) {
        ChangeLocale();
    } else if (step_ % std::max(1, steps_ / kLinkClicks) == steps_ / (2 * kLinkClicks)) {
        ClickLink();
    } else {
        int total = 0;
        for (const TWeighted& w : kActions) total += w.weight;
        // The dice walks down the table, losing each weight it passes. A 25 is not below 7 and
        // becomes 18, is not below 16 and becomes 2, and 2 is below 8: PasteIntoEditable.
        int dice = random_.Below(total);
        for (const TWeighted& w : kActions) {
            if (dice < w.weight) {
                Do(w.action);
                break;
            }
            dice -= w.weight;
        }
    }
    // Skipped after a failure, as there is nothing to add to the report and a stuck loop would
    // cost another five seconds.
    if (!failed_) ExpectWindowAnswers();
    // Whatever the step, "DateTime to Unix" would read the date on show.
    if (!failed_) ExpectShownDateIsHeldDate();
}

void TSession::Do(TAction action) {
    // There is no default label, so a compiler can warn when a new action is not handled here.
    switch (action) {
        case TAction::ClickField:
            return ClickField();
        case TAction::TypeIntoEditable:
            return TypeIntoEditable();
        case TAction::PasteIntoEditable:
            return PasteIntoEditable(false);
        case TAction::PasteHuge:
            return PasteIntoEditable(true);
        case TAction::KeysIntoReadOnly:
            return KeysIntoReadOnly();
        case TAction::SpinnerArrows:
            return SpinnerArrows();
        case TAction::SpinnerKeys:
            return SpinnerKeys();
        case TAction::PickerSetDate:
            return PickerSetDate();
        case TAction::PickerKeys:
            return PickerKeys();
        case TAction::PickerCalendar:
            return PickerCalendar();
        case TAction::UnixToDateTime:
            return UnixToDateTime();
        case TAction::DateTimeToUnix:
            return DateTimeToUnix();
        case TAction::TabKey:
            return TabKey();
    }
}

// ---- Helpers ----

QStringList TSession::Texts() const {
    // A snapshot of all fields in the order of fields_; the actions change their copy of it
    // through IndexOf().
    QStringList texts;
    for (const TField& field : fields_) texts << field.edit->text();
    return texts;
}

int TSession::IndexOf(const QLineEdit* edit) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].edit == edit) return static_cast<int>(i);
    // Callers use the result as an index without checking it, so a field that a step may write has
    // to be listed in fields_.
    return -1;
}

void TSession::ClickInto(const TField& field) {
    // Stays off the border: a field 100 wide gets x from 1 to 98. The field must be at least 3
    // wide and 5 high for both ranges to hold a value. Two statements fix the order of the draws,
    // which two arguments of one call would leave to the compiler.
    const int x = static_cast<int>(random_.Between(1, field.edit->width() - 2));
    const int y = static_cast<int>(random_.Between(2, field.edit->height() - 3));
    const QPoint at(x, y);
    QTest::mouseClick(field.edit, Qt::LeftButton, {}, at);
}

void TSession::Press(QPushButton* button, bool by_keyboard) {
    if (by_keyboard) {
        // A key goes to the focused button, as it would for a user who got there with Tab. The
        // commands check that the focus was on the button while an error box was up, and that
        // holds for both ways of pressing.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, random_.Percent(50) ? Qt::Key_Space : Qt::Key_Return);
    } else {
        const int x = static_cast<int>(random_.Between(3, button->width() - 4));
        const int y = static_cast<int>(random_.Between(3, button->height() - 4));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, y));
    }
}

// ---- Checks ----

void TSession::ExpectTexts(const QStringList& expected) {
    // Compares all fields, not just those the step was about, so a write to a field that should
    // have been left alone is caught. The first difference ends the check.
    const QStringList actual = Texts();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const int k = static_cast<int>(i);
        SESSION_EXPECT(actual[k] == expected[k],
                       QStringLiteral("%1 shows %2, expected %3")
                           .arg(QString(fields_[i].name), Shown(actual[k]), Shown(expected[k])));
    }
}

void TSession::ExpectFocus(const QWidget* expected) {
    // A child of the expected widget counts too, because a composite widget such as the picker may
    // give the focus to its inner editor. If nobody is expected, nobody may have the focus.
    QWidget* focus = QApplication::focusWidget();
    SESSION_EXPECT(focus == expected || (expected != nullptr && expected->isAncestorOf(focus)),
                   QStringLiteral("focus on %1, expected %2").arg(Shown(focus), Shown(expected)));
}

// `text` empty: no new box; else exactly one, captioned "Quendra".
void TSession::ExpectNewBoxes(std::size_t before, const std::optional<QString>& text,
                              const QWidget* focus_while_up) {
    // `before` is the number of boxes taken before the action. The count is checked first, so that
    // back() below really is the new box.
    const std::size_t expected = text ? 1 : 0;
    SESSION_EXPECT(boxes_.size() == before + expected,
                   QStringLiteral("%1 new boxes, expected %2%3")
                       .arg(boxes_.size() - before)
                       .arg(expected)
                       .arg(boxes_.size() > before ? ": " + Shown(boxes_.back().text) : QString()));
    if (!text) return;
    const TBoxSeen& box = boxes_.back();
    SESSION_EXPECT(box.title == QStringLiteral("Quendra"), Shown(box.title));
    SESSION_EXPECT(box.text == *text,
                   QStringLiteral("box shows %1, expected %2").arg(Shown(box.text), Shown(*text)));
    SESSION_EXPECT(box.icon == QMessageBox::Critical, QString::number(box.icon));
    // A null focus_while_up means the caller makes no demand on the focus, as for link clicks.
    SESSION_EXPECT(focus_while_up == nullptr || box.focus == focus_while_up,
                   QStringLiteral("focus on %1 while the box was up").arg(Shown(box.focus)));
}

// "DateTime to Unix" reads the held value; it must be the date on show.
void TSession::ExpectShownDateIsHeldDate() {
    const TDateTimePicker* picker = form_->DateTimePicker2;
    // Splits the held day number into calendar parts, so a time of day in the fraction does not
    // disturb the comparison. The message prints 17 significant digits, enough to tell any two
    // doubles apart.
    const quendra::TSplitDateTime held = quendra::SplitDateTime(picker->Date());
    const QDate held_date(held.year, held.month, held.day);
    SESSION_EXPECT(held_date == picker->date(),
                   QStringLiteral("picker holds %1 (%2) but shows %3 (%4)")
                       .arg(held_date.toString(Qt::ISODate))
                       .arg(picker->Date(), 0, 'g', 17)
                       .arg(picker->date().toString(Qt::ISODate), Shown(picker->text())));
}

// The loop still runs: a zero timer fires, the window is up and active.
void TSession::ExpectWindowAnswers() {
    // The timer is bound to this object. If the wait runs out, its destruction cancels the timer,
    // so the lambda cannot write to `fired` after this function has returned.
    QObject context;
    bool fired = false;
    QTimer::singleShot(0, &context, [&fired] { fired = true; });
    QElapsedTimer waited;
    waited.start();
    // Handles events by hand because the session itself runs inside a callback of the loop, which
    // cannot go on until the step returns. The limit of 5 seconds turns a stuck loop into a
    // failure.
    while (!fired && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    SESSION_EXPECT(fired, QStringLiteral("a zero timer did not fire within 5 s"));
    SESSION_EXPECT(form_->isVisible() && form_->isActiveWindow(),
                   QStringLiteral("window visible %1, active %2")
                       .arg(form_->isVisible())
                       .arg(form_->isActiveWindow()));
}

// ---- Actions ----

void TSession::ClickField() {
    // Read-only fields are included: a click gives them the focus too, while no text may change.
    const TField& field = fields_[random_.Below(static_cast<int>(fields_.size()))];
    Note(QStringLiteral("click into %1").arg(field.name));
    const QStringList before = Texts();
    const std::size_t boxes = boxes_.size();
    ClickInto(field);
    ExpectFocus(field.edit);
    ExpectTexts(before);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

void TSession::TypeIntoEditable() {
    std::vector<const TField*> editable;
    for (const TField& f : fields_)
        if (!f.read_only) editable.push_back(&f);
    const TField& field = *editable[random_.Below(static_cast<int>(editable.size()))];
    // The Backspace that may be put into the text is typed as a key and not inserted: "12" with it
    // before the "2" leaves "2" in a replaced field. It may also split a surrogate pair, whose
    // halves the field and the model then both ignore.
    QString text = TextFor(random_, field.kind);
    // Now and then a typing slip, corrected with Backspace.
    if (random_.Percent(15)) text.insert(random_.Below(static_cast<int>(text.size()) + 1), u'\b');
    const bool replace = random_.Percent(70);
    Note(QStringLiteral("type %1 into %2 (%3)")
             .arg(Shown(text), QString(field.name), QLatin1String(replace ? "Ctrl+A" : "End")));
    QStringList expected = Texts();
    const std::size_t boxes = boxes_.size();
    ClickInto(field);
    if (replace)
        QTest::keyClick(field.edit, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(field.edit, Qt::Key_End);
    // Starts from the text really in the field. An empty field has nothing to select, so there
    // all_selected stays false even after Ctrl+A.
    TTypingModel model{field.edit->text(), replace && !field.edit->text().isEmpty()};
    for (const QString& key : KeyTexts(text)) {
        TypeKey(field.edit, key);
        model.Key(key, key == QStringLiteral("\b"));
    }
    expected[IndexOf(field.edit)] = model.text;
    ExpectTexts(expected);
    ExpectFocus(field.edit);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

// Acts and enters the result in `expected`, but checks nothing; the caller compares once its step
// is complete.
void TSession::Paste(const TField& field, const QString& text, bool replace,
                     QStringList& expected) {
    QGuiApplication::clipboard()->setText(text);
    ClickInto(field);
    if (replace)
        QTest::keyClick(field.edit, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(field.edit, Qt::Key_End);
    // Read before the paste, as this is the text that a paste at the end is added to.
    const QString old = field.edit->text();
    QTest::keyClick(field.edit, Qt::Key_V, Qt::ControlModifier);
    // A field of one line takes a pasted text up to its first line break;
    // with nothing before the break it keeps what it had.
    const QString line = text.left(text.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
    // Without a line break indexOf() gives -1, and left(-1) returns the whole text. "1\n" pastes
    // as "1"; a text that starts with a break, or an empty one, leaves the expected text as it
    // was.
    if (!field.read_only && !line.isEmpty())
        expected[IndexOf(field.edit)] = replace ? line : old + line;
}

// A paste is the way to get control characters, random bytes and very long
// texts into a field; a huge paste is followed by a few typed keys.
void TSession::PasteIntoEditable(bool huge) {
    std::vector<const TField*> editable;
    for (const TField& f : fields_)
        if (!f.read_only) editable.push_back(&f);
    const TField& field = *editable[random_.Below(static_cast<int>(editable.size()))];
    const QString text = huge ? HugeText(random_) : TextFor(random_, field.kind);
    ++counts_[huge ? "huge paste" : "paste"];
    // A huge text replaces the contents every time, so the expected text is the pasted text alone,
    // with its known length.
    const bool replace = huge || random_.Percent(70);
    Note(QStringLiteral("paste %1 into %2 (%3)")
             .arg(Shown(text), QString(field.name), QLatin1String(replace ? "Ctrl+A" : "End")));
    QStringList expected = Texts();
    const std::size_t boxes = boxes_.size();
    Paste(field, text, replace, expected);
    if (huge) {
        // At most four characters, enough to see that the field still takes keys at this size. The
        // cut may halve a surrogate pair, and the half is then ignored as usual.
        const QString tail = TextFor(random_, field.kind).left(4);
        Note(QStringLiteral("  then type %1").arg(Shown(tail)));
        // After a paste the caret stands at the end and nothing is selected, so the keys are added
        // to the text.
        TTypingModel model{field.edit->text(), false};
        for (const QString& key : KeyTexts(tail)) {
            TypeKey(field.edit, key);
            model.Key(key, key == QStringLiteral("\b"));
        }
        QStringList typed = expected;
        typed[IndexOf(field.edit)] = model.text;
        // The paste itself must have given the whole text.
        SESSION_EXPECT(expected[IndexOf(field.edit)].size() == kHugeLength, QString());
        expected = typed;
    }
    ExpectTexts(expected);
    ExpectFocus(field.edit);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

// Keys and pastes into a read-only field change nothing; Ctrl+A still selects.
void TSession::KeysIntoReadOnly() {
    std::vector<const TField*> read_only;
    for (const TField& f : fields_)
        if (f.read_only) read_only.push_back(&f);
    const TField& field = *read_only[random_.Below(static_cast<int>(read_only.size()))];
    // The Backspace at the end makes sure that each run tries at least one deletion.
    const QString text = JunkText(random_) + QStringLiteral("\b");
    Note(QStringLiteral("keys %1, Delete, Ctrl+X, Ctrl+V into read-only %2")
             .arg(Shown(text), QString(field.name)));
    QStringList expected = Texts();
    const std::size_t boxes = boxes_.size();
    // Paste() leaves `expected` alone for a read-only field, so the comparison below demands the
    // old texts.
    Paste(field, QStringLiteral("12"), true, expected);
    for (const QString& key : KeyTexts(text)) TypeKey(field.edit, key);
    QTest::keyClick(field.edit, Qt::Key_A, Qt::ControlModifier);
    SESSION_EXPECT(field.edit->selectedText() == field.edit->text(), QString(field.name));
    // Delete and Cut come while the whole text is selected, the case in which an editable field
    // would lose everything.
    QTest::keyClick(field.edit, Qt::Key_Delete);
    QTest::keyClick(field.edit, Qt::Key_X, Qt::ControlModifier);
    ExpectTexts(expected);
    ExpectFocus(field.edit);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

// Works out the expected text and moves nothing. It has to run before the click or key, because it
// reads the field's text and the spinner's position as they are before the step. From "24" an up
// step stays at 24; from "abc" with position 3 a down step gives 2; from "007" an up step gives
// "8".
void TSession::StepSpinner(TUpDown* up_down, int direction, QStringList& expected) {
    QLineEdit* field = up_down->Associate();
    const int start = SpinnerStart(field->text(), up_down->Position());
    const int next = std::clamp(start + direction, -24, 24);
    expected[IndexOf(field)] = QString::number(next);
}

void TSession::SpinnerArrows() {
    TUpDown* up_down = random_.Percent(50) ? form_->UpDown1 : form_->UpDown2;
    const int clicks = random_.Between(1, 4);
    // The arrows must not take the focus, so it is compared with this widget at the end.
    const QWidget* focus = QApplication::focusWidget();
    QStringList expected = Texts();
    const std::size_t boxes = boxes_.size();
    for (int i = 0; i < clicks && !failed_; ++i) {
        const bool up = random_.Percent(50);
        Note(QStringLiteral("%1 arrow of %2 on %3")
                 .arg(QLatin1String(up ? "up" : "down"), up_down->objectName(),
                      Shown(up_down->Associate()->text())));
        StepSpinner(up_down, up ? +1 : -1, expected);
        QTest::mouseClick(up ? up_down->UpButton() : up_down->DownButton(), Qt::LeftButton);
        ExpectTexts(expected);
        // After a step the position and the text have to agree, whatever the text was before; the
        // next step may have to start from the position.
        SESSION_EXPECT(QString::number(up_down->Position()) == up_down->Associate()->text(),
                       QString::number(up_down->Position()));
    }
    ExpectFocus(focus);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

void TSession::SpinnerKeys() {
    const bool first = random_.Percent(50);
    TUpDown* up_down = first ? form_->UpDown1 : form_->UpDown2;
    const TField& field = fields_[IndexOf(up_down->Associate())];
    const int keys = random_.Between(1, 4);
    QStringList expected = Texts();
    const std::size_t boxes = boxes_.size();
    // The keys are handled in the field the spinner belongs to, so the field needs the focus
    // first, unlike with the arrows.
    ClickInto(field);
    for (int i = 0; i < keys && !failed_; ++i) {
        const bool up = random_.Percent(50);
        Note(QStringLiteral("%1 key in %2 on %3")
                 .arg(QLatin1String(up ? "Up" : "Down"), QString(field.name),
                      Shown(field.edit->text())));
        StepSpinner(up_down, up ? +1 : -1, expected);
        QTest::keyClick(field.edit, up ? Qt::Key_Up : Qt::Key_Down);
        ExpectTexts(expected);
    }
    ExpectFocus(field.edit);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

void TSession::PickerSetDate() {
    TDateTimePicker* picker = form_->DateTimePicker2;
    const long long day = random_.Between(static_cast<long long>(quendra::kFirstDate),
                                          static_cast<long long>(quendra::kLastDate));
    const double fraction = random_.Below(1000) / 1000.0;
    // In this date format the whole part is the day and the size of the fraction the time, also
    // before day 0. Day -5 at a quarter of a day is -5.25; adding the fraction would give -4.75,
    // which belongs to day -4.
    const double date = day < 0 ? day - fraction : day + fraction;
    Note(QStringLiteral("picker SetDate(%1)").arg(date, 0, 'f', 3));
    const QStringList before = Texts();
    const QWidget* focus = QApplication::focusWidget();
    const std::size_t boxes = boxes_.size();
    try {
        picker->SetDate(date);
    } catch (const quendra::Exception& error) {
        // An exception would otherwise leave the session in the middle of the loop; here it
        // becomes an ordinary failure that names the step.
        SESSION_EXPECT(false, QStringLiteral("SetDate failed: %1").arg(error.what()));
    }
    // Day 0 is 30 December 1899, so day 1 has to show as 31 December 1899.
    const QDate shown = QDate(1899, 12, 30).addDays(day);
    SESSION_EXPECT(picker->date() == shown,
                   QStringLiteral("shows %1, expected %2")
                       .arg(picker->date().toString(Qt::ISODate), shown.toString(Qt::ISODate)));
    ExpectShownDateIsHeldDate();
    ExpectTexts(before);
    ExpectFocus(focus);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

// Keys in the picker's first sections: digits, steps, moves and deletions.
void TSession::PickerKeys() {
    TDateTimePicker* picker = form_->DateTimePicker2;
    static const Qt::Key kKeys[] = {Qt::Key_Up,       Qt::Key_Down,   Qt::Key_PageUp,
                                    Qt::Key_PageDown, Qt::Key_Left,   Qt::Key_Right,
                                    Qt::Key_Home,     Qt::Key_End,    Qt::Key_Backspace,
                                    Qt::Key_Delete,   Qt::Key_Return, Qt::Key_Escape};
    const QStringList before = Texts();
    const std::size_t boxes = boxes_.size();
    // Clicks into the left half, away from the right edge where PickerCalendar() opens the
    // drop-down.
    QTest::mouseClick(picker, Qt::LeftButton, {},
                      QPoint(random_.Between(3, picker->width() / 2), picker->height() / 2));
    const int keys = random_.Between(1, 6);
    QString typed;
    for (int i = 0; i < keys; ++i) {
        if (random_.Percent(50)) {
            const char digit = static_cast<char>('0' + random_.Below(10));
            typed += QLatin1Char(digit);
            QTest::keyClick(picker, digit);
        } else {
            const Qt::Key key = random_.Pick(kKeys);
            typed += QStringLiteral("<%1>").arg(QKeySequence(key).toString());
            QTest::keyClick(picker, key);
        }
    }
    // Noted after the keys, unlike in other actions, because the list of keys and the text they
    // led to are known just now. What date they should give is not predicted; the check is that
    // the shown and the held date agree.
    Note(QStringLiteral("picker keys %1, shows %2").arg(typed, Shown(picker->text())));
    ExpectShownDateIsHeldDate();
    ExpectTexts(before);
    ExpectFocus(picker);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

// The drop-down calendar: a few days' moves, then Enter takes the date and
// Esc leaves it.
void TSession::PickerCalendar() {
    TDateTimePicker* picker = form_->DateTimePicker2;
    const QStringList before = Texts();
    const std::size_t boxes = boxes_.size();
    // A click near the right edge hits the drop-down button.
    QTest::mouseClick(picker, Qt::LeftButton, {},
                      QPoint(picker->width() - 4, picker->height() / 2));
    auto* calendar = picker->findChild<QCalendarWidget*>();
    SESSION_EXPECT(calendar != nullptr, QStringLiteral("no calendar dropped down"));
    QElapsedTimer waited;
    waited.start();
    while (!calendar->isVisible() && waited.elapsed() < 5000) QTest::qWait(5);
    auto* days = calendar->findChild<QTableView*>();
    SESSION_EXPECT(calendar->isVisible() && days != nullptr, QStringLiteral("calendar not shown"));
    struct TMove {
        Qt::Key key;
        int days;
    };
    static const TMove kMoves[] = {
        {Qt::Key_Left, -1}, {Qt::Key_Right, 1}, {Qt::Key_Up, -7}, {Qt::Key_Down, 7}};
    // The moves count from the day the calendar has selected, not from an assumed date.
    const QDate start = calendar->selectedDate();
    // Esc takes back the days that the moves showed on the way.
    const QDate dropped_on = picker->date();
    QDate target = start;
    const int moves = static_cast<int>(random_.Between(0, 4));
    for (int i = 0; i < moves; ++i) {
        const TMove& move = random_.Pick(kMoves);
        const QDate next = target.addDays(move.days);
        // A move that would leave the calendar's range is expected to change nothing, though its
        // key is sent all the same. From 7 January, Down and then Left lead over the 14th to the
        // 13th.
        if (next >= calendar->minimumDate() && next <= calendar->maximumDate()) target = next;
        QTest::keyClick(days, move.key);
    }
    const bool take = random_.Percent(70);
    Note(QStringLiteral("calendar from %1, %2 moves to %3, %4")
             .arg(start.toString(Qt::ISODate))
             .arg(moves)
             .arg(target.toString(Qt::ISODate), QLatin1String(take ? "Enter" : "Esc")));
    QTest::keyClick(days, take ? Qt::Key_Return : Qt::Key_Escape);
    waited.restart();
    while (calendar->isVisible() && waited.elapsed() < 5000) QTest::qWait(5);
    SESSION_EXPECT(!calendar->isVisible(), QStringLiteral("calendar still up"));
    // The offscreen platform keeps a closed pop-up as the active window (a
    // plain QDateEdit shows the same); a desktop gives activation back to the
    // window, as done here.
    QTest::qWait(20);
    form_->activateWindow();
    waited.restart();
    // Waits for a focus widget as well as for the activation, since the focus check below and the
    // next step both depend on one.
    while (!(form_->isActiveWindow() && QApplication::focusWidget() != nullptr) &&
           waited.elapsed() < 5000)
        QTest::qWait(5);
    // Enter keeps the day reached, and with no moves that is the start day. Esc must bring back
    // the date shown when the calendar opened.
    const QDate expected = take ? target : dropped_on;
    SESSION_EXPECT(picker->date() == expected,
                   QStringLiteral("picker shows %1, expected %2")
                       .arg(picker->date().toString(Qt::ISODate), expected.toString(Qt::ISODate)));
    ExpectShownDateIsHeldDate();
    ExpectTexts(before);
    ExpectFocus(picker);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

void TSession::UnixToDateTime() {
    const bool by_keyboard = random_.Percent(25);
    const QStringList before = Texts();
    // Both inputs are read before the press, so that the core gets the texts the command found.
    const QString timestamp = form_->Edit26->text();
    const QString offset = form_->Edit2->text();
    Note(QStringLiteral("Unix to DateTime (%1) on %2, %3")
             .arg(QLatin1String(by_keyboard ? "key" : "click"), Shown(timestamp), Shown(offset)));
    const std::size_t boxes = boxes_.size();
    Press(form_->Button2, by_keyboard);
    const TOutcome outcome = CoreOutcome([&] {
        const auto texts = quendra::ConvertTimestampToDate(Utf8(timestamp), Utf8(offset));
        return std::vector<std::string>(texts.begin(), texts.end());
    });
    // Holds for a failure as it stands: a command that fails must leave the earlier results in
    // place.
    QStringList expected = before;
    if (!outcome.box) {
        // In the order in which ConvertTimestampToDate returns its seven texts; the loop pairs
        // them by index.
        QLineEdit* const outputs[] = {form_->Edit23, form_->Edit24, form_->Edit25, form_->Edit27,
                                      form_->Edit28, form_->Edit29, form_->Edit30};
        for (std::size_t i = 0; i < 7; ++i) expected[IndexOf(outputs[i])] = outcome.texts[i];
    }
    ++counts_[outcome.box ? "Button2 failed" : "Button2 succeeded"];
    if (timestamp.size() >= kHugeLength || offset.size() >= kHugeLength)
        ++counts_["Button2 on a huge text"];
    ExpectNewBoxes(boxes, outcome.box, form_->Button2);
    ExpectTexts(expected);
    // After a failure the focus stays on the button. After a success it goes to the last result,
    // with its text selected.
    if (outcome.box) {
        ExpectFocus(form_->Button2);
        return;
    }
    ++successes_;
    ExpectFocus(form_->Edit30);
    SESSION_EXPECT(form_->Edit30->selectedText() == form_->Edit30->text(),
                   Shown(form_->Edit30->selectedText()));
}

void TSession::DateTimeToUnix() {
    const bool by_keyboard = random_.Percent(25);
    const QStringList before = Texts();
    const QString hour = form_->Edit20->text();
    const QString minute = form_->Edit21->text();
    const QString second = form_->Edit22->text();
    const QString offset = form_->Edit1->text();
    Note(QStringLiteral("DateTime to Unix (%1) on %2, %3 %4 %5, %6")
             .arg(QLatin1String(by_keyboard ? "key" : "click"), form_->DateTimePicker2->text(),
                  Shown(hour), Shown(minute), Shown(second), Shown(offset)));
    const std::size_t boxes = boxes_.size();
    Press(form_->Button3, by_keyboard);
    // Read after the press: leaving the picker may have settled a half-typed date.
    const QDate picked = form_->DateTimePicker2->date();
    const QString day = QString::number(picked.day());
    const QString month = QString::number(picked.month());
    // The year is padded to four digits, so 987 gives "0987", while day and month go without a
    // leading zero. The same three texts are the core's input and the expected contents of the
    // date fields.
    const QString year = QStringLiteral("%1").arg(picked.year(), 4, 10, QChar(u'0'));
    const TOutcome outcome = CoreOutcome([&] {
        return std::vector<std::string>{
            quendra::ConvertDateToTimestamp(Utf8(day), Utf8(month), Utf8(year), Utf8(hour),
                                            Utf8(minute), Utf8(second), Utf8(offset))};
    });
    QStringList expected = before;
    // The three date parts are expected even when the conversion fails; just Edit19 depends on
    // success.
    expected[IndexOf(form_->Edit12)] = day;
    expected[IndexOf(form_->Edit17)] = month;
    expected[IndexOf(form_->Edit18)] = year;
    if (!outcome.box) expected[IndexOf(form_->Edit19)] = outcome.texts.front();
    ++counts_[outcome.box ? "Button3 failed" : "Button3 succeeded"];
    // Counts fields, not commands: a press with two huge texts adds 2.
    for (const QString* text : {&hour, &minute, &second, &offset})
        if (text->size() >= kHugeLength) ++counts_["Button3 on a huge text"];
    ExpectNewBoxes(boxes, outcome.box, form_->Button3);
    ExpectTexts(expected);
    if (outcome.box) {
        ExpectFocus(form_->Button3);
        return;
    }
    ++successes_;
    ExpectFocus(form_->Edit19);
    SESSION_EXPECT(form_->Edit19->selectedText() == form_->Edit19->text(),
                   Shown(form_->Edit19->selectedText()));
}

// Tab and Shift+Tab from one of the five tab stops go round the cycle; a field
// reached by Tab selects its whole text.
void TSession::TabKey() {
    const std::vector<QWidget*> cycle = {form_->Button1, form_->DateTimePicker2, form_->Button3,
                                         form_->Edit26, form_->Button2};
    QWidget* focus = QApplication::focusWidget();
    int at = -1;
    // The ancestor test finds the picker when its inner editor has the focus. With no focus, or
    // with a field that is no tab stop, `at` stays -1.
    for (std::size_t i = 0; i < cycle.size(); ++i)
        if (focus == cycle[i] || cycle[i]->isAncestorOf(focus)) at = static_cast<int>(i);
    if (at < 0) {
        const TField& field = fields_[IndexOf(form_->Edit26)];
        Note(QStringLiteral("click into Edit26 to start tabbing"));
        ClickInto(field);
        // The index of Edit26 in the cycle above; it has to change if the list does.
        at = 3;
        focus = QApplication::focusWidget();
    }
    const bool backwards = random_.Percent(40);
    const int n = static_cast<int>(cycle.size());
    // Going back adds n - 1 instead of subtracting 1, so the remainder cannot be negative: from 0
    // back is (0 + 4) % 5 = 4, from 4 forward is (4 + 1) % 5 = 0.
    QWidget* next = cycle[(at + (backwards ? n - 1 : 1)) % n];
    Note(QStringLiteral("%1 from %2")
             .arg(QLatin1String(backwards ? "Shift+Tab" : "Tab"), Shown(focus)));
    const QStringList before = Texts();
    const std::size_t boxes = boxes_.size();
    if (backwards)
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(focus, Qt::Key_Tab);
    ExpectFocus(next);
    if (next == form_->Edit26)
        SESSION_EXPECT(form_->Edit26->selectedText() == form_->Edit26->text(),
                       Shown(form_->Edit26->selectedText()));
    ExpectTexts(before);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

// The opener is a stand-in: /bin/true opens, /bin/false fails with status 1.
void TSession::ClickLink() {
    TpsvWebLabel* label = random_.Percent(50) ? form_->psvWebLabel1 : form_->psvWebLabel2;
    const bool fails = random_.Percent(50);
    TpsvWebLabel::OpenerProgram =
        fails ? QStringLiteral("/bin/false") : QStringLiteral("/bin/true");
    Note(QStringLiteral("click %1 with opener %2")
             .arg(label->objectName(), TpsvWebLabel::OpenerProgram));
    const QStringList before = Texts();
    const QWidget* focus = QApplication::focusWidget();
    const std::size_t boxes = boxes_.size();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, label->height() / 2));
    ++counts_[fails ? "link failed" : "link opened"];
    const std::size_t expected_boxes = boxes + (fails ? 1 : 0);
    // Waits until the watch on the opener's process is gone and, for a failing opener, until its
    // box has been recorded. Either may come later than the click, so a check made at once could
    // miss the box.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 &&
           (!label->findChildren<TOpenerWatch*>().isEmpty() || boxes_.size() < expected_boxes))
        QTest::qWait(5);
    QTest::qWait(20);  // time for a box too many to show up
    // Put back before the checks, because a failed check leaves the function and would skip it.
    TpsvWebLabel::OpenerProgram = QStringLiteral("/bin/true");
    ExpectNewBoxes(
        boxes,
        fails ? std::optional<QString>(
                    QStringLiteral("ShellExecute \"%1\" Failed with Error: 1.").arg(label->Link))
              : std::nullopt,
        nullptr);
    ExpectTexts(before);
    ExpectFocus(focus);
}

// The desktop announces other regional settings: US English from here on.
void TSession::ChangeLocale() {
    Note(QStringLiteral("regional settings change to en_US.UTF-8"));
    const QStringList before = Texts();
    const QWidget* focus = QApplication::focusWidget();
    const std::size_t boxes = boxes_.size();
    // The variable must be set before the event, as the settings are read again in response to it.
    // sendEvent() returns when the event has been handled, so the new separator can be checked
    // straight away.
    qputenv("LC_ALL", "en_US.UTF-8");
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    SESSION_EXPECT(quendra::RegionalFormats.DecimalSeparatorChar == std::optional<char>('.'),
                   QStringLiteral("decimal separator not reloaded"));
    const QDate shown = form_->DateTimePicker2->date();
    // The date itself stays and just its look changes: 7 January 2005 has to read 01/07/2005. The
    // C locale keeps the expected text independent of the settings under test.
    SESSION_EXPECT(form_->DateTimePicker2->text() == QLocale::c().toString(shown, "MM/dd/yyyy"),
                   Shown(form_->DateTimePicker2->text()));
    ExpectShownDateIsHeldDate();
    ExpectTexts(before);
    ExpectFocus(focus);
    ExpectNewBoxes(boxes, std::nullopt, nullptr);
}

void TSession::Quit() {
    ++step_;
    Note(QStringLiteral("click &Quit"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    quit_clicked_ = true;
    // The request is queued: the window is still up when the click returns.
    SESSION_EXPECT(Form1 == form_ && form_->isVisible(), QStringLiteral("window gone at once"));
    // Bound to Application, so the timer lapses when that object is destroyed after a normal end.
    // If the loop is still running after 10 seconds, it ends with the code that the test refuses.
    QTimer::singleShot(10000, Application, [] { QCoreApplication::exit(kQuitIgnored); });
}

}  // namespace

class RandomSessionTest : public QObject {
    Q_OBJECT

  private slots:
    // ChangeLocale() alters the environment of the whole process; this puts back the value main()
    // started with.
    void cleanup() { qputenv("LC_ALL", "de_DE.UTF-8"); }

    void longRandomSession() {
        const std::uint64_t seed = EnvironmentNumber("QUENDRA_SESSION_SEED", kDefaultSeed);
        const int steps =
            static_cast<int>(EnvironmentNumber("QUENDRA_SESSION_STEPS", kDefaultSteps));
        // Created before the application, so that its box recorder is in place from the start, and
        // kept alive until Run() has returned, because the callback below holds a reference to it.
        TSession session(seed, steps);
        quendra_app::TStartUp start_up;
        // Sets the global that SetUp() later reads, as well as returning the window to the
        // start-up code.
        start_up.CreateMainWindow = [] { return Form1 = new TForm1(); };
        start_up.OnLoopStarted = [&session] { session.Run(); };
        const int code = quendra_app::Run(g_program, start_up);
        if (session.Failed()) return;  // the failure is already reported
        // Tells an end through the Quit button from a loop that stopped for some other reason.
        QVERIFY(session.QuitClicked());
        QCOMPARE(code, 0);
        QVERIFY(Form1 == nullptr);
        // A session that seldom succeeded or seldom failed tested little.
        QVERIFY(session.Successes() > steps / 40);
        // With 2500 steps the limit is 62, so at least 63 boxes are needed, and as many successes.
        QVERIFY(session.Boxes() > steps / 40);
        // At this length six link clicks fit and a huge text is expected to reach a command; a
        // short replay need not get that far.
        if (steps >= kDefaultSteps) {
            const int huge_commands =
                session.Count("Button2 on a huge text") + session.Count("Button3 on a huge text");
            const int links = session.Count("link opened") + session.Count("link failed");
            QVERIFY(huge_commands > 0);
            QCOMPARE(links, kLinkClicks);
        }
    }
};

int main(int argc, char** argv) {
    // Set before the application starts, so that its regional settings are German from the first
    // read. There is a main() of its own because QTEST_MAIN would create an application object,
    // while here quendra_app::Run has to create the real one.
    qputenv("LC_ALL", "de_DE.UTF-8");
    g_program = argv[0];
    RandomSessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "random_session_test.moc"
