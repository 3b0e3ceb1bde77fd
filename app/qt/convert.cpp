#include "convert.h"

#include <QFont>
#include <QFontMetrics>
#include <limits>
#include <stdexcept>
#include <string>

#include "edit.h"
#include "error_boxes.h"
#include "group_box_style.h"
#include "handlers.h"
#include "links.h"
#include "qt_text.h"

TForm1* Form1 = nullptr;

namespace {

using quendra_window::TControl;
using quendra_window::TControlInfo;
using quendra_window::TControlKind;

// The description's places are given for a text height; they scale by the
// text height of the desktop's sans-serif at 8 points.
QFont ScaleReferenceFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The texts are in Liberation Sans at 8 points, whose widths are close to the
// design font's: the wider sans-serif filled the buttons to their edges.
// Where Liberation Sans is missing, the sans-serif style hint picks the
// desktop's sans-serif. One family, not a list: a second family makes the
// toolkit search the fallback fonts for the first one before the window is
// shown, where it otherwise waits for a character that the font lacks.
QFont WindowFont() {
    QFont font = ScaleReferenceFont();
    font.setFamily(QStringLiteral("Liberation Sans"));
    return font;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    const quendra_window::TWindowInfo& window = quendra_window::Window();
    InstallAccessibleInterfaces();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QtText(window.Caption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    text_height_ = QFontMetrics(ScaleReferenceFont()).height();
    setFixedSize(Scaled({0, 0, window.ClientWidth, window.ClientHeight}).size());

    CreateControls();
    NameControls();
    DescribeForScreenReaders(controls_);
    SetTabOrder();
    BindClick(Button1, &TForm1::Button1Click);
    BindClick(Button2, &TForm1::Button2Click);
    BindClick(Button3, &TForm1::Button3Click);
    controls_.at(window.InitialFocus)->setFocus();
    // An error in the creation handler is shown; the window is built anyway.
    HandleEvent([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(QObject*) { quendra_window::FormCreate(*this); }

void TForm1::Button1Click(QObject*) { quendra_window::Button1Click(*this); }

void TForm1::Button2Click(QObject*) { quendra_window::Button2Click(*this); }

void TForm1::Button3Click(QObject*) { quendra_window::Button3Click(*this); }

QLineEdit* TForm1::EditField(TControl edit) const {
    auto* field = qobject_cast<QLineEdit*>(controls_.at(edit));
    if (field == nullptr) throw std::out_of_range("not an edit field of the window");
    return field;
}

std::string TForm1::Text(TControl edit) const { return Utf8Text(EditField(edit)->text()); }

void TForm1::SetText(TControl edit, const std::string& text) {
    EditField(edit)->setText(QtText(text));
}

void TForm1::Focus(TControl control) { SetActiveControl(controls_.at(control)); }

quendra::TDateTime TForm1::Date(TControl) const { return DateTimePicker2->Date(); }

void TForm1::SetDate(TControl, quendra::TDateTime date) { DateTimePicker2->SetDate(date); }

void TForm1::Quit() { TerminateApplication(); }

QRect TForm1::Scaled(quendra_window::TPlace place) const {
    const quendra_window::TPlace scaled = quendra_window::Scaled(place, text_height_);
    return QRect(scaled.Left, scaled.Top, scaled.Width, scaled.Height);
}

// In the description's order, which puts each panel before its controls and
// each spinner's field before the spinner.
void TForm1::CreateControls() {
    for (const TControlInfo& info : quendra_window::Controls())
        controls_[info.Id] = NewControl(info);
    controls_[TControl::Form1] = this;
}

QWidget* TForm1::NewControl(const TControlInfo& info) {
    QWidget* parent = info.Parent == TControl::Form1 ? this : controls_.at(info.Parent);
    switch (info.Kind) {
        case TControlKind::GroupBox:
            return NewGroupBox(info, parent);
        case TControlKind::Label:
            return NewLabel(info, parent);
        case TControlKind::Edit:
            return NewEdit(info, parent);
        case TControlKind::Button:
            return NewButton(info, parent);
        case TControlKind::UpDown:
            return NewUpDown(info, parent);
        case TControlKind::DatePicker:
            return NewDatePicker(info, parent);
        case TControlKind::WebLabel:
            return NewWebLabel(info, parent);
    }
    throw std::out_of_range("not a kind of control");
}

template <class Widget>
void TForm1::Name(Widget*& member, TControl id) const {
    member = static_cast<Widget*>(controls_.at(id));
}

void TForm1::NameControls() {
    Name(GroupBox2, TControl::GroupBox2);
    Name(Label11, TControl::Label11);
    Name(Label16, TControl::Label16);
    Name(Label17, TControl::Label17);
    Name(Label18, TControl::Label18);
    Name(Label19, TControl::Label19);
    Name(Label20, TControl::Label20);
    Name(Label21, TControl::Label21);
    Name(Button3, TControl::Button3);
    Name(DateTimePicker2, TControl::DateTimePicker2);
    Name(Edit12, TControl::Edit12);
    Name(Edit17, TControl::Edit17);
    Name(Edit18, TControl::Edit18);
    Name(Edit19, TControl::Edit19);
    Name(Edit20, TControl::Edit20);
    Name(Edit21, TControl::Edit21);
    Name(Edit22, TControl::Edit22);
    Name(GroupBox3, TControl::GroupBox3);
    Name(Label22, TControl::Label22);
    Name(Label23, TControl::Label23);
    Name(Label24, TControl::Label24);
    Name(Label25, TControl::Label25);
    Name(Label26, TControl::Label26);
    Name(Label27, TControl::Label27);
    Name(Label28, TControl::Label28);
    Name(Label29, TControl::Label29);
    Name(Edit23, TControl::Edit23);
    Name(Edit24, TControl::Edit24);
    Name(Edit25, TControl::Edit25);
    Name(Edit26, TControl::Edit26);
    Name(Edit27, TControl::Edit27);
    Name(Edit28, TControl::Edit28);
    Name(Edit29, TControl::Edit29);
    Name(Button2, TControl::Button2);
    Name(Edit30, TControl::Edit30);
    Name(Button1, TControl::Button1);
    Name(Edit1, TControl::Edit1);
    Name(UpDown1, TControl::UpDown1);
    Name(Label1, TControl::Label1);
    Name(psvWebLabel1, TControl::psvWebLabel1);
    Name(psvWebLabel2, TControl::psvWebLabel2);
    Name(Edit2, TControl::Edit2);
    Name(UpDown2, TControl::UpDown2);
    Name(Label2, TControl::Label2);
}

// The description's tab order, each panel's controls in the panel's own
// order; only the controls with Qt::TabFocus are tab stops, so from a field
// reached by the mouse Tab goes on to the next tab stop after it. Panels,
// labels and links take no focus and stay out of the chain.
void TForm1::SetTabOrder() {
    QWidget* previous = nullptr;
    for (TControl id : quendra_window::CreationOrder()) {
        const TControlKind kind = quendra_window::Control(id).Kind;
        if (kind == TControlKind::GroupBox || kind == TControlKind::Label ||
            kind == TControlKind::WebLabel)
            continue;
        QWidget* control = controls_.at(id);
        if (previous != nullptr) setTabOrder(previous, control);
        previous = control;
    }
}

void TForm1::BindClick(QPushButton* button, void (TForm1::*handler)(QObject*)) {
    connect(button, &QPushButton::clicked, this,
            [this, button, handler] { HandleEvent([&] { (this->*handler)(button); }); });
}

QGroupBox* TForm1::NewGroupBox(const TControlInfo& info, QWidget* parent) {
    auto* box = new QGroupBox(QtText(info.Caption), parent);
    box->setObjectName(QtText(info.Name));
    box->setGeometry(Scaled(info.Place));
    UseDirectGroupBoxFrame(*box);
    return box;
}

// Labels size themselves to their text; the design widths are those of the
// design font.
QLabel* TForm1::NewLabel(const TControlInfo& info, QWidget* parent) {
    auto* label = new QLabel(QtText(info.Caption), parent);
    label->setObjectName(QtText(info.Name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(Scaled(info.Place));
    label->adjustSize();
    return label;
}

QLineEdit* TForm1::NewEdit(const TControlInfo& info, QWidget* parent) {
    auto* edit = new TEdit(QtText(info.Caption), parent);
    edit->setObjectName(QtText(info.Name));
    edit->setGeometry(Scaled(info.Place));
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setReadOnly(info.ReadOnly);
    edit->setFocusPolicy(info.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    return edit;
}

// Enter runs a focused button (autoDefault); outside a dialog no button is
// ever the default one, so Enter elsewhere runs nothing.
QPushButton* TForm1::NewButton(const TControlInfo& info, QWidget* parent) {
    auto* button = new QPushButton(QtText(info.Caption), parent);
    button->setObjectName(QtText(info.Name));
    button->setGeometry(Scaled(info.Place));
    button->setFocusPolicy(info.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    button->setAutoDefault(true);
    button->setDefault(false);
    return button;
}

// The arrows never take the focus; the field they step keeps it.
TUpDown* TForm1::NewUpDown(const TControlInfo& info, QWidget* parent) {
    const quendra_window::TSpinnerInfo spinner = quendra_window::Spinner(info.Id);
    auto* up_down = new TUpDown(parent);
    up_down->setObjectName(QtText(info.Name));
    up_down->setGeometry(Scaled(info.Place));
    up_down->setFocusPolicy(Qt::NoFocus);
    up_down->Min = spinner.Min;
    up_down->Max = spinner.Max;
    up_down->Increment = spinner.Increment;
    up_down->SetPosition(spinner.Position);
    up_down->SetAssociate(EditField(spinner.Associate));
    return up_down;
}

TDateTimePicker* TForm1::NewDatePicker(const TControlInfo& info, QWidget* parent) {
    auto* picker = new TDateTimePicker(parent);
    picker->setObjectName(QtText(info.Name));
    picker->setGeometry(Scaled(info.Place));
    return picker;
}

// The label brings its own look (underlined navy text, the hover colour, hand
// pointer) and shows its hint by itself.
TpsvWebLabel* TForm1::NewWebLabel(const TControlInfo& info, QWidget* parent) {
    const quendra_window::TLinkInfo& link = quendra_window::Link(info.Id);
    auto* label = new TpsvWebLabel(parent);
    label->setObjectName(QtText(info.Name));
    label->setText(QtText(info.Caption));
    label->setToolTip(QtText(link.Hint));
    label->LinkType = link.LinkType;
    label->Link = QtText(link.Link);
    label->setGeometry(Scaled(info.Place));
    label->adjustSize();
    return label;
}
