"""quendra-convert.exe under Wine with its standard streams on a terminal.

Wine gives a Windows program a console when its standard streams are a Unix
terminal, and shows what the program writes to that console on the terminal.
The program writes UTF-16 to a console and UTF-8 bytes to files and pipes;
this runs it on a pseudo-terminal of its own, with standard output or
standard error (or both) on it and the other stream on a pipe, and compares
the text the terminal shows, the pipe's bytes and the exit status.

Usage: console_test.py WINE PROGRAM (Wine's prefix and settings from the
environment).
"""

import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import termios
import time

DEADLINE_SECONDS = 120
ENVIRONMENT = dict(os.environ, LC_ALL="de_DE.UTF-8", TZ="UTC", TERM="xterm")

# A March date in a pattern with the month's German name, then an argument
# that is no number: a line on standard output, an error on standard error,
# and the empty output line of the failed argument.
ARGUMENTS = ["-p", "dd. mmmm yyyy", "1109635200", "xä"]
DATE = "01. März 2005"
ERROR = "quendra-convert: argument 2: 'xä' ist kein gültiger Gleitkommawert."
STATUS = 1

# Nothing beyond the Basic Multilingual Plane: Wine 8's console shows each
# half of a surrogate pair as a replacement character on a terminal.

# (name, streams on the terminal, text the terminal shows, bytes on the pipe)
CASES = [
    ("both on the terminal", {"stdout", "stderr"}, [DATE, ERROR, ""], b""),
    ("standard output on the terminal", {"stdout"}, [DATE, ""],
     (ERROR + "\n").encode()),
    ("standard error on the terminal", {"stderr"}, [ERROR],
     (DATE + "\n\n").encode()),
]

# Wine's console hides the cursor while it writes and shows it again; any
# other control sequence would change what the terminal shows, so it fails
# the test rather than being skipped over.
CURSOR_VISIBILITY = re.compile(rb"\x1b\[\?25[lh]")


def screen_lines(raw):
    """The lines a terminal shows for `raw`: a carriage return moves back to
    the start of the line, where later text overwrites what was there."""
    text = CURSOR_VISIBILITY.sub(b"", raw)
    if b"\x1b" in text:
        raise AssertionError("unexpected control sequence in %r" % raw)
    lines = []
    for line in text.decode("utf-8").split("\n"):
        shown = []
        column = 0
        for char in line:
            if char == "\r":
                column = 0
                continue
            if column < len(shown):
                shown[column] = char
            else:
                shown.append(char)
            column += 1
        lines.append("".join(shown))
    # A terminal shows no line after the last line break.
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def read_until_closed(streams, deadline):
    """Everything written to each of `streams` (file descriptors) until its
    last writer closes it. Wine programs that a run starts for the prefix
    keep the run's streams until they end, and they end only a little after
    the last program in the prefix: main() starts them first, off the
    terminal."""
    data = {stream: b"" for stream in streams}
    open_streams = set(streams)
    while open_streams:
        left = deadline - time.monotonic()
        if left <= 0:
            raise AssertionError("streams still open after %d s; read so far %r" %
                                 (DEADLINE_SECONDS, list(data.values())))
        ready, _, _ = select.select(list(open_streams), [], [], left)
        for stream in ready:
            try:
                chunk = os.read(stream, 65536)
            except OSError:  # Linux reports a terminal without writers as EIO.
                chunk = b""
            if chunk:
                data[stream] += chunk
            else:
                open_streams.discard(stream)
    return data


def run(command, on_terminal):
    """The terminal's bytes, the pipe's bytes and the exit status of a run
    with the streams `on_terminal` on a terminal and the other one (if any)
    on a pipe."""
    master, slave = os.openpty()
    # A fixed size: the console takes its width from the terminal.
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    piped, child_end = os.pipe()
    streams = {name: slave if name in on_terminal else child_end
               for name in ("stdout", "stderr")}
    deadline = time.monotonic() + DEADLINE_SECONDS
    with open(os.devnull, "rb") as nothing:
        # A session of its own: the terminal is the program's alone.
        child = subprocess.Popen(command, env=ENVIRONMENT, start_new_session=True,
                                 stdin=nothing, **streams)
    os.close(slave)
    os.close(child_end)
    try:
        data = read_until_closed([master, piped], deadline)
        status = child.wait(timeout=max(1.0, deadline - time.monotonic()))
    finally:
        if child.poll() is None:
            child.kill()
        os.close(master)
        os.close(piped)
    return data[master], data[piped], status


def main():
    command = sys.argv[1:3] + ARGUMENTS
    # The prefix's own programs, started away from the terminal.
    subprocess.run(sys.argv[1:3] + ["--version"], env=ENVIRONMENT, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL,
                   timeout=DEADLINE_SECONDS)
    failures = 0
    for name, on_terminal, lines, piped in CASES:
        shown, got_piped, status = run(command, on_terminal)
        problems = []
        try:
            got_lines = screen_lines(shown)
            if got_lines != lines:
                problems.append("terminal shows %r, expected %r" % (got_lines, lines))
        except (AssertionError, UnicodeDecodeError) as error:
            problems.append(str(error))
        if got_piped != piped:
            problems.append("pipe has %r, expected %r" % (got_piped, piped))
        if status != STATUS:
            problems.append("exit status %d, expected %d" % (status, STATUS))
        print("%s: %s" % (name, "ok" if not problems else "FAILED"))
        for problem in problems:
            print("  " + problem)
        if problems:
            print("  raw terminal bytes: %r" % shown)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
