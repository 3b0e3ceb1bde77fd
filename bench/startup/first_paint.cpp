#include "first_paint.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace startup_bench {
namespace {

constexpr int kPaintTimeLimitMs = 30000;

long long ClockNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// "VmHWM:     51234 kB" -> 51234; -1 when the line is missing.
long VmHwmKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

}  // namespace

// Profilers cut the run here (valgrind --dump-before=StartupFirstPaintReached):
// everything before the call is the way to the first paint. Kept out of line
// and not folded away, so that the symbol is there in every build.
extern "C" __attribute__((noinline)) void StartupFirstPaintReached() { asm volatile(""); }

namespace {

// Sees the window's first paint event and reports once the whole paint pass
// that it belongs to has finished: the report is queued behind it.
class FirstPaintFilter : public QObject {
  public:
    FirstPaintFilter(QWidget* window, std::function<void()> done)
        : QObject(window), window_(window), done_(std::move(done)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { Report(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void Report() {
        StartupFirstPaintReached();
        const long long painted_ns = ClockNs(CLOCK_MONOTONIC);
        const long long cpu_ns = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
        std::printf("first_paint monotonic_ns=%lld vm_hwm_kb=%ld cpu_ns=%lld width=%d height=%d\n",
                    painted_ns, VmHwmKb(), cpu_ns, window_->width(), window_->height());
        std::fflush(stdout);
        done_();
    }

    QWidget* window_;
    std::function<void()> done_;
    bool seen_ = false;
};

}  // namespace

void WatchFirstPaint(QWidget* window, std::function<void()> done) {
    window->installEventFilter(new FirstPaintFilter(window, std::move(done)));
    QTimer::singleShot(kPaintTimeLimitMs, [] {
        std::fprintf(stderr, "no first paint within %d ms\n", kPaintTimeLimitMs);
        std::_Exit(3);
    });
}

}  // namespace startup_bench
