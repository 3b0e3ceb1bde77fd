// A window of fixed size that a Wayland compositor maximises anyway.
//
// Where the toolkit draws the title bar itself (Wayland), that title bar
// offers a maximise button whatever the window's size limits, and a
// compositor that maximises the window then requires a surface of the
// maximised size: one of the fixed size breaks the connection. The window's
// limits are lifted while the compositor maximises it, the maximised state is
// undone at once and the fixed size comes back, so the window ends as it was.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

class TFixedSizeKeeper : public QObject {
  public:
    // Watches `window`, shown or not yet, for the rest of its life.
    explicit TFixedSizeKeeper(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class TStep { kFixed, kLimitsLifted, kUndoing };

    void WatchState();
    void StateChanged(Qt::WindowState state);
    void Resized();

    QWidget& window_;
    QSize fixed_size_;
    TStep step_ = TStep::kFixed;
    bool watching_state_ = false;
};

// Keeps `window` at its fixed size where the toolkit draws the title bar.
void KeepFixedSizeWhereMaximisable(QWidget& window);
