#!/usr/bin/env python3
"""Turns the measurements of bench/run.sh into its one table: each figure the median of
interleaved runs, each target a ratio to a reference measured in the same run (or, for
counts, a count), the method, and whether it is met. The last line names the rows whose
target is missed; the exit status is then 1. With a page (doc/performance.md), the table
replaces everything in it below the line that says so.
    bench/table.py WORK_DIR LOOKUPS [PAGE]"""

import json
import os
import statistics
import subprocess
import sys
import time

# The page's own text ends at this line; the bench writes everything below it.
PAGE_MARKER = "<!-- Written by ./setup.sh bench from here to the end; edit bench/table.py instead. -->"


def named_values(path, name, figure):
    """The values of `figure` for the command `name` in a file of "name figure value" lines."""
    values = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 3 and fields[0] == name and fields[1] == figure:
                values.append(float(fields[2]))
    if not values:
        sys.exit(f"{path}: no {figure} of {name}")
    return values


def timed(path, name, figure="wall_median_s"):
    return statistics.median(named_values(path, name, figure))


def probe_values(path, name):
    """The median, over the runs in a file of "name value" lines, of the figure `name`."""
    values = []
    with open(path) as f:
        for line in f:
            key, value = line.split()
            if key == name:
                values.append(float(value))
    if not values:
        sys.exit(f"{path}: no {name}")
    return statistics.median(values)


def ms(seconds):
    return f"{seconds * 1000:.2f} ms"


def machine():
    nproc = subprocess.run(["nproc"], capture_output=True, text=True).stdout.strip()
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    return f"nproc {nproc}, {cpu}, load average {load}"


class Table:
    """The rows in order: name, value, reference, method, target, and met (True, False, or
    None for a figure given for information)."""

    def __init__(self):
        self.rows = []

    def add(self, name, value, reference, method, target, met):
        self.rows.append((name, value, reference, method, target, met))

    def ratio(self, name, value, reference, reference_name, method, limit, unit=ms, met=True):
        """A row whose target is `value` at most `limit` times `reference`. With `met`
        None the ratio is given for information only."""
        r = value / reference
        self.add(name, unit(value), f"{reference_name}: {unit(reference)}", method,
                 f"<= {limit} x ({unit(limit * reference)}); {r:.2f} x",
                 None if met is None else r <= limit)


def idle_rows(table, path, host, place):
    """The wake-up row and the processor row of one idle measurement."""
    wakeups = probe_values(path, "idle_wakeups")
    seconds = probe_values(path, "idle_seconds")
    cpu = probe_values(path, "idle_cpu_percent")
    method = f"context switches of all threads, /proc/PID/task/*/status, over {seconds:.0f} s"
    table.add(f"wake-ups while idle {place}, {host}", f"{wakeups:.0f} ({wakeups / seconds:.1f} /s)", "-", method,
              f"0 over {seconds:.0f} s", wakeups == 0)
    table.add(f"processor time while idle {place}, {host}", f"{cpu:.3f} % of a core", "-",
              "/proc/PID/task/*/schedstat over the same time", "< 0.05 % of a core", cpu < 0.05)


def start_rows(table, work):
    start = os.path.join(work, "start.txt")
    true = timed(start, "true")
    gperiodic_file = os.path.join(work, "gperiodic.txt")
    gperiodic = timed(gperiodic_file, "gperiodic")
    lookup_beside_gperiodic = timed(gperiodic_file, "lookup")
    spawn = "whole process, no shell, spawn timer: median of 300 rounds interleaved with /bin/true"
    for link, prefix, met in (("static PIE", "", True), ("Debian package's dynamic link", "package_", None)):
        table.ratio(f"start to first menu, {link} (`orbitalis`, standard input the null device)",
                    timed(start, prefix + "menu"), true, "`/bin/true`", spawn, 1.1, met=met)
        table.ratio(f"one lookup, start to exit, {link} (`orbitalis < keys`, keys `a26` Enter)",
                    timed(start, prefix + "lookup"), true, "`/bin/true`", spawn + "; keys from a file", 1.2, met=met)
    table.add("one lookup beside `gperiodic 26` (Xvfb up)", ms(lookup_beside_gperiodic),
              f"`gperiodic 26`: {ms(gperiodic)}", "spawn timer, median of 60 interleaved rounds",
              f"{lookup_beside_gperiodic / gperiodic:.3f} x gperiodic", None)
    table.add("one lookup, processor time", ms(timed(start, "lookup", "cpu_median_s")),
              f"`/bin/true`: {ms(timed(start, 'true', 'cpu_median_s'))}",
              "user + system time of the same runs (wait4)", "-", None)


def memory_rows(table, work):
    rss = os.path.join(work, "rss.txt")
    true = statistics.median(named_values(rss, "true", "peak_kib"))
    kib = lambda k: f"{k / 1024:.2f} MiB"
    method = "`/usr/bin/time -f %M`, 9 rounds interleaved with /bin/true; one lookup and the cycled lookups, the larger median"
    for link, prefix, met in (("static PIE", "", True), ("Debian package's dynamic link", "package_", None)):
        peak = max(statistics.median(named_values(rss, prefix + name, "peak_kib")) for name in ("lookup", "many"))
        table.ratio(f"peak resident memory, {link}", peak, true, "`/bin/true`", method, 1.1, unit=kib, met=met)


