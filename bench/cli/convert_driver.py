#!/usr/bin/env python3
"""quendra-convert throughput against GNU date, and its peak memory on a long pipe.

Writes LINES whole-second timestamps, one per line: from 1 January 1000 to 31
December 9999 (negative, far-future, every month and every time of day), and
the same instants as "@TIMESTAMP" lines. Converts them with

  quendra-convert -p "dd.mm.yyyy hh:nn:ss" < FILE
  quendra-convert < FILE                       (the regional form, de_DE)
  date -u -f FILE "+%d.%m.%Y %H:%M:%S"

under LC_ALL=de_DE.UTF-8 and TZ=UTC, output to /dev/null, each --runs times in
turn (the median counts; the machine's load averages before and after are
reported beside it), and checks first that the pattern run and date write the
same bytes. Then streams STREAM_LINES lines through a pipe into
quendra-convert and reports its peak resident memory (GNU time's %M), beside
the peak for LINES lines, each the median of --runs streams: flat memory
means the two agree.

Usage: convert_driver.py --program PATH [--lines N] [--stream-lines N]
                         [--runs N] [--work-dir DIR] [--json FILE]
Exit code 0 when every run succeeded and the outputs agreed, else 1.
"""
import argparse
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import time

FIRST = -30610224000  # 1000-01-01 00:00:00 UTC
LAST = 253402300799  # 9999-12-31 23:59:59 UTC
PATTERN = "dd.mm.yyyy hh:nn:ss"
DATE_FORMAT = "+%d.%m.%Y %H:%M:%S"
GNU_TIME = "/usr/bin/time"
ENV = {"LC_ALL": "de_DE.UTF-8", "TZ": "UTC", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}


class RunFailed(Exception):
    pass


def timestamps(count):
    """Spread over the whole range by a stride coprime to its length, so that
    every month, day and second of the day turns up."""
    span = LAST - FIRST + 1
    stride = 2654435761 * 97
    while math.gcd(stride, span) != 1:
        stride += 1
    return [FIRST + (i * stride) % span for i in range(count)]


def write_inputs(directory, count):
    values = timestamps(count)
    plain = os.path.join(directory, f"timestamps-{count}.txt")
    at = os.path.join(directory, f"at-timestamps-{count}.txt")
    with open(plain, "w", encoding="ascii") as f:
        f.write("".join(f"{v}\n" for v in values))
    with open(at, "w", encoding="ascii") as f:
        f.write("".join(f"@{v}\n" for v in values))
    return plain, at


def run_timed(command, stdin_path, stdout=subprocess.DEVNULL):
    with open(stdin_path, "rb") as stdin:
        started = time.perf_counter()
        result = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                                env=ENV)
        elapsed = time.perf_counter() - started
    if result.returncode != 0:
        raise RunFailed(f"{' '.join(command)}: exit code {result.returncode}: "
                        f"{result.stderr.decode(errors='replace')[-500:]}")
    return elapsed, result.stdout


def check_same_output(program, plain, at):
    _, ours = run_timed([program, "-p", PATTERN], plain, subprocess.PIPE)
    _, theirs = run_timed(["date", "-u", "-f", at, DATE_FORMAT], os.devnull, subprocess.PIPE)
    if ours != theirs:
        ours_lines, theirs_lines = ours.splitlines(), theirs.splitlines()
        for n, (a, b) in enumerate(zip(ours_lines, theirs_lines), 1):
            if a != b:
                raise RunFailed(f"line {n}: quendra-convert {a!r}, date {b!r}")
        raise RunFailed(f"{len(ours_lines)} lines against {len(theirs_lines)}")


def load_average():
    """The 1, 5 and 15 minute load averages: on a shared machine they tell how
    far the rates can be trusted."""
    return [round(load, 2) for load in os.getloadavg()]


