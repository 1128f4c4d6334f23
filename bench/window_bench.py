#!/usr/bin/env python3
"""The window host's rows of the benchmark table, on the X display of $DISPLAY (an Xvfb):
resident memory of the window program beside the GTK periodic table's window (gperiodic),
both on their first screen, medians of interleaved runs; and the present of a one-key
change (bench/window_frames.cpp) at a whole-factor size and at sizes whole factors do not
fit. Prints markdown table rows; exits 1 when a target is missed.
    bench/window_bench.py BUILD_DIR"""

import os
import statistics
import subprocess
import sys
import time

RUNS = 3
SETTLE_SECONDS = 4  # the wait message, the bell, and the audio device closed again
WHOLE_SIZE = "1280x1000"
OTHER_SIZES = ("1000x750", "1240x930")


def window_shown(pid, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return
        time.sleep(0.05)
    sys.exit(f"window_bench: no window from process {pid}")


def resident_kib(command):
    """VmRSS of the program once its window has shown its first screen and settled."""
    program = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window_shown(program.pid)
        time.sleep(SETTLE_SECONDS)
        if program.poll() is not None:
            sys.exit(f"window_bench: {command[0]} ended with status {program.returncode}")
        with open(f"/proc/{program.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    finally:
        program.terminate()
        program.wait()
    sys.exit("window_bench: no VmRSS")


def present_times(frames, sizes):
    out = subprocess.run([frames, *sizes], capture_output=True, text=True, check=True).stdout
    return {name: float(value) for name, value in (line.split() for line in out.splitlines())}


def main():
    build = sys.argv[1]
    binary = os.path.realpath(os.path.join(build, "orbitalis"))
    ours, theirs = [], []
    for _ in range(RUNS):
        ours.append(resident_kib([binary, "--window"]))
        theirs.append(resident_kib(["gperiodic"]))
    ours_kib, theirs_kib = statistics.median(ours), statistics.median(theirs)
    times = [present_times(os.path.join(build, "orbitalis_window_frames"), (WHOLE_SIZE, *OTHER_SIZES))
             for _ in range(RUNS)]
    median = {size: statistics.median(t[f"present_us_median_{size}"] for t in times) / 1000
              for size in (WHOLE_SIZE, *OTHER_SIZES)}
    slowest = {size: max(t[f"present_us_slowest_{size}"] for t in times) / 1000 for size in median}
    frames_method = ("the window at that size; every screen of a number typed and erased key by key "
                     "presented in turn, present to the display's acknowledgement, median of 3 runs' medians")
    rows = [
        ("window program resident memory", f"{ours_kib / 1024:.1f} MiB",
         f"gperiodic's window: {theirs_kib / 1024:.1f} MiB",
         f"VmRSS {SETTLE_SECONDS} s after each window appeared, on its first screen, median of {RUNS} interleaved",
         "<= 2 x gperiodic's", ours_kib <= 2 * theirs_kib),
        (f"window key to present at {WHOLE_SIZE}", f"{median[WHOLE_SIZE]:.2f} ms",
         f"slowest: {slowest[WHOLE_SIZE]:.2f} ms", frames_method, "<= 2 ms", median[WHOLE_SIZE] <= 2),
    ] + [
        (f"window key to present at {size}", f"{median[size]:.2f} ms", f"slowest: {slowest[size]:.2f} ms",
         frames_method + "; no whole factors fit: scaled sharp bilinear", "-", None) for size in OTHER_SIZES
    ]
    for name, value, reference, method, target, met in rows:
        result = "info" if met is None else "PASS" if met else "FAIL"
        print(f"| {name} | {value} | {reference} | {method} | {target} | {result} |")
    return 0 if all(row[5] is not False for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
