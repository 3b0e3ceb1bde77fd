#!/usr/bin/env python3
"""Start-up benchmark driver: the real window (A) against a one-label window (B).

B gets the client size of A as A is shown (A reports it at its first paint),
so that both paint a backing store of the same size; B at the label's own
size (B0, a few dozen pixels) is measured too, as the earlier baseline.

Runs A, B and B0 interleaved (A, B, B0, A, B, B0, ...) on each platform and
measures, per run, the wall time from just before the process is spawned to
its first paint (the child prints CLOCK_MONOTONIC at that moment, the same
clock as time.monotonic_ns here), the child's peak resident memory (VmHWM)
and its CPU time at first paint. Prints the medians and the ratios A/B and
A/B0; --json writes them for tools/bench.

The xcb platform runs on one Xvfb server started here with -noreset, so the
server stays up between runs; offscreen needs no server.

--callgrind adds one run of each program under callgrind, which counts the
instructions executed from the start of the process up to the first paint
(StartupFirstPaintReached, see first_paint.h). The counts do not drift with
the load of the machine, unlike the times; the profiles are kept in
--work-dir for callgrind_annotate.

Usage: startup_driver.py --window PATH --label PATH [--runs N]
                         [--platforms xcb,offscreen] [--json FILE]
                         [--callgrind --work-dir DIR]
Exit code 0 when every run painted and exited with 0 and B painted at A's
size, else 1.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import time

REPORT = re.compile(rb"first_paint monotonic_ns=(\d+) vm_hwm_kb=(\d+) cpu_ns=(\d+)"
                    rb" width=(\d+) height=(\d+)")
RUN_TIME_LIMIT_S = 60


class RunFailed(Exception):
    pass


def run_once(command, env):
    """One run of [program, arguments...]: (wall seconds to first paint,
    VmHWM in KiB, CPU seconds, (width, height) of the painted window)."""
    program = command[0]
    started_ns = time.monotonic_ns()
    child = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = child.communicate(timeout=RUN_TIME_LIMIT_S)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        raise RunFailed(f"{program}: no exit within {RUN_TIME_LIMIT_S} s")
    match = REPORT.search(out)
    if child.returncode != 0 or match is None:
        raise RunFailed(f"{program}: exit code {child.returncode}, output {out!r}, "
                        f"errors {err.decode(errors='replace')[-2000:]!r}")
    painted_ns, hwm_kb, cpu_ns, width, height = (int(group) for group in match.groups())
    return (painted_ns - started_ns) / 1e9, hwm_kb, cpu_ns / 1e9, (width, height)


class VirtualDisplay:
    """One Xvfb on a free display number, kept up (-noreset) until closed."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-noreset", "-nolisten", "tcp",
             "-screen", "0", "1280x1024x24"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as reader:
            while not number.endswith(b"\n"):
                chunk = reader.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            self.close()
            raise RunFailed("Xvfb did not start")
        self.name = ":" + number.strip().decode()

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()


def platform_env(platform, display):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = platform
    if display is not None:
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
    return env


def commands(programs, window_size):
    """Program name -> command line; the sized label gets the window's size."""
    width, height = window_size
    return {"window": [programs["window"]],
            "label": [programs["label"], f"{width}x{height}"],
            "label_own_size": [programs["label"]]}


def measure(programs, platform, runs, display):
    """Interleaved runs after one unmeasured warm-up run of each program. The
    warm-up run of the window tells the size that the label is given."""
    env = platform_env(platform, display)
    window_size = run_once([programs["window"]], env)[3]
    lines = commands(programs, window_size)
    for name, command in lines.items():
        if name != "window":
            run_once(command, env)
    samples = {name: [] for name in lines}
    for _ in range(runs):
        for name, command in lines.items():
            sample = run_once(command, env)
            if name != "label_own_size" and sample[3] != window_size:
                raise RunFailed(f"{' '.join(command)}: painted at {sample[3]}, "
                                f"not at the window's size {window_size}")
            samples[name].append(sample)
    return samples, window_size


def instructions_to_first_paint(command, env, out_prefix):
    """Instructions from the start of `command` to its first paint, counted by
    callgrind in a run of its own."""
    child = subprocess.Popen(
        ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_prefix}.%p",
         "--dump-before=StartupFirstPaintReached"] + command,
        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = child.communicate(timeout=RUN_TIME_LIMIT_S * 10)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        raise RunFailed(f"callgrind {command[0]}: no exit within {RUN_TIME_LIMIT_S * 10} s")
    # Part 1 of the process's own profile ends at the first paint; a child
    # that it forks writes files of its own.
    part = f"{out_prefix}.{child.pid}.1"
    if child.returncode != 0 or not os.path.exists(part):
        raise RunFailed(f"callgrind {command[0]}: exit code {child.returncode}, no {part}, "
                        f"errors {err.decode(errors='replace')[-2000:]!r}")
    with open(part, encoding="utf-8") as profile:
        for line in profile:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    raise RunFailed(f"callgrind wrote no totals into {part}")


