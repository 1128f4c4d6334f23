#!/usr/bin/python3
"""The web page's figures, each beside an empty page measured in the same run, as rows of
bench/run.sh's table (| measure | orbitalis | reference | method | target | result |):

  page weight   the folder's files (page, script, module, manifest, icon and service
                worker) compressed with gzip -9, summed;
  first frame   from the navigation's start to the page's first picture on the canvas
                (its performance mark), cache and service worker bypassed, served on
                127.0.0.1; beside it an empty page served the same way, to its load event;
  idle          the renderers' processor time (schedstat) and their main threads'
                wake-ups (context switches) over 10 s on the menu, in a line and after
                a bell, each in a browser of its own, against the same for an empty page,
                medians of five rounds interleaved;
  key to frame  from a key event's time stamp to the end of the picture's upload into the
                canvas, for keys that each change the picture (a line typed and erased);
  key to text   the same keys, to the end of the page's text update (the rows, the field).

    bench/web_bench.py WEB_FOLDER [--header]"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from cdp_browser import Browser, PageServer  # noqa: E402

LOADS = 15
IDLE_SECONDS = 10
IDLE_ROUNDS = 5  # a round the machine disturbs (a spike of wake-ups) is outvoted
CPU_SLACK = 0.002  # what the empty page itself varies by from run to run
# The browser's own work after a load (compiling, collecting) dies down, and it keeps a
# schedule of its own from the navigation on: a burst of wake-ups about 10 s after it and
# again about 30 s after, on any page, the empty one too. Every page is measured over the
# same stretch of that schedule, from IDLE_START seconds after its navigation, once its keys
# are typed: a window that began a fixed time after the keys caught the burst in some
# rounds and not in others.
IDLE_START = 12
AUTOPLAY = ["--autoplay-policy=no-user-gesture-required"]
FIRST_MARK = "performance.getEntriesByName('orbitalis-first-frame')[0]?.startTime"
FIRST_FRAME = f"({FIRST_MARK}) > 0"
KEYS = 200
EMPTY_PAGE = "<!doctype html><html lang=\"en\"><title>empty</title></html>\n"
WEIGHT_TARGET = 48 * 1024
FIRST_FRAME_RATIO = 1.6
KEY_TARGET_MS = 2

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
# The end of each text update, once the module has set the page up.
TEXT_TIMING = """
window.__texts = [];
const text = Module.page.text;
Module.page.text = function (...args) {
  const result = text.apply(this, args);
  window.__texts.push(performance.now());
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
    browser of its own (a page left behind would be measured too), from IDLE_START seconds
    after the navigation, once the page has loaded and `prepare`'s keys are typed."""
    browser = Browser(extra_flags=AUTOPLAY)
    try:
        browser.set_viewport(1300, 1040)
        navigated = time.monotonic()
        browser.call("Page.navigate", url=url)
        if prepare:
            prepare(browser)
        waited = time.monotonic() - navigated
        if waited > IDLE_START:
            sys.exit(f"web_bench: the page took {waited:.1f} s to reach its wait, past the {IDLE_START} s the idle window starts at")
        time.sleep(IDLE_START - waited)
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


def empty_loads(browser, url):
    times = []
    for _ in range(LOADS):
        browser.call("Page.navigate", url=url)
        times.append(browser.wait_for("performance.getEntriesByType('navigation')[0]?.loadEventEnd"))
    return statistics.median(times)


def key_delays(browser, url):
    """The median and slowest delay from key to frame and from key to text."""
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=KEY_TIMING)
    browser.call("Page.navigate", url=url)
    browser.wait_for("window.__frames && window.__frames.length > 0")
    # A page without its text beside the picture (an older one) is timed to its frames only.
    has_text = browser.evaluate("typeof Module.page.text === 'function'")
    browser.evaluate(TEXT_TIMING if has_text else "window.__texts = [0]")
    browser.key("n", "KeyN", text="n")
    frames, texts = [], []
    for i in range(KEYS):
        seen = browser.evaluate("[window.__frames.length, window.__texts.length]")
        if i % 2 == 0:
            browser.key("a", "KeyA", text="a")
        else:
            browser.key("Backspace", "Backspace")
        browser.wait_for(f"window.__frames.length > {seen[0]} && (!{str(has_text).lower()} || "
                         f"window.__texts.length > {seen[1]})", timeout=5)
        key, frame, text = browser.evaluate("[window.__keys.at(-1), window.__frames.at(-1), window.__texts.at(-1)]")
        frames.append(frame - key)
        texts.append(text - key)
    if not has_text:
        return (statistics.median(frames), max(frames)), (float("nan"), float("nan"))
    return (statistics.median(frames), max(frames)), (statistics.median(texts), max(texts))


