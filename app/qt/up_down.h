// A spinner bound to an edit field: steps a whole number within Min..Max and
// rewrites the field's whole text after each step.
//
// Two arrow buttons stacked, up above down, filling the control; the form
// places it flush against the right edge of its field. With Min -24, Max 24,
// Increment 1 and the field showing "0":
//
//   up arrow clicked 24 times   -> "24"; a 25th click leaves "24" (no wrap)
//   down arrow clicked 24 times -> "-24"
//   up arrow held down          -> "1", "2", "3", ... one step per repeat
//   Up / Down key in the field  -> one step up / down
//
// Typed text is left alone until the next step. A step starts from the field's
// text when that is a plain whole number within Min..Max ("-7", "12"), and from
// the spinner's own last position otherwise ("5.5", "100", "abc", ""):
//
//   position 3, field "-7",  up  -> "-6"
//   position 3, field "5.5", up  -> "4"
//   position 24, field "100", up -> "24"
//
// The spinner never takes the keyboard focus and is no tab stop.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
  public:
    explicit TUpDown(QWidget* parent = nullptr);

    // Binds the spinner to its field and writes the position into it.
    void SetAssociate(QLineEdit* field);
    QLineEdit* Associate() const { return associate_; }

    int Min = 0;
    int Max = 100;
    int Increment = 1;
    int Position() const { return position_; }
    // Takes the position, held within Min..Max, and writes it into the field.
    void SetPosition(int position);
    // The position the next step starts from: the field's plain whole number
    // within Min..Max, or else the spinner's own last position.
    int StartPosition() const;

    // The arrow buttons, for the form's tests and for styling.
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

    // Delay before an arrow held down starts repeating, and the constant
    // interval between repeats, in milliseconds.
    static constexpr int kRepeatDelayMs = 300;
    static constexpr int kRepeatIntervalMs = 100;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Step(int direction);

    QPointer<QLineEdit> associate_;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int position_ = 0;
};
