#!/usr/bin/env python3
"""Turns the measurements of bench/run.sh into its one table: each figure the median of
its repeated runs, the reference of the same run, the method, the target and whether it is
met. The exit status is 1 when a target is missed."""

import json
import os
import statistics
import subprocess
import sys
import time


def hyperfine_median(path, index=0):
    with open(path) as f:
        return json.load(f)["results"][index]["median"]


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


def numbers(path):
    with open(path) as f:
        return [float(line) for line in f if line.strip()]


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
    return f"nproc {nproc}, {cpu}"


def idle_rows(path, host, place):
    """The wake-up row and the processor row of one idle measurement."""
    wakeups = probe_values(path, "idle_wakeups")
    seconds = probe_values(path, "idle_seconds")
    cpu = probe_values(path, "idle_cpu_percent")
    method = ("context switches of all threads, /proc/PID/task/*/status, over "
              f"{seconds:.0f} s")
    return [
        (f"wake-ups while idle {place}, {host}", f"{wakeups:.0f} ({wakeups / seconds:.1f} /s)", "-", method,
         f"0 over {seconds:.0f} s", wakeups == 0),
        (f"processor time while idle {place}, {host}", f"{cpu:.3f} % of a core", "-",
         "/proc/PID/task/*/schedstat over the same time", "< 0.05 % of a core", cpu < 0.05),
    ]


def main():
    work, lookups = sys.argv[1], int(sys.argv[2])
    path = lambda name: os.path.join(work, name)

    lookup = probe_values(path("lookup-orbitalis.txt"), "wall_median_s")
    lookup_cpu = probe_values(path("lookup-orbitalis.txt"), "cpu_median_s")
    gperiodic = probe_values(path("lookup-gperiodic.txt"), "wall_median_s")
    menu = hyperfine_median(path("menu.json"), 0)
    true = hyperfine_median(path("menu.json"), 1)
    many = probe_values(path("many-orbitalis.txt"), "wall_median_s")
    cat = probe_values(path("many-cat.txt"), "wall_median_s")
    with open(path("many-lookups.bytes")) as f:
        many_bytes = int(f.read())
    per_second = lookups / many
    rss_kib = max(statistics.median(numbers(path(f"rss-{name}.all")))
                  for name in ("one-lookup.keys", "many-lookups.keys"))
    latency = probe_values(path("latency.txt"), "latency_us")
    first_draw = probe_values(path("bytes.txt"), "bytes_first_menu")
    there = probe_values(path("bytes.txt"), "bytes_search_and_report")
    back = probe_values(path("bytes.txt"), "bytes_back_to_menu")

    spawn = "whole process, no shell, keys from a file (spawn timer; median of 300, 60 for gperiodic)"
    rows = [
        ("one lookup, start to exit (`orbitalis < keys`, keys `a26` Enter)", ms(lookup),
         f"`gperiodic 26` (Xvfb up): {ms(gperiodic)}", spawn,
         f"<= 0.05 x gperiodic ({ms(0.05 * gperiodic)}); {lookup / gperiodic:.3f} x", lookup <= 0.05 * gperiodic),
        ("one lookup, processor time", ms(lookup_cpu), "-", "user + system time of the same runs (wait4)", "-",
         None),
        ("start to first menu (`orbitalis`, standard input the null device)", ms(menu), f"`/bin/true`: {ms(true)}",
         "hyperfine -N, median of 300", f"<= 1.5 x /bin/true ({ms(1.5 * true)}); {menu / true:.2f} x",
         menu <= 1.5 * true),
    ]
    rows += idle_rows(path("idle-terminal-menu.txt"), "terminal host", "on the menu")
    rows += idle_rows(path("idle-terminal-line.txt"), "terminal host", "in a line")
    rows += idle_rows(path("idle-window-menu.txt"), "window host (Xvfb)", "on the menu")
    rows += idle_rows(path("idle-window-line.txt"), "window host (Xvfb)", "in a line")
    rows += [
        ("key-to-screen latency, terminal host (slowest key's median)", f"{latency:.0f} us", "-",
         "pseudo-terminal, write of the key to the last byte of its frame, 3 x 40 rounds", "< 1 ms",
         latency < 1000),
        ("bytes from the menu to iron's report sheet (`a26` Enter typed) and back, 80x25", f"{there + back:.0f} B",
         f"first full draw: {first_draw:.0f} B", "pseudo-terminal, every byte the terminal host writes",
         "<= 2,400 B", there + back <= 2400),
        (f"scripted lookups per second, stream host ({lookups:,} cycling 103 elements x 3 searches)",
         f"{per_second:,.0f} /s",
         f"`cat` of the same {many_bytes / 1e6:.1f} MB: {ms(cat)}; orbitalis {many / cat:.1f} x cat",
         "whole process, keys from a file, output to /dev/null (spawn timer; median of 7)", ">= 100,000 /s",
         per_second >= 100000),
        ("peak resident memory", f"{rss_kib / 1024:.2f} MiB", "-",
         "`/usr/bin/time -f %M`, one lookup and the cycled lookups, median of 5 each, the larger",
         "< 1.5 MiB", rss_kib < 1.5 * 1024),
    ]

    out = []
    out.append(f"Measured {time.strftime('%Y-%m-%d')} on {machine()}; "
               "each figure the median of repeated runs.")
    out.append("")
    out.append("| measure | orbitalis | reference (same run) | method | target | result |")
    out.append("|---|---|---|---|---|---|")
    for name, value, reference, method, target, met in rows:
        result = "info" if met is None else "PASS" if met else "FAIL"
        out.append(f"| {name} | {value} | {reference} | {method} | {target} | {result} |")

    with open(path("micro.json")) as f:
        micro = json.load(f)
    for b in micro["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        if b.get("label"):
            name += f" ({b['label']})"
        extra = f"; {b['bytes']:.0f} B" if "bytes" in b else ""
        out.append(f"| micro: {name} | {b['real_time']:.0f} {b['time_unit']}{extra} | - | "
                   "Google Benchmark, median of 5 | - | info |")
    with open(path("extra-rows.md")) as f:
        out += [line.rstrip("\n") for line in f if line.startswith("|")]
    print("\n".join(out))
    return 0 if all(row[5] is not False for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
