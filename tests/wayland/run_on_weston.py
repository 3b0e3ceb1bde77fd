"""Runs a command as a native Wayland client of a compositor of its own:
weston's headless back end, with its runtime directory and socket in the
build tree. Returns the command's exit code.

    python3 run_on_weston.py RUNTIME_DIR COMMAND [ARGUMENT ...]
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
from atspi_session import _stop, start_wayland_compositor  # noqa: E402


def main():
    runtime_dir, command = sys.argv[1], sys.argv[2:]
    compositor, name = start_wayland_compositor(runtime_dir)
    try:
        environment = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir, WAYLAND_DISPLAY=name,
                           QT_QPA_PLATFORM="wayland")
        environment.pop("DISPLAY", None)
        return subprocess.run(command, env=environment).returncode
    finally:
        _stop(compositor)


if __name__ == "__main__":
    sys.exit(main())
