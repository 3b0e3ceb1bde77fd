// The entry point: start-up with the main window, the run, and the end.
#include "application.h"
#include "convert.h"
#include "termination_signal.h"

int main(int, char** argv) {
    quendra_app::TStartUp start_up;
    start_up.CreateMainWindow = [] { return Form1 = new TForm1(); };
    const int exit_code = quendra_app::Run(argv[0], start_up);
    // Interrupted: everything is cleaned up, now end as interrupted.
    quendra_app::RaiseEndingSignal();
    return exit_code;
}
