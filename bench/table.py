#!/usr/bin/env python3
"""Turns the measurements of bench/run.sh into its one table: each figure the median of
its repeated runs, the reference of the same run, the target and whether it is met."""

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
    """The medians over the probe's runs of the figure `name`."""
    values = []
    with open(path) as f:
        for line in f:
            key, value = line.split()
            if key == name:
                values.append(float(value))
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


def main():
    work, lookups = sys.argv[1], int(sys.argv[2])
    path = lambda name: os.path.join(work, name)

    lookup = hyperfine_median(path("lookup-orbitalis.json"))
    gperiodic = hyperfine_median(path("lookup-gperiodic.json"))
    menu = hyperfine_median(path("menu.json"), 0)
    true = hyperfine_median(path("menu.json"), 1)
    many = hyperfine_median(path("many.json"))
    per_second = lookups / many
    rss_kib = max(statistics.median(numbers(path("rss-one.all"))), statistics.median(numbers(path("rss-many.all"))))
    idle = probe_values(path("idle.txt"), "idle_cpu_percent")
    wakeups = probe_values(path("idle.txt"), "idle_wakeups_per_second")
    latency = probe_values(path("latency.txt"), "latency_us")
    first_draw = probe_values(path("bytes.txt"), "bytes_first_menu")
    there = probe_values(path("bytes.txt"), "bytes_search_and_report")
    back = probe_values(path("bytes.txt"), "bytes_back_to_menu")

    rows = [
        ("one lookup, start to exit (`a26` and Enter as standard input)", ms(lookup),
         f"`gperiodic 26`: {ms(gperiodic)}", f"<= 0.1 x gperiodic ({ms(0.1 * gperiodic)}); {lookup / gperiodic:.3f} x",
         lookup <= 0.1 * gperiodic),
        ("start to first menu (`orbitalis < /dev/null`)", ms(menu), f"`/bin/true`: {ms(true)}",
         f"<= 3 x /bin/true ({ms(3 * true)}); {menu / true:.2f} x", menu <= 3 * true),
        ("idle CPU on the menu, pseudo-terminal, 5 s", f"{idle:.3f} % of a core", f"{wakeups:.0f} wake-ups/s",
         "< 0.5 % of a core", idle < 0.5),
        ("key-to-screen latency, pseudo-terminal (slowest key's median)", f"{latency:.0f} us", "-", "< 1 ms",
         latency < 1000),
        ("bytes written from the menu to iron's report sheet (`a26` and Enter typed) and back, 80x25",
         f"{there + back:.0f} B",
         f"first full draw: {first_draw:.0f} B", "<= 4 KB (4096 B)", there + back <= 4096),
        (f"scripted lookups per second, stream host ({lookups} in one process)", f"{per_second:,.0f} /s", "-",
         ">= 20,000 /s", per_second >= 20000),
        ("peak resident memory (`/usr/bin/time -f %M`)", f"{rss_kib / 1024:.2f} MiB", "-", "< 2 MiB",
         rss_kib < 2048),
    ]

    perf = path("perf.all")
    if os.path.exists(perf) and numbers(perf):
        rows.insert(1, ("one lookup, processor time (`perf stat -e task-clock`)",
                        f"{statistics.median(numbers(perf)):.2f} ms", "-", "-", None))

    out = []
    out.append(f"Measured {time.strftime('%Y-%m-%d')} on {machine()}; "
               "each figure the median of repeated runs.")
    out.append("")
    out.append("| measure | orbitalis | reference (same run) | target | result |")
    out.append("|---|---|---|---|---|")
    for name, value, reference, target, met in rows:
        result = "info" if met is None else "PASS" if met else "MISS"
        out.append(f"| {name} | {value} | {reference} | {target} | {result} |")

    with open(path("micro.json")) as f:
        micro = json.load(f)
    for b in micro["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        if b.get("label"):
            name += f" ({b['label']})"
        extra = f"; {b['bytes']:.0f} B" if "bytes" in b else ""
        out.append(f"| micro: {name} | {b['real_time']:.0f} {b['time_unit']}{extra} | - | - | info |")
    print("\n".join(out))
    return 0 if all(row[4] is not False for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
