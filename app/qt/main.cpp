#include "application.h"

int main(int, char** argv) {
    const int exit_code = quendra_app::Run(argv[0]);
    // Interrupted: everything is cleaned up, now end as interrupted.
    quendra_app::RaiseEndingSignal();
    return exit_code;
}