def throughput(program, plain, at, lines, runs):
    commands = {
        "quendra-convert -p": ([program, "-p", PATTERN], plain),
        "quendra-convert": ([program], plain),
        "GNU date": (["date", "-u", "-f", at, DATE_FORMAT], os.devnull),
    }
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, (command, stdin_path) in commands.items():
            times[name].append(run_timed(command, stdin_path)[0])
    return {name: lines / statistics.median(values) for name, values in times.items()}


def peak_memory_kib(program, plain, repeat, work_dir):
    """Streams `plain` `repeat` times through a pipe into quendra-convert and
    returns its peak resident memory. GNU time measures it: a child started
    straight from Python would report Python's own peak, which it inherits
    until exec."""
    report = os.path.join(work_dir, "peak-kib.txt")
    feeder = subprocess.Popen(["cat"] + [plain] * repeat, stdout=subprocess.PIPE)
    child = subprocess.Popen([GNU_TIME, "-o", report, "-f", "%M", program], stdin=feeder.stdout,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=ENV)
    feeder.stdout.close()
    _, err = child.communicate()
    feeder.wait()
    if child.returncode != 0 or feeder.returncode != 0:
        raise RunFailed(f"streaming: exit codes {child.returncode} and {feeder.returncode}: "
                        f"{err.decode(errors='replace')[-500:]}")
    with open(report, encoding="ascii") as f:
        return int(f.read().split()[-1])


def median_peaks(program, plain, repeat, runs, work_dir):
    """The median peaks of `runs` streams of `plain` once and `repeat` times,
    in turn: a single peak varies by some 100 KiB from run to run, as much
    for the short stream as for the long one."""
    short, long = [], []
    for _ in range(runs):
        short.append(peak_memory_kib(program, plain, 1, work_dir))
        long.append(peak_memory_kib(program, plain, repeat, work_dir))
    return int(statistics.median(short)), int(statistics.median(long))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--stream-lines", type=int, default=10_000_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work-dir", default=None)
    parser.add_argument("--json", default=None)
    args = parser.parse_args()
    if args.stream_lines % args.lines != 0:
        parser.error("--stream-lines must be a multiple of --lines")
    if shutil.which("date") is None:
        parser.error("GNU date is needed as the baseline")
    if not os.access(GNU_TIME, os.X_OK):
        parser.error(f"GNU time ({GNU_TIME}, Debian package time) is needed for the peak memory")
    work_dir = args.work_dir or os.path.join(os.path.dirname(os.path.abspath(args.program)),
                                             "convert-bench")
    os.makedirs(work_dir, exist_ok=True)
    try:
        plain, at = write_inputs(work_dir, args.lines)
        check_same_output(args.program, plain, at)
        load_before = load_average()
        rates = throughput(args.program, plain, at, args.lines, args.runs)
        load_after = load_average()
        peak_short, peak_long = median_peaks(args.program, plain,
                                             args.stream_lines // args.lines, args.runs, work_dir)
    except RunFailed as failure:
        print(f"convert_driver: {failure}", file=sys.stderr)
        return 1
    results = {
        "lines": args.lines,
        "runs": args.runs,
        "load_average": {"before": load_before, "after": load_after},
        "lines_per_second": rates,
        "ratio_pattern": rates["quendra-convert -p"] / rates["GNU date"],
        "ratio_regional": rates["quendra-convert"] / rates["GNU date"],
        "peak_kib": {str(args.lines): peak_short, str(args.stream_lines): peak_long},
    }
    for name, rate in rates.items():
        print(f"{name:<20} {rate:>12,.0f} lines/s", file=sys.stderr)
    print(f"medians of {args.runs} runs; load average {' '.join(map(str, load_before))} before, "
          f"{' '.join(map(str, load_after))} after", file=sys.stderr)
    print(f"peak memory: {peak_short} KiB for {args.lines:,} lines, "
          f"{peak_long} KiB for {args.stream_lines:,} lines", file=sys.stderr)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(results, out, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
