#!/usr/bin/env python3
"""Measures the window host on the X display of $DISPLAY (an Xvfb) while it waits for a key,
on the menu or in a line (the number search's prompt, opened by typing "a" with xdotool):
the context switches of all its threads (each wake-up from a wait is one) and the share of
one processor they take, from the scheduler's counts in /proc. Prints "name value" lines,
as bench/pty_probe.cpp does for the terminal host.
    bench/window_idle.py BINARY SECONDS menu|line"""

import os
import shutil
import subprocess
import sys
import time


def counts(pid):
    """Nanoseconds run and context switches, summed over every thread of the process."""
    cpu = switches = 0
    tasks = f"/proc/{pid}/task"
    for task in os.listdir(tasks):
        try:
            with open(f"{tasks}/{task}/schedstat") as f:
                cpu += int(f.read().split()[0])
            with open(f"{tasks}/{task}/status") as f:
                for line in f:
                    key, _, value = line.partition(":")
                    if key in ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"):
                        switches += int(value)
        except FileNotFoundError:  # a thread that ended meanwhile
            pass
    return cpu, switches


def window_of(pid, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.05)
    sys.exit("window_idle: the window did not appear")


def screen_picture():
    """The display's pixels, to tell that a key changed the screen (ImageMagick's import)."""
    return subprocess.run(["import", "-window", "root", "rgb:-"], capture_output=True).stdout


def main():
    binary, seconds, where = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    program = subprocess.Popen([binary, "--window"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = window_of(program.pid)
        time.sleep(2)  # the wait message, the bell and the menu
        if where == "line":
            before = screen_picture() if shutil.which("import") else None
            subprocess.run(["xdotool", "key", "--window", window, "a"], check=True)
            time.sleep(1)
            if before is not None and screen_picture() == before:
                sys.exit("window_idle: the key did not open the prompt")
        if program.poll() is not None:
            sys.exit(f"window_idle: the program ended with status {program.returncode}")
        cpu_before, switches_before = counts(program.pid)
        start = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - start
        cpu_after, switches_after = counts(program.pid)
        print(f"idle_cpu_percent {100 * (cpu_after - cpu_before) / 1e9 / elapsed:.4f}")
        print(f"idle_wakeups {switches_after - switches_before}")
        print(f"idle_wakeups_per_second {(switches_after - switches_before) / elapsed:.2f}")
        print(f"idle_seconds {elapsed:.2f}")
    finally:
        program.terminate()
        program.wait()


if __name__ == "__main__":
    main()
