// The main window driven like a user would: clicks and keys on the real
// controls, results read from the fields, error boxes caught as they open.
#include <QtTest>

#include <QAbstractButton>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app_test_support.h"
#include "application.h"
#include "convert.h"
#include "error_boxes.h"
#include "quendra/date_time.h"
#include "quendra/date_time_text.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"

using namespace quendra_test;

namespace {

// A 24-hour regional setting with "," as decimal separator.
void UseGermanStyleFormats() {
    // The whole record is reset first, so nothing changed by an earlier test remains in the
    // members not set below.
    quendra::RegionalFormats = quendra::TRegionalFormats{};
    quendra::RegionalFormats.DecimalSeparatorChar = ',';
    quendra::RegionalFormats.DateSeparatorChar = '.';
    quendra::RegionalFormats.TimeSeparatorChar = ':';
    quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
    quendra::RegionalFormats.LongTimePattern = "hh:mm:ss";
}

QString Text(const std::string& pattern, quendra::TDateTime value) {
    return QString::fromStdString(quendra::DateTimeToText(pattern, value));
}

// Turns a row's name into an error. The quendra types come first; std::runtime_error and the final
// int stand for errors from outside that family, and a name not listed here also ends in the int.
[[noreturn]] void Throw(const QString& kind) {
    if (kind == "EAbort") throw quendra::EAbort("Abgebrochen");
    if (kind == "EConvertError") throw quendra::EConvertError("Kaputt");
    if (kind == "EOverflow") throw quendra::EOverflow();
    if (kind == "empty message") throw quendra::EConvertError("");
    if (kind == "std::runtime_error") throw std::runtime_error("nicht gezeigt");
    throw 42;
}

// A control whose handling of a posted event fails with the error named by
// `kind`. (Not a mouse or key handler: an error unwinding from those passes
// through toolkit code built without exception support, which leaks.)
class TFailingControl : public QWidget {
  public:
    TFailingControl(QString kind, QWidget* parent) : QWidget(parent), kind_(std::move(kind)) {}

  protected:
    bool event(QEvent* event) override {
        // Only the user event fails. Painting, resizing and the rest go to QWidget, so the control
        // lives normally in the window until the test posts to it.
        if (event->type() == QEvent::User) Throw(kind_);
        return QWidget::event(event);
    }

  private:
    QString kind_;
};

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

  private:
    // Created anew by init and deleted by cleanup, so no test sees the fields or the focus of
    // another.
    TForm1* form_ = nullptr;
    // Optional, so that a test can replace it with one that examines the open box, or remove it to
    // get the real box.
    std::optional<TBoxRecorder> recorder_;

