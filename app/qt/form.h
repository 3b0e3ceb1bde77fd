// The form class every window of the program derives from, and the one
// window whose closing ends the program.
#pragma once

#include <QEvent>
#include <QWidget>

class QAbstractButton;
class QWindow;

// A fixed window centred on the primary screen when first shown, whose
// keyboard handling follows the desktop's dialog conventions (see convert.h
// for the keys).
class TForm : public QWidget {
  public:
    explicit TForm(QWidget* parent = nullptr);

    // Moves the keyboard focus to `control`; an edit field focused this way
    // selects its whole text. Does nothing when `control` already has the focus.
    void SetActiveControl(QWidget* control);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CentreFrame(QWindow& window, QEvent::Type type);
    QPoint CentredFrameCorner() const;
    void PlaceFrameAt(QPoint corner);
    QAbstractButton* AcceleratedButton(const QKeyEvent* event) const;

    bool shown_before_ = false;
    bool exposed_before_ = false;
    bool frame_centred_ = false;
};

// The window whose closing ends the program, and which owns an error box when
// no window of ours is active; set for the run by start-up.
extern TForm* MainForm;

// Asks the program to end: posts the quit request and returns at once. The
// loop ends with exit code 0 after the events queued before the request.
void TerminateApplication();
