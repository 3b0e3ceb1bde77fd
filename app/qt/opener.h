// Hands a link to the desktop's opener program, detached from Quendra: the
// opener runs in a session of its own, quitting never ends it, and a browser
// it runs in the foreground lives as long as it likes.
//
// The opener has a short while (the hand-over time) to fail. One that cannot
// be started, or that ends with a failure within that time, is reported once,
// through `on_failure`, with its error number: the exit status, 2 when it
// could not be started, -1 when it crashed. One still running after the
// hand-over time has handed the link over: it counts as opened, and how it
// ends later is never reported.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>

class TOpenerWatch : public QObject {
  public:
    using TFailure = std::function<void(int error)>;

    static constexpr int kNotStarted = 2;
    static constexpr int kCrashed = -1;

    // Starts `program` (looked up on PATH) with the one argument `argument`.
    // The watch is a child of `owner` until the opener's outcome is known;
    // `on_failure` is called at most once, from the event loop.
    static void Start(const QString& program, const QString& argument, int hand_over_ms,
                      QObject* owner, TFailure on_failure);

    ~TOpenerWatch() override;

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    TOpenerWatch(long pid, int hand_over_ms, QObject* owner, TFailure on_failure);

    void Poll();
    void Ended(int wait_status);
    void HandOver();

    long pid_;
    int hand_over_ms_;
    TFailure on_failure_;
    QElapsedTimer clock_;
    int timer_ = 0;
    bool handed_over_ = false;
    bool reaped_ = false;
};
