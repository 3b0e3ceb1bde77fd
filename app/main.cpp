#include <cstdlib>

#include "application.h"

// QUENDRA_SCREENSHOT=<file.png> saves an image of the window once it is on
// screen and ends the run: for machines that have no display to look at.
int main(int, char** argv) {
    quendra_app::TStartUp start_up;
    if (const char* path = std::getenv("QUENDRA_SCREENSHOT"))
        start_up.OnLoopStarted = [path] { quendra_app::SaveScreenshotWhenShown(path); };
    const int exit_code = quendra_app::Run(argv[0], start_up);
    // Interrupted: everything is cleaned up, now end as interrupted.
    quendra_app::RaiseEndingSignal();
    return exit_code;
}
