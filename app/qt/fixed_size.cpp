#include "fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

TFixedSizeKeeper::TFixedSizeKeeper(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
    if (window_.windowHandle() != nullptr) WatchState();
}

// The native window exists once the window is shown.
void TFixedSizeKeeper::WatchState() {
    watching_state_ = true;
    // Direct: the window reports the state it asked for before the request
    // reaches the compositor, so the limits are lifted before its answer.
    connect(
        window_.windowHandle(), &QWindow::windowStateChanged, this,
        [this](Qt::WindowState state) { StateChanged(state); }, Qt::DirectConnection);
}

void TFixedSizeKeeper::StateChanged(Qt::WindowState state) {
    const bool enlarged = state == Qt::WindowMaximized || state == Qt::WindowFullScreen;
    if (enlarged && step_ == TStep::kFixed && window_.minimumSize() == window_.maximumSize()) {
        fixed_size_ = window_.size();
        step_ = TStep::kLimitsLifted;
        window_.setMinimumSize(0, 0);
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (!enlarged && step_ == TStep::kLimitsLifted) {
        // The compositor refused: the window never left its size.
        step_ = TStep::kFixed;
        window_.setFixedSize(fixed_size_);
    }
}

bool TFixedSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
    // A window that fits itself to its contents (a message box) fixes its
    // size again when its limits change; while maximised it must not.
    if (watched == &window_ && event->type() == QEvent::LayoutRequest && step_ != TStep::kFixed)
        return true;
    if (watched == &window_ && event->type() == QEvent::Show && !watching_state_) WatchState();
    if (watched == &window_ && event->type() == QEvent::Resize) Resized();
    return QObject::eventFilter(watched, event);
}

// The maximised size arrives once the compositor's state is in force; only
// then can the state be undone. The fixed size comes back once the window
// has its own size again: sooner would break the maximised state's rule.
void TFixedSizeKeeper::Resized() {
    if (step_ == TStep::kLimitsLifted && window_.size() != fixed_size_) {
        step_ = TStep::kUndoing;
        QTimer::singleShot(0, this,
                           [this] { window_.windowHandle()->setWindowStates(Qt::WindowNoState); });
    } else if (step_ == TStep::kUndoing && window_.size() == fixed_size_) {
        step_ = TStep::kFixed;
        window_.setFixedSize(fixed_size_);
    }
}

void KeepFixedSizeWhereMaximisable(QWidget& window) {
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        new TFixedSizeKeeper(window);
}
