// Program A of the start-up benchmark: the real main window, started by the
// application's own start-up sequence, ending the run after its first paint.
#include "application.h"
#include "convert.h"
#include "first_paint.h"

int main(int, char** argv) {
    quendra_app::TStartUp start_up;
    start_up.CreateMainWindow = [] {
        auto* window = new TForm1();
        startup_bench::WatchFirstPaint(window, &TerminateApplication);
        return window;
    };
    return quendra_app::Run(argv[0], start_up);
}