def many_rows(table, work, lookups):
    many = os.path.join(work, "many.txt")
    with open(os.path.join(work, "many-lookups.bytes")) as f:
        size = int(f.read())
    for link, prefix, met in (("static PIE", "", True), ("Debian package's dynamic link", "package_", None)):
        for place, suffix in (("/dev/null", "null"), ("a file", "file")):
            seconds = timed(many, prefix + suffix)
            cat = timed(many, "cat_" + suffix)
            per_second = lookups / seconds
            ok = per_second >= 200000 and seconds <= 8 * cat
            table.add(f"scripted lookups into {place}, {link} ({lookups:,} cycling 103 elements x 3 searches)",
                      f"{per_second:,.0f} /s ({ms(seconds)})",
                      f"`cat` of the same {size / 1e6:.1f} MB into {place}: {ms(cat)}",
                      "whole process, keys from a file (spawn timer; median of 9 rounds interleaved with cat)",
                      f">= 200,000 /s and <= 8 x cat; {seconds / cat:.1f} x", None if met is None else ok)


def terminal_rows(table, work):
    latency_file = os.path.join(work, "latency.txt")
    latency = probe_values(latency_file, "latency_us")
    echo = probe_values(latency_file, "echo_latency_us")
    table.add("key-to-screen latency, terminal host (slowest key's median)", f"{latency:.0f} us",
              f"raw echo through the same pseudo-terminal: {echo:.0f} us",
              "write of the key to the last byte of its frame, 3 x 40 rounds, each beside 40 of the echo",
              f"< echo + 1 ms; + {latency - echo:.0f} us", latency - echo < 1000)
    bytes_file = os.path.join(work, "bytes.txt")
    first_draw = probe_values(bytes_file, "bytes_first_menu")
    there = probe_values(bytes_file, "bytes_search_and_report")
    back = probe_values(bytes_file, "bytes_back_to_menu")
    table.add("bytes from the menu to iron's report sheet (`a26` Enter typed) and back, 80x25", f"{there + back:.0f} B",
              f"first full draw: {first_draw:.0f} B", "pseudo-terminal, every byte the terminal host writes",
              "<= 2,400 B", there + back <= 2400)


def micro_lines(work):
    with open(os.path.join(work, "micro.json")) as f:
        micro = json.load(f)
    lines = []
    for b in micro["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        if b.get("label"):
            name += f" ({b['label']})"
        extra = f"; {b['bytes']:.0f} B" if "bytes" in b else ""
        lines.append(f"| micro: {name} | {b['real_time']:.0f} {b['time_unit']}{extra} | - | "
                     "Google Benchmark, median of 5 | - | info |")
    return lines


def extra_lines(work):
    """The rows the bench/*_rows.sh scripts printed, without any header of their own."""
    with open(os.path.join(work, "extra-rows.md")) as f:
        lines = [line.rstrip("\n") for line in f if line.startswith("|")]
    return [line for line in lines if not line.startswith("| measure |") and not line.startswith("|---")]


def result_of(line):
    """The last cell of a table line."""
    return line.strip().strip("|").split("|")[-1].strip()


def write_page(page, text):
    with open(page) as f:
        content = f.read()
    if PAGE_MARKER not in content:
        sys.exit(f"{page}: no line {PAGE_MARKER!r} to write the table below")
    with open(page, "w") as f:
        f.write(content[:content.index(PAGE_MARKER) + len(PAGE_MARKER)] + "\n\n" + text + "\n")


def main():
    work, lookups = sys.argv[1], int(sys.argv[2])
    page = sys.argv[3] if len(sys.argv) > 3 else None

    table = Table()
    start_rows(table, work)
    memory_rows(table, work)
    many_rows(table, work, lookups)
    for host, files in (("terminal host", "terminal"), ("window host (Xvfb)", "window")):
        for place, where in (("on the menu", "menu"), ("in a line", "line")):
            idle_rows(table, os.path.join(work, f"idle-{files}-{where}.txt"), host, place)
    terminal_rows(table, work)

    lines = [f"| {name} | {value} | {reference} | {method} | {target} | "
             f"{'info' if met is None else 'PASS' if met else 'FAIL'} |"
             for name, value, reference, method, target, met in table.rows]
    lines += micro_lines(work) + extra_lines(work)
    failed = [line.strip().strip("|").split("|")[0].strip() for line in lines if result_of(line) == "FAIL"]
    checked = sum(1 for line in lines if result_of(line) in ("PASS", "FAIL"))

    out = [f"Measured {time.strftime('%Y-%m-%d %H:%M')} on {machine()}; each figure the median of "
           "interleaved runs, each reference measured in the same run.", "",
           "| measure | orbitalis | reference (same run) | method | target | result |",
           "|---|---|---|---|---|---|"] + lines + [""]
    out.append(f"FAILED ({len(failed)} of {checked}): " + "; ".join(failed) if failed
               else f"Every target met ({checked} rows).")
    text = "\n".join(out)
    print(text)
    if page:
        write_page(page, text)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
