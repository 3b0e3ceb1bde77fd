// The main window: "DateTime to Unix timestamp" on the left, "Unix timestamp to
// DateTime" on the right, two links and "&Quit" below.
//
// Each button runs one handler, which reads control texts, calls one
// conversion of the core, writes control texts and moves the focus:
//
//   Button2 "Unix to DateTime": Edit26 "1105122190", Edit2 "1"
//     -> Edit23..Edit29 "7" "1" "2005" "19" "23" "10", Edit30 "07.01.2005 19:23:10"
//        (with the regional short date "dd.MM.yyyy" and long time "hh:mm:ss"),
//        focus in Edit30 with its whole text selected
//   Button3 "DateTime to Unix": picker on 7 January 2005, Edit20..Edit22
//     "19" "23" "10", Edit1 "1" -> Edit12 "7", Edit17 "1", Edit18 "2005",
//     Edit19 "1105122190", focus in Edit19
//   Button1 "&Quit": ends the program
//
// Keyboard: Tab cycles through Button1, DateTimePicker2, Button3, Edit26,
// Button2; every other field is reached by the mouse only. Enter or Space runs
// the focused button; Alt+Q anywhere, and Q while a button has the focus, runs
// "&Quit". No button is a default or cancel button.
//
// The controls, their places, tab order and texts, and the handlers are
// those of the window's description (window_layout.h, handlers.h); this
// window is that description on Qt widgets, its places scaled by the real
// font's text height over the design one.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "accessibility.h"
#include "date_time_picker.h"
#include "form.h"
#include "up_down.h"
#include "web_label.h"
#include "window_layout.h"
#include "window_view.h"

class TForm1 : public TForm, public quendra_window::TWindowView {
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QGroupBox* GroupBox2;
    QLabel* Label11;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QPushButton* Button3;
    TDateTimePicker* DateTimePicker2;
    QLineEdit* Edit12;
    QLineEdit* Edit17;
    QLineEdit* Edit18;
    QLineEdit* Edit19;
    QLineEdit* Edit20;
    QLineEdit* Edit21;
    QLineEdit* Edit22;
    QGroupBox* GroupBox3;
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label24;
    QLabel* Label25;
    QLabel* Label26;
    QLabel* Label27;
    QLabel* Label28;
    QLabel* Label29;
    QLineEdit* Edit23;
    QLineEdit* Edit24;
    QLineEdit* Edit25;
    QLineEdit* Edit26;
    QLineEdit* Edit27;
    QLineEdit* Edit28;
    QLineEdit* Edit29;
    QPushButton* Button2;
    QLineEdit* Edit30;
    QPushButton* Button1;
    QLineEdit* Edit1;
    TUpDown* UpDown1;
    QLabel* Label1;
    TpsvWebLabel* psvWebLabel1;
    TpsvWebLabel* psvWebLabel2;
    QLineEdit* Edit2;
    TUpDown* UpDown2;
    QLabel* Label2;

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);

    // The window as the handlers see it.
    std::string Text(quendra_window::TControl edit) const override;
    void SetText(quendra_window::TControl edit, const std::string& text) override;
    void Focus(quendra_window::TControl control) override;
    quendra::TDateTime Date(quendra_window::TControl picker) const override;
    void SetDate(quendra_window::TControl picker, quendra::TDateTime date) override;
    void Quit() override;

  private:
    QRect Scaled(quendra_window::TPlace place) const;
    void CreateControls();
    QWidget* NewControl(const quendra_window::TControlInfo& info);
    void NameControls();
    void SetTabOrder();
    void BindClick(QPushButton* button, void (TForm1::*handler)(QObject*));
    QLineEdit* EditField(quendra_window::TControl edit) const;
    template <class Widget>
    void Name(Widget*& member, quendra_window::TControl id) const;

    QGroupBox* NewGroupBox(const quendra_window::TControlInfo& info, QWidget* parent);
    QLabel* NewLabel(const quendra_window::TControlInfo& info, QWidget* parent);
    QLineEdit* NewEdit(const quendra_window::TControlInfo& info, QWidget* parent);
    QPushButton* NewButton(const quendra_window::TControlInfo& info, QWidget* parent);
    TUpDown* NewUpDown(const quendra_window::TControlInfo& info, QWidget* parent);
    TDateTimePicker* NewDatePicker(const quendra_window::TControlInfo& info, QWidget* parent);
    TpsvWebLabel* NewWebLabel(const quendra_window::TControlInfo& info, QWidget* parent);

    int text_height_ = 13;
    TControlWidgets controls_;
};

// The main window while a run shows it.
extern TForm1* Form1;
