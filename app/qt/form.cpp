#include "form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "fixed_size.h"

TForm* MainForm = nullptr;

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::SetActiveControl(QWidget* control) {
    if (control->hasFocus()) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void TForm::showEvent(QShowEvent* event) {
    if (!shown_before_ && isWindow()) {
        shown_before_ = true;
        move(CentredFrameCorner());
        if (windowHandle() != nullptr) windowHandle()->installEventFilter(this);
        KeepFixedSizeWhereMaximisable(*this);
    }
    QWidget::showEvent(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    QWindow* window = windowHandle();
    if (window != nullptr && watched == window) CentreFrame(*window, event->type());
    return QWidget::eventFilter(watched, event);
}

// A window manager adds its frame only after the window is shown, and the
// toolkit may read the frame's margins while the frame is still being built
// (from a frame of 1 x 1 pixels: margins below zero). The window is centred
// by its frame once the margins are whole, and once more when it is first
// exposed, in case the window manager placed it in between; from then on it
// stays where the user puts it. Without a frame there is nothing to do.
void TForm::CentreFrame(QWindow& window, QEvent::Type type) {
    const bool exposed = type == QEvent::Expose;
    if (!exposed && type != QEvent::Move && type != QEvent::Resize) return;
    const QMargins margins = window.frameMargins();
    const bool whole = !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 &&
                       margins.right() >= 0 && margins.bottom() >= 0;
    exposed_before_ = exposed_before_ || exposed;
    if (whole && (!frame_centred_ || exposed)) {
        PlaceFrameAt(CentredFrameCorner());
        frame_centred_ = true;
    }
    if (exposed_before_ && (frame_centred_ || margins.isNull())) window.removeEventFilter(this);
}

void TForm::PlaceFrameAt(QPoint corner) {
    // An X window manager places a window of north-west gravity (as the
    // toolkit gives them) with its frame's outer corner where the window is
    // asked to go; the toolkit's own frame arithmetic is off by the title
    // bar there.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        windowHandle()->setPosition(corner);
    else
        move(corner);
}

QPoint TForm::CentredFrameCorner() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return pos();
    const QRect area = screen->geometry();
    const QWindow* window = windowHandle();
    const QSize size = window != nullptr ? window->frameGeometry().size() : frameGeometry().size();
    return QPoint(area.left() + std::max(0, (area.width() - size.width()) / 2),
                  area.top() + std::max(0, (area.height() - size.height()) / 2));
}

// Closing is always allowed; closing the main window ends the program.
void TForm::closeEvent(QCloseEvent* event) {
    if (MainForm == this) TerminateApplication();
    event->accept();
}

// Key presses that no control took end here. While a button has the focus, a
// letter alone runs the button whose caption underlines it, as Alt+letter does
// anywhere.
void TForm::keyPressEvent(QKeyEvent* event) {
    if (QAbstractButton* button = AcceleratedButton(event)) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QAbstractButton* TForm::AcceleratedButton(const QKeyEvent* event) const {
    if (qobject_cast<QAbstractButton*>(focusWidget()) == nullptr) return nullptr;
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return nullptr;
    const QKeySequence alt_key(Qt::ALT | Qt::Key(event->key()));
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() &&
            QKeySequence::mnemonic(button->text()) == alt_key)
            return button;
    }
    return nullptr;
}

void TerminateApplication() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}