def main():
    folder = sys.argv[1]
    server = PageServer(folder)
    # The empty page, served as the page is, from a folder of its own.
    empty_folder = tempfile.mkdtemp(prefix="orbitalis-empty-page-")
    with open(os.path.join(empty_folder, "index.html"), "w") as f:
        f.write(EMPTY_PAGE)
    empty_server = PageServer(empty_folder)
    empty_url = empty_server.url + "index.html"
    browser = Browser()
    try:
        browser.call("Page.enable")
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        # A first visit each time: the worker the page installs would answer from its cache.
        browser.call("Network.setBypassServiceWorker", bypass=True)
        browser.set_viewport(1300, 1040)
        url = server.url + "index.html"
        weight = page_weight(folder)
        # Interleaved, so that a load on the machine weighs on both alike.
        firsts, empties = [], []
        for _ in range(3):
            firsts.append(first_frames(browser, url))
            empties.append(empty_loads(browser, empty_url))
        first, empty_load = statistics.median(firsts), statistics.median(empties)
        (key_median, key_max), (text_median, text_max) = key_delays(browser, url)
    finally:
        browser.close()
    try:
        # Rounds of the empty page and the three waits interleaved, each figure their median:
        # a busy moment of the machine then weighs on one round of each, not on one row.
        waits = (("on the menu", on_menu), ("in a line", in_a_line), ("after a bell", after_a_bell))
        rounds = [[idle(empty_url)] + [idle(url, prepare) for _, prepare in waits] for _ in range(IDLE_ROUNDS)]

        def median_of(column):
            return (statistics.median(r[column][0] for r in rounds), statistics.median(r[column][1] for r in rounds))
        empty = median_of(0)
        idles = [(where, median_of(i + 1)) for i, (where, _) in enumerate(waits)]
    finally:
        server.close()
        empty_server.close()
        shutil.rmtree(empty_folder, ignore_errors=True)

    rows = [
        ("web page weight", f"{weight / 1024:.1f} KB ({weight} B)", "-",
         "gzip -9 of each of its files (page, script, module, manifest, icon, service worker), summed",
         f"<= 48 KB ({WEIGHT_TARGET:,} B)", weight <= WEIGHT_TARGET),
        ("web page first frame", f"{first:.1f} ms", f"empty page loaded: {empty_load:.1f} ms",
         "headless chromium, served on 127.0.0.1, cache and service worker bypassed: navigation start to the "
         f"first picture's performance mark (the empty page's load event), medians of {LOADS}, "
         "3 rounds interleaved, their median",
         f"<= {FIRST_FRAME_RATIO} x the empty page; {first / empty_load:.2f} x",
         first <= FIRST_FRAME_RATIO * empty_load),
    ] + [
        (f"web page idle {where}", f"{cpu * 1000:.1f} ms CPU, {wakeups:g} wake-ups",
         f"empty page: {empty[0] * 1000:.1f} ms CPU, {empty[1]:g} wake-ups",
         f"renderers' processor time (schedstat) and main-thread context switches over {IDLE_SECONDS} s "
         f"from {IDLE_START} s after the navigation, "
         f"each page in a browser of its own, medians of {IDLE_ROUNDS} rounds interleaved with the empty page", "the empty page's, within 2 ms and 2 wake-ups",
         wakeups <= empty[1] + 2 and cpu <= empty[0] + CPU_SLACK) for where, (cpu, wakeups) in idles
    ] + [
        ("web page key to frame", f"{key_median:.2f} ms", f"slowest: {key_max:.2f} ms",
         f"key event's time stamp to the end of the canvas upload, {KEYS} keys typed and erased, median",
         f"< {KEY_TARGET_MS} ms", key_median < KEY_TARGET_MS),
        ("web page key to text", f"{text_median:.2f} ms", f"slowest: {text_max:.2f} ms",
         "the same keys, to the end of the page's text update (rows, live region, field)",
         f"< {KEY_TARGET_MS} ms", text_median < KEY_TARGET_MS),
    ]
    if "--header" in sys.argv:
        print("| measure | orbitalis | reference (same run) | method | target | result |")
        print("|---|---|---|---|---|---|")
    for name, value, reference, method, target, met in rows:
        print(f"| {name} | {value} | {reference} | {method} | {target} | {'PASS' if met else 'FAIL'} |")
    return 0 if all(row[5] for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