def count_instructions(programs, platform, display, window_size, work_dir):
    """Program name -> instructions to the first paint."""
    env = platform_env(platform, display)
    os.makedirs(work_dir, exist_ok=True)
    return {name: instructions_to_first_paint(
                command, env, os.path.join(work_dir, f"callgrind.{platform}.{name}"))
            for name, command in commands(programs, window_size).items()}


FIGURES = (("wall_ratio", "wall_ms"), ("memory_ratio", "vm_hwm_kb"), ("cpu_ratio", "cpu_ms"))


def summary(samples, runs, window_size):
    def med(name, index):
        return statistics.median(sample[index] for sample in samples[name])
    result = {"runs": runs, "window_size": list(window_size)}
    for name in samples:
        result[name] = {"wall_ms": med(name, 0) * 1000, "vm_hwm_kb": med(name, 1),
                        "cpu_ms": med(name, 2) * 1000}
    for key, figure in FIGURES:
        result[key] = result["window"][figure] / result["label"][figure]
        result[key + "_own_size"] = result["window"][figure] / result["label_own_size"][figure]
    return result


def add_instructions(result, instructions):
    result["instructions"] = instructions
    result["instruction_ratio"] = instructions["window"] / instructions["label"]
    result["instruction_ratio_own_size"] = (instructions["window"]
                                            / instructions["label_own_size"])


def print_instructions(results):
    print("instructions to first paint (callgrind, one run each)")
    print(f"{'platform':<10} {'A':>12} {'B':>12} {'A/B':>6} {'B0':>12} {'A/B0':>6}")
    for platform, r in results.items():
        counts = r["instructions"]
        print(f"{platform:<10} {counts['window']:>12,} {counts['label']:>12,}"
              f" {r['instruction_ratio']:>6.3f} {counts['label_own_size']:>12,}"
              f" {r['instruction_ratio_own_size']:>6.3f}")


def print_table(results):
    print(f"start-up to first paint, medians of {next(iter(results.values()))['runs']} "
          "interleaved runs each")
    print("(A = the real window, B = one label at A's client size, B0 = one label at its own"
          " size; A/ = A's figure over the row's; CPU time is user + system)")
    print(f"{'platform':<10} {'':<3} {'size':>9}  {'wall ms':>8} {'A/':>6}  {'VmHWM MiB':>9}"
          f" {'A/':>6}  {'CPU ms':>7} {'A/':>6}")
    rows = (("A", "window", ""), ("B", "label", ""), ("B0", "label_own_size", "_own_size"))
    for platform, r in results.items():
        for label, name, suffix in rows:
            figures = r[name]
            size = "own" if name == "label_own_size" else "x".join(map(str, r["window_size"]))
            ratios = ["" if name == "window" else f"{r[key + suffix]:.3f}" for key, _ in FIGURES]
            print(f"{platform:<10} {label:<3} {size:>9}  {figures['wall_ms']:>8.1f} {ratios[0]:>6}"
                  f"  {figures['vm_hwm_kb'] / 1024:>9.1f} {ratios[1]:>6}"
                  f"  {figures['cpu_ms']:>7.1f} {ratios[2]:>6}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--window", required=True, help="program A: the real main window")
    parser.add_argument("--label", required=True, help="program B: the one-label window")
    parser.add_argument("--runs", type=int, default=15, help="measured runs of each program")
    parser.add_argument("--platforms", default="xcb,offscreen")
    parser.add_argument("--json", help="also write the medians and ratios to this file")
    parser.add_argument("--callgrind", action="store_true",
                        help="also count the instructions to the first paint")
    parser.add_argument("--work-dir", help="where --callgrind keeps its profiles")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    if args.callgrind and not args.work_dir:
        parser.error("--callgrind needs --work-dir")
    programs = {"window": os.path.abspath(args.window), "label": os.path.abspath(args.label)}

    results = {}
    try:
        for platform in args.platforms.split(","):
            display = VirtualDisplay() if platform == "xcb" else None
            try:
                display_name = display.name if display else None
                samples, window_size = measure(programs, platform, args.runs, display_name)
                results[platform] = summary(samples, args.runs, window_size)
                if args.callgrind:
                    add_instructions(results[platform], count_instructions(
                        programs, platform, display_name, window_size, args.work_dir))
            finally:
                if display:
                    display.close()
    except RunFailed as failure:
        print(f"start-up benchmark failed: {failure}", file=sys.stderr)
        return 1
    print_table(results)
    if args.callgrind:
        print_instructions(results)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(results, out, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
