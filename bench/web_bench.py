#!/usr/bin/python3
"""The web page's figures, each beside an empty page measured in the same run, as rows of
bench/run.sh's table (| measure | orbitalis | reference | method | target | result |):

  page weight   the folder's files compressed with gzip -9, summed;
  first frame   from the navigation's start to the page's first picture on the canvas
                (its performance mark), cache off, served on 127.0.0.1; the empty page's
                load event beside it;
  idle          the renderers' processor time (schedstat) and their main threads'
                wake-ups (context switches) over 10 s on the menu, in a line and after
                a bell, each in a browser of its own, against the same for an empty page;
  key to frame  from a key event's time stamp to the end of the picture's upload into the
                canvas, for keys that each change the picture (a line typed and erased).

    bench/web_bench.py WEB_FOLDER [--header]"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from cdp_browser import Browser, PageServer  # noqa: E402

LOADS = 15
IDLE_SECONDS = 10
CPU_SLACK = 0.002  # what the empty page itself varies by from run to run
SETTLE_SECONDS = 5  # the browser's own work after a load (compiling, collecting) dies down
AUTOPLAY = ["--autoplay-policy=no-user-gesture-required"]
FIRST_MARK = "performance.getEntriesByName('orbitalis-first-frame')[0]?.startTime"
FIRST_FRAME = f"({FIRST_MARK}) > 0"
KEYS = 200
EMPTY_PAGE = "data:text/html,<!doctype html><title>empty</title>"

# Key-down times and the end of each upload of the picture, in the page's clock.
KEY_TIMING = """
window.__keys = []; window.__frames = [];
addEventListener('keydown', e => window.__keys.push(e.timeStamp), true);
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  const result = put.apply(this, args);
  window.__frames.push(performance.now());
  return result;
};
"""


def page_weight(folder):
    total = 0
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def renderers(browser):
    info = browser.call("SystemInfo.getProcessInfo", session=False)["processInfo"]
    return [p for p in info if p["type"] == "renderer"]


def cpu_seconds(pid):
    """The processor time of every thread of the process, from the scheduler (nanoseconds)."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:  # the thread ended meanwhile
            pass
    return total / 1e9


def main_thread_switches(pid):
    switches = 0
    with open(f"/proc/{pid}/task/{pid}/status") as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    return switches


def idle(url, prepare=None):
    """Processor time (s) and main-thread wake-ups of the renderers over IDLE_SECONDS, in a
    browser of its own (a page left behind would be measured too), once the page has
    settled after loading and after `prepare`'s keys."""
    browser = Browser(extra_flags=AUTOPLAY)
    try:
        browser.set_viewport(1300, 1040)
        browser.call("Page.navigate", url=url)
        if prepare:
            prepare(browser)
        time.sleep(SETTLE_SECONDS)
        pids = [p["id"] for p in renderers(browser)]
        before = {pid: (cpu_seconds(pid), main_thread_switches(pid)) for pid in pids}
        time.sleep(IDLE_SECONDS)
        cpu = wakeups = 0
        for pid in pids:
            cpu += cpu_seconds(pid) - before[pid][0]
            wakeups += main_thread_switches(pid) - before[pid][1]
        return cpu, wakeups
    finally:
        browser.close()


def on_menu(browser):
    browser.wait_for(FIRST_FRAME)


def in_a_line(browser):
    on_menu(browser)
    browser.key("n", "KeyN", text="n")


# Quit and a key start the program again, and its start bell now sounds: the audio must
# be suspended again afterwards.
def after_a_bell(browser):
    on_menu(browser)
    browser.key("q", "KeyQ", text="q")
    browser.wait_for("!document.getElementById('notice').hidden")
    browser.key("x", "KeyX", text="x")
    browser.wait_for("document.getElementById('notice').hidden")


def first_frames(browser, url):
    times = []
    for _ in range(LOADS):
        browser.call("Page.navigate", url=url)
        value = browser.wait_for(FIRST_MARK)
        times.append(value)
    return statistics.median(times)


def empty_loads(browser):
    times = []
    for _ in range(LOADS):
        browser.call("Page.navigate", url=EMPTY_PAGE)
        times.append(browser.wait_for("performance.getEntriesByType('navigation')[0]?.loadEventEnd"))
    return statistics.median(times)


def key_to_frame(browser, url):
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=KEY_TIMING)
    browser.call("Page.navigate", url=url)
    browser.wait_for("window.__frames && window.__frames.length > 0")
    browser.key("n", "KeyN", text="n")
    delays = []
    for i in range(KEYS):
        frames = browser.evaluate("window.__frames.length")
        if i % 2 == 0:
            browser.key("a", "KeyA", text="a")
        else:
            browser.key("Backspace", "Backspace")
        browser.wait_for(f"window.__frames.length > {frames}", timeout=5)
        delays.append(browser.evaluate("window.__frames.at(-1) - window.__keys.at(-1)"))
    return statistics.median(delays), max(delays)


def main():
    folder = sys.argv[1]
    server = PageServer(folder)
    browser = Browser()
    try:
        browser.call("Page.enable")
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        browser.set_viewport(1300, 1040)
        url = server.url + "index.html"
        weight = page_weight(folder)
        first = first_frames(browser, url)
        empty_load = empty_loads(browser)
        key_median, key_max = key_to_frame(browser, url)
    finally:
        browser.close()
    try:
        empty = idle(EMPTY_PAGE)
        idles = [(where, idle(url, prepare)) for where, prepare in
                 (("on the menu", on_menu), ("in a line", in_a_line), ("after a bell", after_a_bell))]
    finally:
        server.close()

    rows = [
        ("web page weight", f"{weight / 1024:.1f} KB ({weight} B)", "-", "gzip -9 of each of its files, summed",
         "<= 60 KB (61,440 B)", weight <= 60 * 1024),
        ("web page first frame", f"{first:.1f} ms", f"empty page loaded: {empty_load:.1f} ms",
         f"headless chromium, served on 127.0.0.1, cache off: navigation start to the first picture's "
         f"performance mark, median of {LOADS}", "<= 100 ms", first <= 100),
    ] + [
        (f"web page idle {where}", f"{cpu * 1000:.1f} ms CPU, {wakeups} wake-ups",
         f"empty page: {empty[0] * 1000:.1f} ms CPU, {empty[1]} wake-ups",
         f"renderers' processor time (schedstat) and main-thread context switches over {IDLE_SECONDS} s, "
         "each page in a browser of its own", "the empty page's, within 2 ms and 2 wake-ups",
         wakeups <= empty[1] + 2 and cpu <= empty[0] + CPU_SLACK) for where, (cpu, wakeups) in idles
    ] + [
        ("web page key to frame", f"{key_median:.2f} ms", f"slowest: {key_max:.2f} ms",
         f"key event's time stamp to the end of the canvas upload, {KEYS} keys typed and erased, median",
         "< 2 ms", key_median < 2),
    ]
    if "--header" in sys.argv:
        print("| measure | orbitalis | reference (same run) | method | target | result |")
        print("|---|---|---|---|---|---|")
    for name, value, reference, method, target, met in rows:
        print(f"| {name} | {value} | {reference} | {method} | {target} | {'PASS' if met else 'FAIL'} |")
    return 0 if all(row[5] for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