    // Places scale by the text height of the desktop's sans-serif at 8 points.
    double Scale() const {
        // At a text height of 13 pixels the factor is 1. At 16 it is about 1.23, and a width of
        // 257 becomes 316.
        QFont reference(QStringLiteral("Sans Serif"), 8);
        reference.setStyleHint(QFont::SansSerif);
        return QFontMetrics(reference).height() / 13.0;
    }
    // Each of the four numbers is rounded by itself, so the expected place matches only if the
    // form rounds position and size separately too.
    QRect Scaled(int left, int top, int width, int height) const {
        const double s = Scale();
        return QRect(qRound(left * s), qRound(top * s), qRound(width * s), qRound(height * s));
    }
    QLineEdit* Edit(const char* name) const { return form_->findChild<QLineEdit*>(name); }
    // The order is day, month, year, hour, minute, second and the combined text, the same as in
    // the expected lists. Edit26 is left out because it is the input.
    QStringList UnixToDateTimeOutputs() const {
        QStringList texts;
        for (QLineEdit* edit : {form_->Edit23, form_->Edit24, form_->Edit25, form_->Edit27,
                                form_->Edit28, form_->Edit29, form_->Edit30})
            texts << edit->text();
        return texts;
    }
    // The point lies near the left edge, inside even the narrow fields, and the click goes to the
    // field as a user's would.
    void ClickInto(QLineEdit* edit) { QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, 5)); }

  private slots:
    // Runs before each data row. Formats and recorder come before the form, so its construction
    // already runs under them. The wait for activation is needed because Qt reports a focus widget
    // only for an active window.
    void init() {
        UseGermanStyleFormats();
        recorder_.emplace();
        form_ = new TForm1();
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }

    // Runs after a failed test too. The form goes first, so the recorder is still there while it
    // is being destroyed.
    void cleanup() {
        delete form_;
        // Cleared so that no dangling pointer is left between two tests.
        form_ = nullptr;
        recorder_.reset();
    }

    void controlSettings_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");  // caption, or the edit field's text at start
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("tabStop");
        // clang-format off
        struct Row { const char* name; const char* parent; int l, t, w, h; const char* text; bool read_only, tab_stop; };
        // Places are unscaled and relative to the parent. A null text means the text is not
        // compared, as for Edit20 to Edit22, which start with the current time; "" demands an
        // empty field. For labels only left and top are compared.
        const Row rows[] = {
            {"GroupBox2", "Form1", 8, 8, 257, 217, "DateTime to Unix timestamp", false, false},
            {"DateTimePicker2", "GroupBox2", 8, 24, 186, 21, nullptr, false, true},
            {"Label11", "GroupBox2", 10, 50, 19, 13, "Day", false, false},
            {"Label16", "GroupBox2", 50, 50, 30, 13, "Month", false, false},
            {"Label17", "GroupBox2", 90, 50, 22, 13, "Year", false, false},
            {"Label19", "GroupBox2", 130, 50, 23, 13, "Hour", false, false},
            {"Label20", "GroupBox2", 170, 50, 17, 13, "Min", false, false},
            {"Label21", "GroupBox2", 210, 50, 19, 13, "Sec", false, false},
            {"Edit12", "GroupBox2", 8, 64, 40, 21, "0", true, false},
            {"Edit17", "GroupBox2", 48, 64, 40, 21, "0", true, false},
            {"Edit18", "GroupBox2", 88, 64, 40, 21, "0", true, false},
            {"Edit20", "GroupBox2", 128, 64, 40, 21, nullptr, false, false},
            {"Edit21", "GroupBox2", 168, 64, 40, 21, nullptr, false, false},
            {"Edit22", "GroupBox2", 208, 64, 40, 21, nullptr, false, false},
            {"Label1", "GroupBox2", 10, 90, 46, 13, "Timezone", false, false},
            {"Edit1", "GroupBox2", 8, 104, 50, 21, "0", false, false},
            {"UpDown1", "GroupBox2", 58, 104, 16, 21, nullptr, false, false},
            {"Button3", "GroupBox2", 8, 136, 97, 25, "DateTime to Unix", false, true},
            {"Label18", "GroupBox2", 10, 170, 71, 13, "Unix timestamp", false, false},
            {"Edit19", "GroupBox2", 8, 184, 169, 21, "", true, false},
            {"GroupBox3", "Form1", 272, 8, 257, 217, "Unix timestamp to DateTime", false, false},
            {"Label25", "GroupBox3", 10, 18, 71, 13, "Unix timestamp", false, false},
            {"Edit26", "GroupBox3", 8, 32, 169, 21, "", false, true},
            {"Label2", "GroupBox3", 10, 58, 46, 13, "Timezone", false, false},
            {"Edit2", "GroupBox3", 8, 72, 50, 21, "0", false, false},
            {"UpDown2", "GroupBox3", 58, 72, 15, 21, nullptr, false, false},
            {"Button2", "GroupBox3", 8, 99, 97, 25, "Unix to DateTime", false, true},
            {"Label22", "GroupBox3", 10, 130, 19, 13, "Day", false, false},
            {"Label23", "GroupBox3", 50, 130, 30, 13, "Month", false, false},
            {"Label24", "GroupBox3", 90, 130, 22, 13, "Year", false, false},
            {"Label26", "GroupBox3", 130, 130, 23, 13, "Hour", false, false},
            {"Label27", "GroupBox3", 170, 130, 17, 13, "Min", false, false},
            {"Label28", "GroupBox3", 210, 130, 19, 13, "Sec", false, false},
            {"Edit23", "GroupBox3", 8, 144, 40, 21, "0", true, false},
            {"Edit24", "GroupBox3", 48, 144, 40, 21, "0", true, false},
            {"Edit25", "GroupBox3", 88, 144, 40, 21, "0", true, false},
            {"Edit27", "GroupBox3", 128, 144, 40, 21, "0", true, false},
            {"Edit28", "GroupBox3", 168, 144, 40, 21, "0", true, false},
            {"Edit29", "GroupBox3", 208, 144, 40, 21, "0", true, false},
            {"Label29", "GroupBox3", 10, 170, 9, 13, "or", false, false},
            {"Edit30", "GroupBox3", 8, 184, 241, 21, "0", true, false},
            {"psvWebLabel1", "Form1", 8, 235, 90, 13, "Product homepage", false, false},
            {"psvWebLabel2", "Form1", 136, 235, 72, 13, "Email to author", false, false},
            {"Button1", "Form1", 445, 232, 75, 25, "&Quit", false, true},
        };
        // clang-format on
        for (const Row& r : rows)
            QTest::newRow(r.name) << r.parent << QRect(r.l, r.t, r.w, r.h)
                                  << (r.text ? QString::fromUtf8(r.text) : QString()) << r.read_only
                                  << r.tab_stop;
    }

    void controlSettings() {
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(bool, readOnly);
        QFETCH(bool, tabStop);
        // The row's name doubles as the object name to look up, so a renamed control fails here.
        const QString name = QTest::currentDataTag();
        auto* control = form_->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        const QRect scaled = Scaled(place.left(), place.top(), place.width(), place.height());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Labels size themselves to their text in the font at hand.
            QCOMPARE(label->pos(), scaled.topLeft());
            QCOMPARE(label->size(), label->sizeHint());
            QCOMPARE(label->text(), text);
        } else {
            QCOMPARE(control->geometry(), scaled);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // An empty expected text is still compared; only a null one is skipped.
            if (!text.isNull()) QCOMPARE(edit->text(), text);
            QCOMPARE(edit->isReadOnly(), readOnly);
            QVERIFY(edit->focusPolicy() & Qt::ClickFocus);  // read-only ones too: select and copy
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), text);
        if (auto* box = qobject_cast<QGroupBox*>(control)) QCOMPARE(box->title(), text);
        // A composite control may pass its focus to an inner one, so the proxy's policy counts as
        // well. Strong focus includes the tab bit, whereas a field that takes focus by click only
        // does not have it.
        const bool tab_focus = (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus ||
                               (control->focusProxy() != nullptr &&
                                (control->focusProxy()->focusPolicy() & Qt::TabFocus));
        QCOMPARE(tab_focus, tabStop);
    }

    void membersAreTheNamedControls() {
        // Other tests find controls by name and some use the members. This ties the two together:
        // a member pointing to the wrong control would otherwise pass where only names are used.
        const std::pair<QWidget*, const char*> members[] = {
            {form_->GroupBox2, "GroupBox2"},
            {form_->Label18, "Label18"},
            {form_->Button3, "Button3"},
            {form_->DateTimePicker2, "DateTimePicker2"},
            {form_->Edit12, "Edit12"},
            {form_->Edit19, "Edit19"},
            {form_->Edit20, "Edit20"},
            {form_->Edit22, "Edit22"},
            {form_->GroupBox3, "GroupBox3"},
            {form_->Edit23, "Edit23"},
            {form_->Edit26, "Edit26"},
            {form_->Edit29, "Edit29"},
            {form_->Button2, "Button2"},
            {form_->Edit30, "Edit30"},
            {form_->Button1, "Button1"},
            {form_->Edit1, "Edit1"},
            {form_->UpDown1, "UpDown1"},
            {form_->psvWebLabel1, "psvWebLabel1"},
            {form_->psvWebLabel2, "psvWebLabel2"},
            {form_->Edit2, "Edit2"},
            {form_->UpDown2, "UpDown2"},
            {form_->Label2, "Label2"},
        };
        for (const auto& [member, name] : members) QCOMPARE(member->objectName(), QString(name));
        // The spinners sit beside these fields; a swapped pair would step the offset of the other
        // conversion.
        QCOMPARE(form_->UpDown1->Associate(), form_->Edit1);
        QCOMPARE(form_->UpDown2->Associate(), form_->Edit2);
        for (TUpDown* up_down : {form_->UpDown1, form_->UpDown2}) {
            QCOMPARE(up_down->Min, -24);
            QCOMPARE(up_down->Max, 24);
            QCOMPARE(up_down->Increment, 1);
            QCOMPARE(up_down->Position(), 0);
        }
    }

    void windowSettings() {
        QCOMPARE(form_->windowTitle(), QString("Quendra by Tovenby"));
        // Only the size is used, so the position can be 0, 0. At a factor of 1 the client area is
        // 532 by 260.
        const QSize client = Scaled(0, 0, 532, 260).size();
        QCOMPARE(form_->size(), client);
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(form_->minimumSize(), client);
        QCOMPARE(form_->maximumSize(), client);
        const Qt::WindowFlags flags = form_->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QCOMPARE(form_->font().pointSize(), 8);
        QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Liberation Sans"));
        // The window opens with the focus on Quit, which is also where the tab cycle test starts.
        QCOMPARE(QApplication::focusWidget(), form_->Button1);
        // Centred on the full screen area, with the frame counted in. A frame 532 wide on a screen
        // 1024 wide starts at (1024 - 532) / 2 = 246. The lower limit of 0 keeps the title bar
        // reachable when the frame is larger than the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize frame = form_->frameGeometry().size();
        QCOMPARE(form_->frameGeometry().topLeft(),
                 QPoint(std::max(0, (screen.width() - frame.width()) / 2),
                        std::max(0, (screen.height() - frame.height()) / 2)));
    }

    // Button captions keep a margin to the button's edges.
    void buttonCaptionsHaveMargins() {
        for (QPushButton* button : {form_->Button1, form_->Button2, form_->Button3}) {
            // The ampersand marks the access key and is not drawn, so "&Quit" is measured as
            // "Quit".
            const QString caption = QString(button->text()).remove(u'&');
            const int text = QFontMetrics(button->font()).horizontalAdvance(caption);
            // The margin counts on both sides: at a factor of 1, the button 97 wide leaves 89
            // pixels for its caption and the one 75 wide leaves 67.
            const int margin = qRound(4 * Scale());
            QVERIFY2(text + 2 * margin <= button->width(),
                     qPrintable(QStringLiteral("%1: %2 px of text in %3 px")
                                    .arg(caption)
                                    .arg(text)
                                    .arg(button->width())));
        }
    }

    void linkLabels() {
        QCOMPARE(form_->psvWebLabel1->Link, QString(QUENDRA_TEST_HOMEPAGE));
        QCOMPARE(form_->psvWebLabel2->Link, QString(QUENDRA_TEST_AUTHOR_EMAIL));
        QVERIFY(form_->psvWebLabel1->LinkType == TURLType::lnHttp);
        QVERIFY(form_->psvWebLabel2->LinkType == TURLType::lnMailto);
        for (TpsvWebLabel* label : {form_->psvWebLabel1, form_->psvWebLabel2}) {
            QVERIFY(label->font().underline());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
            QCOMPARE(label->FocusColor, QColor(0, 0, 128));
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
            // The hint repeats the caption, not the link's target.
            QCOMPARE(label->toolTip(), label->text());
        }
        // No other control shows a hint.
        for (QWidget* control : form_->findChildren<QWidget*>())
            if (!qobject_cast<TpsvWebLabel*>(control)) QVERIFY(control->toolTip().isEmpty());
    }

    // FormCreate reads the clock once: the picker shows today, Edit20..Edit22
    // the hour, minute and second of that reading.
    void startUpDefaults() {
        // The form made by init is dropped, because its clock reading was not bracketed by the two
        // readings here.
        delete form_;
        const quendra::TDateTime before = quendra::CurrentDateTime();
        form_ = new TForm1();
        // The second may change between the two readings, so the fields may match either one. The
        // same goes for the date when midnight falls in between.
        const quendra::TDateTime after = quendra::CurrentDateTime();
        const QStringList clock = {form_->Edit20->text(), form_->Edit21->text(),
                                   form_->Edit22->text()};
        // The fields carry no leading zeros: 9:05:03 is expected as "9", "5", "3". "n" stands for
        // the minute, as "m" does for the month in the date pattern below.
        const auto clock_of = [](quendra::TDateTime t) {
            return QStringList{Text("h", t), Text("n", t), Text("s", t)};
        };
        QVERIFY2(clock == clock_of(before) || clock == clock_of(after),
                 qPrintable(clock.join(':')));
        const QString date = Text("yyyy-mm-dd", form_->DateTimePicker2->Date());
        QVERIFY(date == Text("yyyy-mm-dd", before) || date == Text("yyyy-mm-dd", after));
        // Both timestamp fields start empty, while the number fields checked below start at "0".
        QVERIFY(form_->Edit26->text().isEmpty());
        QVERIFY(form_->Edit19->text().isEmpty());
        for (const char* name : {"Edit12", "Edit17", "Edit18", "Edit23", "Edit24", "Edit25",
                                 "Edit27", "Edit28", "Edit29", "Edit30", "Edit1", "Edit2"})
            QCOMPARE(Edit(name)->text(), QString("0"));
    }

    void unixToDateTime_data() {
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QStringList>("expected");
        // 1105122190 is 18:23:10 UTC on 7 January 2005; an offset of 1 hour moves it to 19:23:10.
        QTest::newRow("offset 1") << "1105122190"
                                  << "1"
                                  << QStringList{
                                         "7", "1", "2005", "19", "23", "10", "07.01.2005 19:23:10"};
        // At exactly midnight the combined text holds the date alone, although the separate fields
        // still show "0" for the time.
        QTest::newRow("epoch at midnight")
            << "0"
            << "0" << QStringList{"1", "1", "1970", "0", "0", "0", "01.01.1970"};
        // Negative timestamps count back from 1970, so -1 has to borrow from the day, the month
        // and the year.
        QTest::newRow("one second before")
            << "-1"
            << "0" << QStringList{"31", "12", "1969", "23", "59", "59", "31.12.1969 23:59:59"};
        // The comma is the decimal separator that init has set. 5.5 hours take 18:23:10 to
        // 23:53:10.
        QTest::newRow("fractional offset")
            << "1105122190"
            << "5,5" << QStringList{"7", "1", "2005", "23", "53", "10", "07.01.2005 23:53:10"};
        // This is the first second after the end of the year 9999; the year then has five digits
        // in both outputs.
        QTest::newRow("year 10000")
            << "253402300800"
            << "0" << QStringList{"1", "1", "10000", "0", "0", "0", "01.01.10000"};
    }

    void unixToDateTime() {
        QFETCH(QString, timestamp);
        QFETCH(QString, offset);
        QFETCH(QStringList, expected);
        form_->Edit26->setText(timestamp);
        form_->Edit2->setText(offset);
        // The click runs the command before it returns, so the results can be read without
        // waiting.
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(recorder_->Boxes.size(), 0u);
        QCOMPARE(UnixToDateTimeOutputs(), expected);
        // After success the focus moves to the combined text with all of it selected, ready to be
        // copied.
        QCOMPARE(QApplication::focusWidget(), form_->Edit30);
        QCOMPARE(form_->Edit30->selectedText(), expected.last());
    }

    void dateTimeToUnix_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("clock");  // hour, minute, second, offset
        QTest::addColumn<QString>("expected");
        // The reverse of the first row above: 19:23:10 less 1 hour is 18:23:10 UTC, which gives
        // the same timestamp.
        QTest::newRow("offset 1") << 2005 << 1 << 7 << QStringList{"19", "23", "10", "1"}
                                  << "1105122190";
        QTest::newRow("fractional offset")
            << 2005 << 1 << 7 << QStringList{"23", "53", "10", "5,5"} << "1105122190";
        QTest::newRow("epoch") << 1970 << 1 << 1 << QStringList{"0", "0", "0", "0"} << "0";
        // One second below the timestamp that the other direction turns into the year 10000.
        QTest::newRow("last day") << 9999 << 12 << 31 << QStringList{"23", "59", "59", "0"}
                                  << "253402300799";
        // 0.0001 hours are 0.36 seconds. 19:23:10 without an offset is 1105125790, and less 0.36
        // that is 1105125789.64, shown with the decimal comma. The fraction is kept, not rounded
        // away.
        QTest::newRow("tiny offset")
            << 2005 << 1 << 7 << QStringList{"19", "23", "10", "0,0001"} << "1105125789,64";
    }

    void dateTimeToUnix() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QStringList, clock);
        QFETCH(QString, expected);
        // The picker supplies only the date; the time comes from the three fields filled next.
        form_->DateTimePicker2->SetDate(quendra::CalendarToDateTime(year, month, day));
        form_->Edit20->setText(clock[0]);
        form_->Edit21->setText(clock[1]);
        form_->Edit22->setText(clock[2]);
        form_->Edit1->setText(clock[3]);
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        QCOMPARE(recorder_->Boxes.size(), 0u);
        // The command also copies the picked date into the read-only fields beside the time.
        QCOMPARE(form_->Edit12->text(), QString::number(day));
        QCOMPARE(form_->Edit17->text(), QString::number(month));
        QCOMPARE(form_->Edit18->text(), QString::number(year));
        QCOMPARE(form_->Edit19->text(), expected);
        // Success moves the focus to the result with all of it selected, as in the other
        // direction.
        QCOMPARE(QApplication::focusWidget(), form_->Edit19);
        QCOMPARE(form_->Edit19->selectedText(), expected);
    }

    // A failing command shows one box and leaves the focus on its button;
    // "Unix to DateTime" writes nothing, "DateTime to Unix" has written the
    // picked date before it failed.
    void failingCommandShowsOneBox_data() {
        // The timestamp is the input of Button2; hour and offset go into the group of Button3.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty timestamp") << "Button2"
                                         << ""
                                         << "1"
                                         << "0"
                                         << "'' ist kein gültiger Gleitkommawert.";
        // With the comma as decimal separator a dot makes the text invalid. It is not skipped as a
        // thousands separator.
        QTest::newRow("dot as separator") << "Button2"
                                          << "1105122190.5"
                                          << "1"
                                          << "0"
                                          << "'1105122190.5' ist kein gültiger Gleitkommawert.";
        // The typed markup must appear literally in the message.
        QTest::newRow("markup stays text") << "Button2"
                                           << "<b>1</b>"
                                           << "1"
                                           << "0"
                                           << "'<b>1</b>' ist kein gültiger Gleitkommawert.";
        // 1e400 is written correctly but exceeds the largest double, about 1.8e308, so the message
        // is about overflow and not about an invalid number.
        QTest::newRow("overflow") << "Button2"
                                  << "1e400"
                                  << "1"
                                  << "0"
                                  << "Gleitkommaüberlauf.";
        // 1e16 seconds are 1e19 milliseconds, more than a signed 64-bit integer holds (about
        // 9.2e18). The number itself fits a double, so this fails later than the overflow row.
        QTest::newRow("beyond milliseconds") << "Button2"
                                             << "1e16"
                                             << "1"
                                             << "0"
                                             << "Ungültige Gleitkommaoperation.";
        // The hour is read as a whole number, hence the other wording of the message.
        QTest::newRow("empty hour") << "Button3"
                                    << ""
                                    << ""
                                    << "0"
                                    << "'' ist kein gültiger Integerwert.";
        // A blank after the digits is not trimmed away.
        QTest::newRow("blank after hour") << "Button3"
                                          << ""
                                          << "19 "
                                          << "0"
                                          << "'19 ' ist kein gültiger Integerwert.";
        QTest::newRow("offset with dot") << "Button3"
                                         << ""
                                         << "1"
                                         << "1.5"
                                         << "'1.5' ist kein gültiger Gleitkommawert.";
    }

    void failingCommandShowsOneBox() {
        QFETCH(QString, button);
        QFETCH(QString, timestamp);
        QFETCH(QString, hour);
        QFETCH(QString, offset);
        QFETCH(QString, message);
        // A fixed date makes the written day, month and year predictable, which today's date would
        // not.
        const quendra::TDateTime picked = quendra::CalendarToDateTime(2005, 1, 7);
        form_->DateTimePicker2->SetDate(picked);
        form_->Edit26->setText(timestamp);
        form_->Edit20->setText(hour);
        form_->Edit1->setText(offset);
        auto* pressed = form_->findChild<QPushButton*>(button);
        QTest::mouseClick(pressed, Qt::LeftButton);

        QCOMPARE(recorder_->Boxes.size(), 1u);
        const TBoxSeen& box = recorder_->Boxes.front();
        QCOMPARE(box.title, QString("Quendra"));
        QCOMPARE(box.text, message);
        QCOMPARE(box.format, Qt::PlainText);  // a typed "<b>" is shown, not applied
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.owner, form_);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        // The focus is compared twice: as it was when the box opened, and as it is after the
        // command has returned.
        QCOMPARE(box.focus, pressed);
        QCOMPARE(QApplication::focusWidget(), pressed);
        // The outputs still show their start values, so a failed conversion leaves no half-filled
        // row of fields.
        QCOMPARE(UnixToDateTimeOutputs(), QStringList({"0", "0", "0", "0", "0", "0", "0"}));
        QVERIFY(form_->Edit19->text().isEmpty());
        const QStringList date = {form_->Edit12->text(), form_->Edit17->text(),
                                  form_->Edit18->text()};
        // The picked date is already in its fields when reading the hour or the offset fails.
        QCOMPARE(date, button == "Button3" ? QStringList({"7", "1", "2005"})
                                           : QStringList({"0", "0", "0"}));
    }

    // A very long rejected text: the message stays whole, the box fits the
    // screen, the text wraps and scrolls inside it and OK stays in view.
    void longRejectedTextFitsTheScreen_data() {
        QTest::addColumn<QString>("typed");
        QString words;
        // Numbered words, "wort0 wort1 ...", are added until the text has at least 22,000
        // characters. The blank after the last one is trimmed, so that the message quotes the text
        // exactly.
        for (int i = 0; words.size() < 22000; ++i) words += QStringLiteral("wort%1 ").arg(i);
        QTest::newRow("22,000 characters of words") << words.trimmed();
        // Without a blank there is no place to break between words, so the view has to break
        // inside the word.
        QTest::newRow("one word of 3,001 characters") << QString(3001, u'x');
    }
    void longRejectedTextFitsTheScreen() {
        QFETCH(QString, typed);
        const QString message = "'" + typed + "' ist kein gültiger Gleitkommawert.";
        // Filled in while the box is open and checked after it has gone. A failing QVERIFY inside
        // the callback would leave only the callback, not the test.
        QRect area;
        QRect frame;
        QRect ok;
        bool okVisible = false;
        QString viewText;
        bool wraps = false;
        QStringList buttons;
        // Replaces the recorder from init, which is destroyed before the new one is built. The
        // callback gets the box itself and so can measure it on the screen.
        recorder_.emplace([&](QMessageBox& box) {
            box.show();
            // If the box does not appear, the rectangles stay empty and the check that the area
            // contains the frame fails.
            if (!QTest::qWaitForWindowExposed(&box)) return;
            // The available area excludes panels and docks, so the box must not lie under them
            // either.
            area = box.screen()->availableGeometry();
            frame = box.frameGeometry();
            QAbstractButton* button = box.button(QMessageBox::Ok);
            okVisible = button != nullptr && button->isVisible();
            // The button's position is turned into screen coordinates, because the frame it is
            // compared with uses them.
            if (button != nullptr) ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            for (QAbstractButton* b : box.buttons()) buttons << b->text();
            if (auto* view = box.findChild<QPlainTextEdit*>()) {
                viewText = view->toPlainText();
                // A vertical range above zero shows that the text is taller than the view and
                // scrolls. A horizontal maximum of zero shows that no line sticks out to the side.
                wraps = view->verticalScrollBar()->maximum() > 0 &&
                        view->horizontalScrollBar()->maximum() == 0;
            }
            box.hide();
        });
        form_->Edit26->setText(typed);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(recorder_->Boxes.size(), 1u);
        QCOMPARE(recorder_->Boxes[0].text, message);
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        QVERIFY(okVisible);
        QVERIFY(frame.contains(ok));
        QCOMPARE(buttons, QStringList{"OK"});
        // The view must hold the whole message, not a shortened one.
        QCOMPARE(viewText, message);
        QVERIFY(wraps);
    }

    void twoFailuresShowTwoBoxesAndTheLoopGoesOn() {
        // The timestamp field is empty after start-up, so both clicks fail without any
        // preparation.
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(recorder_->Boxes.size(), 2u);
        QCOMPARE(recorder_->Boxes[1].text, QString("'' ist kein gültiger Gleitkommawert."));
        form_->Edit26->setText("0");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        // Still two boxes: the third run succeeds, and the year 1970 shows that it really
        // converted.
        QCOMPARE(recorder_->Boxes.size(), 2u);
        QCOMPARE(form_->Edit25->text(), QString("1970"));
    }

    // The real box: modal, answered with OK; afterwards the window takes input
    // again and the focus is back on the pressed button.
    void realBoxIsModalAndGivesFocusBack() {
        // Without the recorder the box is really shown and waits for an answer.
        recorder_.reset();
        QString seen_text;
        bool was_modal = false;
        QString date_while_up;
        // The click on Button2 below does not return until the box is closed. The box therefore
        // has to be examined and answered from a timer, which runs inside the box's own event
        // loop.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer may fire before the box is up; it then simply tries again 20 ms later.
            if (box == nullptr) return;
            // Stopped first, so that the same box is not handled a second time.
            answer.stop();
            seen_text = box->text();
            // The click that follows goes through the form's window, where Qt applies the modal
            // block; events sent straight to a widget would get past it.
            was_modal = box->isVisible() && box->windowModality() == Qt::ApplicationModal;
            // Input to the window is blocked while the box is up.
            QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                              form_->Button3->mapTo(form_, form_->Button3->rect().center()));
            // Button3 would have written the day into Edit12, so a remaining "0" shows that the
            // click did not arrive.
            date_while_up = form_->Edit12->text();
            // Ends the box's event loop, which lets the click on Button2 return.
            box->button(QMessageBox::Ok)->click();
        });
        answer.start(20);
        form_->Edit26->setText("abc");
        // Both inputs are invalid, but the message names "abc": the timestamp is read before the
        // offset, and the first failure ends the command.
        form_->Edit2->setText("xyz");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(seen_text, QString("'abc' ist kein gültiger Gleitkommawert."));
        QVERIFY(was_modal);
        QCOMPARE(date_while_up, QString("0"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The window becomes active again only after the box has closed, so the focus may come
        // back a little later.
        QTRY_COMPARE(QApplication::focusWidget(), form_->Button2);
        form_->Edit26->setText("0");
        form_->Edit2->setText("0");
        // A successful run afterwards shows that the window takes input again.
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(form_->Edit25->text(), QString("1970"));
    }

    // Errors from the handling of any event, not only of the buttons.
    void errorKinds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");  // empty: no box
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("owned");
        // %1 is the name of the error's type. The address is always printed as eight zeros, and
        // the text ends with an empty line where a message could stand.
        const QString fallback = "Exception %1 in Modul app_window_tests bei 00000000.\r\n\r\n";
        // This kind ends the handling silently, although it carries a message.
        QTest::newRow("EAbort") << "EAbort"
                                << ""
                                << "" << false;
        // The message "Kaputt" gains a full stop on its way into the box.
        QTest::newRow("EConvertError") << "EConvertError"
                                       << "Quendra"
                                       << "Kaputt." << true;
        QTest::newRow("EOverflow") << "EOverflow"
                                   << "Quendra"
                                   << "Gleitkommaüberlauf." << true;
        // An empty message still opens a box, but no full stop is added to it.
        QTest::newRow("empty message") << "empty message"
                                       << "Quendra"
                                       << "" << true;
        // An error from outside the quendra family gets the fallback box, which has another title
        // and no owner. Its own message "nicht gezeigt" is not part of the expected text.
        QTest::newRow("std::runtime_error")
            << "std::runtime_error"
            << "Anwendungsfehler" << fallback.arg("std::runtime_error") << false;
        QTest::newRow("int") << "int"
                             << "Anwendungsfehler" << fallback.arg("int") << false;
    }

    void errorKinds() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, owned);
        // Owned by the form, so cleanup deletes it together with the form.
        auto* control = new TFailingControl(kind, form_);
        // Posted events are delivered by the event loop, which is where errors are caught, and Qt
        // deletes them afterwards. Two are posted so that the second shows whether the loop
        // survived the first.
        QCoreApplication::postEvent(control, new QEvent(QEvent::User));
        QCoreApplication::postEvent(control, new QEvent(QEvent::User));
        QTest::qWait(50);
        if (title.isEmpty()) {
            QCOMPARE(recorder_->Boxes.size(), 0u);
            // Returns here because there is no box to look at.
            return;
        }
        QCOMPARE(recorder_->Boxes.size(), 2u);  // the loop went on after the first
        QCOMPARE(recorder_->Boxes[0].title, title);
        QCOMPARE(recorder_->Boxes[0].text, text);
        QCOMPARE(recorder_->Boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(recorder_->Boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Known errors belong to the window; those in the fallback box have no owner.
        QCOMPARE(recorder_->Boxes[0].owner, owned ? static_cast<QWidget*>(form_) : nullptr);
    }

    void fullStopRule_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        // The rule looks at the last byte alone: a value above 46, the full stop, gains a full
        // stop, and a value up to 46 does not. An empty message has no last byte and stays empty.
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("letter") << QByteArray("Gleitkommaüberlauf")
                                << QByteArray("Gleitkommaüberlauf.");
        QTest::newRow("digit") << QByteArray("Fehler 5") << QByteArray("Fehler 5.");
        QTest::newRow("colon") << QByteArray("Fehler:") << QByteArray("Fehler:.");
        QTest::newRow("question mark") << QByteArray("Wirklich?") << QByteArray("Wirklich?.");
        // The slash is 47, the first value that gains a full stop.
        QTest::newRow("slash, 47") << QByteArray("a/") << QByteArray("a/.");
        QTest::newRow("apostrophe") << QByteArray("'x'") << QByteArray("'x'");
        QTest::newRow("full stop") << QByteArray("Fertig.") << QByteArray("Fertig.");
        QTest::newRow("exclamation") << QByteArray("Halt!") << QByteArray("Halt!");
        QTest::newRow("parenthesis") << QByteArray("(a)") << QByteArray("(a)");
        QTest::newRow("double quote") << QByteArray("\"a\"") << QByteArray("\"a\"");
        QTest::newRow("blank") << QByteArray("a ") << QByteArray("a ");
        // The minus sign is 45, just below the full stop, and stays as it is.
        QTest::newRow("minus, 45") << QByteArray("a-") << QByteArray("a-");
        // The last byte of "ß" in UTF-8 is 0x9F, or 159, so it gains a full stop. Taken as a
        // signed char it would be negative and fall on the other side of the limit.
        QTest::newRow("non-ASCII last") << QByteArray("Maß") << QByteArray("Maß.");
    }

    // The box shows an escaped error's message by the full-stop rule, every
    // byte of it as it was.
    void fullStopRule() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        // The error is thrown inside HandleEvent, which takes the same path to the box as an error
        // from a real event but needs no control or event.
        HandleEvent([&message] { throw quendra::EConvertError(message.toStdString()); });
        QCOMPARE(recorder_->Boxes.size(), 1u);
        QCOMPARE(recorder_->Boxes[0].title, QString("Quendra"));
        QCOMPARE(recorder_->Boxes[0].text, QString::fromUtf8(shown));
    }

    void fallbackText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tail");
        // The message has a line of its own between the two line breaks; when it is empty, the two
        // breaks follow each other directly.
        QTest::newRow("empty") << ""
                               << "\r\n\r\n";
        QTest::newRow("no full stop") << "Kaputt"
                                      << "\r\nKaputt.\r\n";
        // The rule here differs from that of the normal box: only a full stop at the end prevents
        // another. "Halt!" becomes "Halt!." here, while the normal box leaves it alone.
        QTest::newRow("exclamation gains one") << "Halt!"
                                               << "\r\nHalt!.\r\n";
        QTest::newRow("ends with full stop") << "Fertig."
                                             << "\r\nFertig.\r\n";
    }

    // An error escaping start-up: the fallback box names its kind and this
    // program's file, and ends the message with a full stop.
    void fallbackText() {
        QFETCH(QString, message);
        QFETCH(QString, tail);
        // The error is handed over as an exception pointer, which keeps its type, so the box can
        // name EConvertError.
        ShowStartUpErrorBox(std::make_exception_ptr(quendra::EConvertError(message.toStdString())));
        QCOMPARE(recorder_->Boxes.size(), 1u);
        QCOMPARE(recorder_->Boxes[0].title, QString("Anwendungsfehler"));
        QCOMPARE(recorder_->Boxes[0].text,
                 "Exception EConvertError in Modul app_window_tests bei 00000000." + tail);
    }

    // Starts from Button1, the last entry of the list, so the first Tab also shows that the cycle
    // wraps round to the picker.
    void tabCycle() {
        const std::vector<QWidget*> forward = {form_->DateTimePicker2, form_->Button3,
                                               form_->Edit26, form_->Button2, form_->Button1};
        QCOMPARE(QApplication::focusWidget(), form_->Button1);
        for (QWidget* expected : forward) {
            PressOnFocus(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // The picker may hand the focus to a control inside it, so a descendant of the
            // expected control counts as well.
            QVERIFY2(focus == expected || expected->isAncestorOf(focus),
                     qPrintable(focus ? focus->objectName() : "none"));
        }
        // The forward pass ended on Button1, the first entry in reverse, so the way back starts
        // one further, at Button2, and ends at the picker.
        for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) {
            PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus == *it || (*it)->isAncestorOf(focus),
                     qPrintable(focus ? focus->objectName() : "none"));
        }
    }

    // Fields outside the cycle are reached by a click, which places the caret
    // without selecting; Tab from there goes on to the next tab stop.
    void tabFromClickedField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("next");
        // The expected stops follow the tab order, not the places on the screen: Edit12 lies below
        // the picker, yet Tab goes from it to the picker, and from Edit23 it goes up to Edit26.
        QTest::newRow("Edit20") << "Edit20" << false << "Edit26";
        QTest::newRow("Edit1") << "Edit1" << false << "Edit26";
        QTest::newRow("Edit19 read-only") << "Edit19" << false << "Edit26";
        QTest::newRow("Edit12 read-only") << "Edit12" << false << "DateTimePicker2";
        QTest::newRow("Edit23 read-only") << "Edit23" << false << "Edit26";
        QTest::newRow("Edit2") << "Edit2" << false << "Button1";
        QTest::newRow("Edit30 read-only") << "Edit30" << false << "Button1";
        QTest::newRow("Edit20 backwards") << "Edit20" << true << "Button3";
        QTest::newRow("Edit29 backwards") << "Edit29" << true << "Button2";
    }

    void tabFromClickedField() {
        QFETCH(QString, field);
        QFETCH(bool, backwards);
        QFETCH(QString, next);
        // Edit26 gets a text, so that the last check compares a real selection and not two empty
        // strings.
        form_->Edit26->setText("1105122190");
        QLineEdit* edit = Edit(field.toUtf8().constData());
        edit->setText("12");
        ClickInto(edit);
        QCOMPARE(QApplication::focusWidget(), edit);
        // The click must only place the caret. Selecting everything is left to arriving by Tab.
        QVERIFY(!edit->hasSelectedText());
        if (backwards)
            PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        else
            PressOnFocus(Qt::Key_Tab);
        auto* expected = form_->findChild<QWidget*>(next);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == expected || expected->isAncestorOf(focus),
                 qPrintable(focus ? focus->objectName() : "none"));
        // Only where the next stop is an edit field: arriving by Tab selects its whole text.
        if (auto* next_edit = qobject_cast<QLineEdit*>(expected))
            QCOMPARE(next_edit->selectedText(), next_edit->text());
    }

    void readOnlyFieldCanBeSelected() {
        ClickInto(form_->Edit30);
        QCOMPARE(QApplication::focusWidget(), form_->Edit30);
        // Selecting works in a read-only field, and the letter typed over the selection changes
        // nothing.
        PressOnFocus(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(form_->Edit30->selectedText(), QString("0"));
        PressOnFocus(Qt::Key_X);
        QCOMPARE(form_->Edit30->text(), QString("0"));
    }

    void keyRunsFocusedButton_data() {
        QTest::addColumn<int>("key");
        // Return on the main keys and Enter on the number pad are different keys in Qt, so each
        // has its own row.
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keyRunsFocusedButton() {
        QFETCH(int, key);
        form_->Edit26->setText("0");
        // The focus is placed directly on the button, so that the key reaches it without a walk
        // through the tab order.
        form_->Button2->setFocus(Qt::TabFocusReason);
        PressOnFocus(Qt::Key(key));
        QCOMPARE(form_->Edit25->text(), QString("1970"));
        QCOMPARE(QApplication::focusWidget(), form_->Edit30);
        // A failing command started by a key keeps the focus on the button too.
        form_->Edit26->setText("");
        // The successful run has moved the focus to Edit30, so it has to be put back on the
        // button.
        form_->Button2->setFocus(Qt::TabFocusReason);
        PressOnFocus(Qt::Key(key));
        QCOMPARE(recorder_->Boxes.size(), 1u);
        QCOMPARE(QApplication::focusWidget(), form_->Button2);
    }

    // No default or cancel button: Enter in a field, Esc anywhere run nothing.
    void enterAndEscapeInFieldRunNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter in Edit26") << "Edit26" << int(Qt::Key_Return);
        QTest::newRow("Esc in Edit26") << "Edit26" << int(Qt::Key_Escape);
        QTest::newRow("Enter in Edit20") << "Edit20" << int(Qt::Key_Return);
        QTest::newRow("Enter in picker") << "DateTimePicker2" << int(Qt::Key_Return);
        QTest::newRow("Esc on Button2") << "Button2" << int(Qt::Key_Escape);
    }

    void enterAndEscapeInFieldRunNothing() {
        QFETCH(QString, field);
        QFETCH(int, key);
        // A valid timestamp makes an unwanted run visible: converting 0 would put 1970 into
        // Edit25, and an empty field would only produce a box.
        form_->Edit26->setText("0");
        auto* control = form_->findChild<QWidget*>(field);
        control->setFocus(Qt::TabFocusReason);
        QWidget* focus = QApplication::focusWidget();
        // The picker may pass the focus to an inner control; the key is then pressed there.
        QVERIFY(focus == control || control->isAncestorOf(focus));
        PressOnFocus(Qt::Key(key));
        // Allows a command started with a delay to run before the outputs are checked.
        QTest::qWait(50);
        QCOMPARE(UnixToDateTimeOutputs(), QStringList({"0", "0", "0", "0", "0", "0", "0"}));
        QVERIFY(form_->Edit19->text().isEmpty());
        QCOMPARE(recorder_->Boxes.size(), 0u);
    }

    // Every field of the window keeps a pasted text up to its first line
    // break; the read-only ones take no paste at all.
    void everyFieldCutsAPasteAtTheLineBreak() {
        QGuiApplication::clipboard()->setText(QStringLiteral("12\n34"));
        int fields = 0;
        for (QLineEdit* field : form_->findChildren<QLineEdit*>()) {
            // Composite controls such as the picker can contain line edits of their own, which
            // have other names and are skipped.
            if (!field->objectName().startsWith(QLatin1String("Edit"))) continue;
            ++fields;
            // Read before the paste, because the read-only fields have to keep exactly this text.
            const QString before = field->text();
            ClickInto(field);
            // With everything selected, the paste replaces the old text, and "12" alone is
            // expected.
            field->selectAll();
            PressOnFocus(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), field->isReadOnly() ? before : QStringLiteral("12"));
        }
        // Makes sure that the loop really met the fields: 8 in the first group and 9 in the
        // second. A new edit field named this way changes the number.
        QCOMPARE(fields, 17);
    }

    void letterInFieldIsText() {
        ClickInto(form_->Edit26);
        // Quit has q as its access key, which must act only together with Alt; typed plainly into
        // a field, the letter is text.
        QTest::keyClicks(form_->Edit26, "qQ");
        QCOMPARE(form_->Edit26->text(), QString("qQ"));
    }

    // The desktop's announcement of changed regional settings reloads them;
    // the next command uses them.
    void localeChangeReloadsRegionalFormats() {
        // The variable is changed only while the event is handled. sendEvent returns after the
        // handling, and the value is put back before the first check, since a failing check would
        // leave the function. The formats loaded here last until the next init sets its own.
        qputenv("LC_ALL", "en_US.UTF-8");
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        qputenv("LC_ALL", "de_DE.UTF-8");
        QCOMPARE(quendra::RegionalFormats.DecimalSeparatorChar, std::optional<char>('.'));
        // The same text is rejected while the comma is the separator, so its success shows that
        // the command reads the new formats.
        form_->Edit26->setText("1105122190.5");
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(recorder_->Boxes.size(), 0u);
        // The half second does not round the seconds up: 10.5 is shown as 10.
        QCOMPARE(form_->Edit29->text(), QString("10"));
        QCOMPARE(form_->Edit25->text(), QString("2005"));
    }
};

int main(int argc, char** argv) {
    // Set before the application is constructed, so that its start already runs with the German
    // locale whose messages the tests expect.
    qputenv("LC_ALL", "de_DE.UTF-8");
    // The application gets the program's name only; the command-line arguments are for the test
    // runner below.
    TApplication application(argv[0]);
    // This name is the title that the tests expect on the normal error boxes.
    application.setApplicationName("Quendra");
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
