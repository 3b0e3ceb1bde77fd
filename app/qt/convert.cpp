#include "convert.h"

#include "accessibility.h"

#include <QFont>
#include <QFontMetrics>
#include <limits>
#include <string>
#include <utility>

#include "edit.h"
#include "quendra/conversions.h"
#include "quendra/date_time.h"
#include "quendra/date_time_text.h"

TForm1* Form1 = nullptr;

namespace {

// Texts cross between the toolkit (QString) and the core (UTF-8) only here.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

void SetText(QLineEdit* edit, const std::string& text) {
    edit->setText(QString::fromStdString(text));
}

// The design font has a text height of 13 pixels at 8 points. All places
// scale by the text height of the desktop's sans-serif at 8 points.
QFont ScaleReferenceFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The texts are in Liberation Sans at 8 points, whose widths are close to the
// design font's: the wider sans-serif filled the buttons to their edges. The
// sans-serif stands in where Liberation Sans is missing.
QFont WindowFont() {
    QFont font = ScaleReferenceFont();
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    return font;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    InstallAccessibleInterfaces();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quendra by Tovenby"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    scale_ = QFontMetrics(ScaleReferenceFont()).height() / 13.0;
    setFixedSize(Scaled({0, 0, 532, 260}).size());

    CreatePanelDateTimeToUnix();
    CreatePanelUnixToDateTime();
    CreateBottomRow();
    DescribeForScreenReaders(*this);
    SetTabOrder();
    BindClick(Button1, &TForm1::Button1Click);
    BindClick(Button2, &TForm1::Button2Click);
    BindClick(Button3, &TForm1::Button3Click);
    Button1->setFocus();
    // An error in the creation handler is shown; the window is built anyway.
    HandleEvent([this] { FormCreate(this); });
}

void TForm1::FormCreate(QObject*) {
    const quendra::TDateTime now = quendra::CurrentDateTime();
    DateTimePicker2->SetDate(now);
    SetText(Edit20, quendra::DateTimeToText("h", now));
    SetText(Edit21, quendra::DateTimeToText("n", now));
    SetText(Edit22, quendra::DateTimeToText("s", now));
}

void TForm1::Button1Click(QObject*) { TerminateApplication(); }

void TForm1::Button2Click(QObject*) {
    const auto texts = quendra::ConvertTimestampToDate(Text(Edit26), Text(Edit2));
    QLineEdit* const outputs[] = {Edit23, Edit24, Edit25, Edit27, Edit28, Edit29, Edit30};
    for (std::size_t i = 0; i < texts.size(); ++i) SetText(outputs[i], texts[i]);
    SetActiveControl(Edit30);
}

void TForm1::Button3Click(QObject*) {
    SetText(Edit12, quendra::DateTimeToText("d", DateTimePicker2->Date()));
    SetText(Edit17, quendra::DateTimeToText("m", DateTimePicker2->Date()));
    SetText(Edit18, quendra::DateTimeToText("yyyy", DateTimePicker2->Date()));
    SetText(Edit19,
            quendra::ConvertDateToTimestamp(Text(Edit12), Text(Edit17), Text(Edit18), Text(Edit20),
                                            Text(Edit21), Text(Edit22), Text(Edit1)));
    SetActiveControl(Edit19);
}

QRect TForm1::Scaled(TPlace place) const {
    return QRect(qRound(place.left * scale_), qRound(place.top * scale_),
                 qRound(place.width * scale_), qRound(place.height * scale_));
}

void TForm1::CreatePanelDateTimeToUnix() {
    GroupBox2 = NewGroupBox("GroupBox2", this, {8, 8, 257, 217}, "DateTime to Unix timestamp");
    QGroupBox* panel = GroupBox2;
    DateTimePicker2 = new TDateTimePicker(panel);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setGeometry(Scaled({8, 24, 186, 21}));
    Label11 = NewLabel("Label11", panel, {10, 50, 19, 13}, "Day");
    Label16 = NewLabel("Label16", panel, {50, 50, 30, 13}, "Month");
    Label17 = NewLabel("Label17", panel, {90, 50, 22, 13}, "Year");
    Label19 = NewLabel("Label19", panel, {130, 50, 23, 13}, "Hour");
    Label20 = NewLabel("Label20", panel, {170, 50, 17, 13}, "Min");
    Label21 = NewLabel("Label21", panel, {210, 50, 19, 13}, "Sec");
    Edit12 = NewEdit("Edit12", panel, {8, 64, 40, 21}, "0", true, false);
    Edit17 = NewEdit("Edit17", panel, {48, 64, 40, 21}, "0", true, false);
    Edit18 = NewEdit("Edit18", panel, {88, 64, 40, 21}, "0", true, false);
    Edit20 = NewEdit("Edit20", panel, {128, 64, 40, 21}, "0", false, false);
    Edit21 = NewEdit("Edit21", panel, {168, 64, 40, 21}, "0", false, false);
    Edit22 = NewEdit("Edit22", panel, {208, 64, 40, 21}, "0", false, false);
    Label1 = NewLabel("Label1", panel, {10, 90, 46, 13}, "Timezone");
    Edit1 = NewEdit("Edit1", panel, {8, 104, 50, 21}, "0", false, false);
    UpDown1 = NewUpDown("UpDown1", panel, {58, 104, 16, 21}, Edit1);
    Button3 = NewButton("Button3", panel, {8, 136, 97, 25}, "DateTime to Unix");
    Label18 = NewLabel("Label18", panel, {10, 170, 71, 13}, "Unix timestamp");
    Edit19 = NewEdit("Edit19", panel, {8, 184, 169, 21}, "", true, false);
}

void TForm1::CreatePanelUnixToDateTime() {
    GroupBox3 = NewGroupBox("GroupBox3", this, {272, 8, 257, 217}, "Unix timestamp to DateTime");
    QGroupBox* panel = GroupBox3;
    Label25 = NewLabel("Label25", panel, {10, 18, 71, 13}, "Unix timestamp");
    Edit26 = NewEdit("Edit26", panel, {8, 32, 169, 21}, "", false, true);
    Label2 = NewLabel("Label2", panel, {10, 58, 46, 13}, "Timezone");
    Edit2 = NewEdit("Edit2", panel, {8, 72, 50, 21}, "0", false, false);
    UpDown2 = NewUpDown("UpDown2", panel, {58, 72, 15, 21}, Edit2);
    Button2 = NewButton("Button2", panel, {8, 99, 97, 25}, "Unix to DateTime");
    Label22 = NewLabel("Label22", panel, {10, 130, 19, 13}, "Day");
    Label23 = NewLabel("Label23", panel, {50, 130, 30, 13}, "Month");
    Label24 = NewLabel("Label24", panel, {90, 130, 22, 13}, "Year");
    Label26 = NewLabel("Label26", panel, {130, 130, 23, 13}, "Hour");
    Label27 = NewLabel("Label27", panel, {170, 130, 17, 13}, "Min");
    Label28 = NewLabel("Label28", panel, {210, 130, 19, 13}, "Sec");
    Edit23 = NewEdit("Edit23", panel, {8, 144, 40, 21}, "0", true, false);
    Edit24 = NewEdit("Edit24", panel, {48, 144, 40, 21}, "0", true, false);
    Edit25 = NewEdit("Edit25", panel, {88, 144, 40, 21}, "0", true, false);
    Edit27 = NewEdit("Edit27", panel, {128, 144, 40, 21}, "0", true, false);
    Edit28 = NewEdit("Edit28", panel, {168, 144, 40, 21}, "0", true, false);
    Edit29 = NewEdit("Edit29", panel, {208, 144, 40, 21}, "0", true, false);
    Label29 = NewLabel("Label29", panel, {10, 170, 9, 13}, "or");
    Edit30 = NewEdit("Edit30", panel, {8, 184, 241, 21}, "0", true, false);
}

void TForm1::CreateBottomRow() {
    psvWebLabel1 = NewWebLabel("psvWebLabel1", {8, 235, 90, 13}, "Product homepage",
                               QUENDRA_HOMEPAGE, TURLType::lnHttp);
    psvWebLabel2 = NewWebLabel("psvWebLabel2", {136, 235, 72, 13}, "Email to author",
                               QUENDRA_AUTHOR_EMAIL, TURLType::lnMailto);
    Button1 = NewButton("Button1", this, {445, 232, 75, 25}, "&Quit");
}

// The window's controls in tab order, each panel's controls in the panel's own
// order; only the controls with Qt::TabFocus are tab stops, so from a field
// reached by the mouse Tab goes on to the next tab stop after it.
void TForm1::SetTabOrder() {
    QWidget* const order[] = {Button1, Edit12, DateTimePicker2, Button3, Edit17,  Edit18,
                              Edit19,  Edit20, Edit21,          Edit22,  Edit1,   UpDown1,
                              Edit23,  Edit24, Edit25,          Edit26,  Button2, Edit27,
                              Edit28,  Edit29, Edit30,          Edit2,   UpDown2};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::BindClick(QPushButton* button, void (TForm1::*handler)(QObject*)) {
    connect(button, &QPushButton::clicked, this,
            [this, button, handler] { HandleEvent([&] { (this->*handler)(button); }); });
}

QGroupBox* TForm1::NewGroupBox(const char* name, QWidget* parent, TPlace place,
                               const char* caption) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(Scaled(place));
    return box;
}

// Labels size themselves to their text; the design widths are those of the
// design font.
QLabel* TForm1::NewLabel(const char* name, QWidget* parent, TPlace place, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(Scaled(place));
    label->adjustSize();
    return label;
}

QLineEdit* TForm1::NewEdit(const char* name, QWidget* parent, TPlace place, const char* text,
                           bool read_only, bool tab_stop) {
    auto* edit = new TEdit(QString::fromUtf8(text), parent);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setGeometry(Scaled(place));
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setReadOnly(read_only);
    edit->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    return edit;
}

// Enter runs a focused button (autoDefault); outside a dialog no button is
// ever the default one, so Enter elsewhere runs nothing.
QPushButton* TForm1::NewButton(const char* name, QWidget* parent, TPlace place,
                               const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(Scaled(place));
    button->setAutoDefault(true);
    button->setDefault(false);
    return button;
}

TUpDown* TForm1::NewUpDown(const char* name, QWidget* parent, TPlace place, QLineEdit* associate) {
    auto* up_down = new TUpDown(parent);
    up_down->setObjectName(QString::fromUtf8(name));
    up_down->setGeometry(Scaled(place));
    up_down->setFocusPolicy(Qt::NoFocus);
    up_down->Min = -24;
    up_down->Max = 24;
    up_down->Increment = 1;
    up_down->SetPosition(0);
    up_down->SetAssociate(associate);
    return up_down;
}

TpsvWebLabel* TForm1::NewWebLabel(const char* name, TPlace place, const char* caption,
                                  const char* link, TURLType link_type) {
    // The label brings its own look (underlined navy text, hand pointer) and
    // shows its hint by itself.
    auto* label = new TpsvWebLabel(this);
    label->setObjectName(QString::fromUtf8(name));
    label->setText(QString::fromUtf8(caption));
    label->setToolTip(QString::fromUtf8(caption));
    label->FocusColor = QColor(0, 0, 128);
    label->LinkType = link_type;
    label->Link = QString::fromUtf8(link);
    label->setGeometry(Scaled(place));
    label->adjustSize();
    return label;
}
