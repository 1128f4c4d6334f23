#!/usr/bin/python3
"""The web page in Debian's chromium, headless: the page served on 127.0.0.1, keys typed
through the DevTools protocol, and every device pixel of each screenshot compared with
the raster the native program shows on the headless host for the same keystrokes; what
the accessibility tree then shows (the live region, the focus, the edited line's field);
text from a soft keyboard, a tap, an offline reload, and sizes with no picture at all.

    web_page_test.py WEB_FOLDER WEB_EXPECT

Each case loads the page afresh; a screenshot or the tree is looked at again until it
matches or a deadline passes (the page answers a key within milliseconds, but nothing
says when)."""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from cdp_browser import ALT, CTRL, SHIFT, Browser, PageServer  # noqa: E402

# Counts the tones the page starts and keeps its audio contexts, so the bell can be seen.
AUDIO_WATCH = """
window.__tones = 0; window.__audio = [];
const Original = window.AudioContext;
window.AudioContext = class extends Original {
  constructor(...args) { super(...args); window.__audio.push(this); }
};
const start = OscillatorNode.prototype.start;
OscillatorNode.prototype.start = function (...args) { window.__tones++; return start.apply(this, args); };
"""

# The US layout's places of the characters the cases type.
PUNCTUATION_CODES = {" ": "Space", "-": "Minus", ".": "Period", ",": "Comma", "'": "Quote", "/": "Slash"}
# Characters beyond ASCII, each as a key of some layout sends it, and its code-page-437 code.
CP437 = {"é": ("Digit2", 130), "ß": ("Minus", 225), "ü": ("BracketLeft", 129), "£": ("Digit3", 156),
         "ñ": ("Semicolon", 164), "Ω": ("KeyZ", 234), "½": ("Digit5", 171)}
NAMED = {"Enter": ("Enter", "c13", "\r"), "Escape": ("Escape", "c27", None),
         "Backspace": ("Backspace", "c8", None), "Tab": ("Tab", "c9", None),
         "ArrowLeft": ("ArrowLeft", "x75", None), "ArrowRight": ("ArrowRight", "x77", None),
         "Home": ("Home", "x71", None), "End": ("End", "x79", None),
         "Insert": ("Insert", "x82", None), "Delete": ("Delete", "x83", None)}


def char_key(c):
    """A printable character as the key event of its key, and the keystroke it types."""
    if c in CP437:
        code, cp = CP437[c]
        return (c, code, 0, c), f"c{cp}"
    if c.isalpha():
        return (c, "Key" + c.upper(), SHIFT if c.isupper() else 0, c), f"c{ord(c)}"
    if c.isdigit():
        return (c, "Digit" + c, 0, c), f"c{ord(c)}"
    return (c, PUNCTUATION_CODES[c], 0, c), f"c{ord(c)}"


def typed(text):
    return [char_key(c) for c in text]


def named(name, modifiers=0):
    code, keystroke, text = NAMED[name]
    return (name, code, modifiers, text), keystroke


def ctrl_left():
    return ("ArrowLeft", "ArrowLeft", CTRL, None), "x115"


def ctrl_end():
    return ("End", "End", CTRL, None), "x117"


def ctrl_letter(letter):
    return (letter, "Key" + letter.upper(), CTRL, None), f"c{ord(letter) - ord('a') + 1}"


class Session:
    def __init__(self, browser, server, expect, folder):
        self.browser, self.server, self.expect, self.folder = browser, server, expect, folder
        self.server_folder = server.folder
        self.keystrokes = []
        self.shots = 0
        self.failures = []

    def load(self, width, height, ratio=1, mobile=False):
        self.keystrokes = []
        self.browser.set_viewport(width, height, ratio, mobile)
        self.browser.open(self.server.url + "index.html", before_load=AUDIO_WATCH)
        if not self.browser.wait_for("performance.getEntriesByName('orbitalis-first-frame').length"):
            raise RuntimeError("the page never drew its first frame")

    def press(self, steps, expected=True):
        """Types the keys; their keystrokes join the script the native program is given,
        unless they only end the program or start it again (expected=False)."""
        for (key, code, modifiers, text), keystroke in steps:
            self.browser.key(key, code, modifiers, text)
            if expected:
                self.keystrokes.append(keystroke)

    def check(self, name, skip=None, bells=None):
        """The screenshot against the native program's picture, polled with a deadline."""
        args = []
        if skip:
            args = ["--skip", ",".join(str(v) for v in skip)]
        deadline = time.monotonic() + 5
        while True:
            self.shots += 1
            shot = os.path.join(self.folder, f"shot{self.shots}.png")
            self.browser.screenshot(shot)
            result = subprocess.run([self.expect, shot, *args, *self.keystrokes], capture_output=True, text=True)
            if result.returncode == 0 or time.monotonic() > deadline:
                break
            time.sleep(0.02)
        if result.returncode != 0:
            self.failures.append(f"{name}: {result.stdout.strip()} {result.stderr.strip()} (see {shot})")
        if bells is not None:
            want = int(result.stdout.split()[1])
            got = self.browser.wait_for(f"window.__tones >= {want} && window.__tones", timeout=2)
            if got != want:
                self.failures.append(f"{name}: {got} tones started, the program rang {want} bells")
        return result.returncode == 0

    def notice(self):
        """The ending notice's text and its place in device pixels, once it shows."""
        self.browser.wait_for("!document.getElementById('notice').hidden", timeout=5)
        return self.browser.evaluate(
            "(() => { const n = document.getElementById('notice'), r = n.getBoundingClientRect(),"
            " d = devicePixelRatio; return n.hidden ? null : [n.textContent, Math.floor(r.left * d),"
            " Math.floor(r.top * d), Math.ceil(r.width * d), Math.ceil(r.height * d)]; })()")

    def expect_true(self, name, condition):
        if not condition:
            self.failures.append(name)


def run_cases(s):
    # The menu after the start: the wait message's bell sounded as one tone, and the
    # audio suspended again once it ended. Letterboxed: 1300x1040 holds the 2x5 picture.
    s.load(1300, 1040)
    s.check("menu with the start bell", bells=True)
    s.expect_true("the audio is suspended after the tone",
                  s.browser.wait_for("window.__audio.length > 0 && window.__audio.every(a => a.state === 'suspended')",
                                     timeout=5))

    # A report sheet: S, a symbol, Enter.
    s.press(typed("sfe") + [named("Enter")])
    s.check("report sheet of Fe")
    s.press(typed("x"))
    s.check("any key goes back to the menu")

    # Keys the menu ignores, Ctrl-Break from Pause, and a line the field rules refuse.
    s.press([(("F1", "F1", 0, None), "x59"), (("x", "KeyX", ALT, None), "x45")] + typed("a12,3")
            + [named("Enter")])
    s.check("Redo from start after keys the menu ignores")
    s.press([(("Pause", "Pause", CTRL, None), "brk")])
    s.check("Ctrl-Break from Pause with Ctrl")

    # Editing keys in a name: moving, deleting, inserting and overwriting, then the search.
    s.load(1300, 1040)
    s.press(typed("n") + typed("hxdrgen") + [named("Home"), named("ArrowRight"), named("Delete")] + typed("y")
            + [named("ArrowRight"), named("ArrowRight")] + typed("o") + [named("Insert")] + typed("g")
            + [named("Backspace")] + [ctrl_left(), named("End"), named("ArrowLeft")])
    s.check("a name being edited, the mark at the cursor")
    s.press([ctrl_left(), ctrl_end()] + typed("hydrogen") + [named("Escape")] + typed("Oxygen")
            + [named("Tab"), named("Backspace"), named("Enter")])
    s.check("report sheet of O after Esc, Tab and Backspace")

    # Characters beyond ASCII reach the line through code page 437.
    s.load(1300, 1040)
    s.press(typed("n") + typed("éßü £ñΩ½"))
    s.check("code page 437 characters in the line")
    s.press([named("Enter")])
    s.check("not found for the typed name")

    # Device pixels at ratio 2: 700x560 CSS pixels are 1400x1120 device pixels.
    s.load(700, 560, ratio=2)
    s.check("menu at devicePixelRatio 2")
    s.press(typed("a26") + [named("Enter")])
    s.check("report sheet at devicePixelRatio 2")
    # At ratio 1.5 the picture's place is at fractions of CSS pixels: 999x777 CSS pixels
    # are 1499x1166 device pixels, the 2x5 picture at 109,83, and no edge may be blended.
    s.load(999, 777, ratio=1.5)
    s.press(typed("nzinc") + [named("Home")])
    s.check("a name being typed at devicePixelRatio 1.5")
    # Where even 2x5 does not fit (1024x700, 700x300 at ratio 2), the picture is scaled
    # as the window scales it, sharp bilinear, and every device pixel is still the one
    # the native scaling gives.
    s.load(1024, 700)
    s.press(typed("sau") + [named("Enter")])
    s.check("report sheet of Au at 1024x700, sharp bilinear")
    s.load(700, 300, ratio=2)
    s.press(typed("nneo"))
    s.check("a name being typed at 1400x600 device pixels, sharp bilinear")
    # A new size and pixel ratio place the picture again, while the program waits.
    s.browser.set_viewport(1920, 1500, 1)
    s.check("the report sheet placed again at 3x7 after a resize")

    # Ctrl-C breaks the line; the key of "Hit any key to return to system" ends the program,
    # the message stays on the picture and in the notice, and a key starts it again.
    s.load(1300, 1040)
    s.press(typed("sab") + [ctrl_letter("c")])
    s.check("*Break* and the wait for a key")
    s.press(typed("x"), expected=False)
    notice = s.notice()
    s.expect_true(f"the break's notice names it and offers a new start: {notice}",
                  notice and "*Break*" in notice[0] and "start it again" in notice[0])
    if notice:
        s.check("the break's message stays after the ending", skip=notice[1:])
    s.press(typed("z"), expected=False)
    s.keystrokes = []
    s.browser.wait_for("document.getElementById('notice').hidden", timeout=5)
    s.check("started again without a reload")

    # Quit leaves the cleared text screen; a key starts again.
    s.load(1300, 1040)
    s.press(typed("q"))
    notice = s.notice()
    s.expect_true(f"quit's notice offers a new start: {notice}", notice and "start it again" in notice[0])
    if notice:
        s.check("quit leaves the cleared text screen", skip=notice[1:])
    s.press(typed("q"), expected=False)
    s.keystrokes = []
    s.check("started again after quit")

    # Opened as a file, where browsers fetch no module, the page says it must be served.
    s.browser.open("file://" + os.path.join(os.path.abspath(s.server_folder), "index.html"))
    # Polled while the file loads, so the notice may not be parsed yet; shown, not only unhidden.
    text = s.browser.wait_for(SHOWN_NOTICE, timeout=5)
    s.expect_true(f"opened as a file the page says it must be served: {text}", text and "must be served" in text)


# The notice's text once it is on the page to be seen (the page itself too).
SHOWN_NOTICE = "(n => n && !n.hidden && n.getClientRects().length > 0 && n.textContent)(document.getElementById('notice'))"
WAIT = "Accesing data...please wait."
MENU = ("* * * * * * ORBITALIS * * * * * * v 1.01\n1) Search by Element (N)ame\n2) Search by Element (S)ymbol\n"
        "3) Search by (A)tomic Number\n(Q)uit to DOS")
IRON = ("iron's report sheet...\nVIIIB\n26\nFe\n55.845\nHeat of Fusion: 13.8 kJ/mol\n"
        "Description: transition element\nAtomic Radius: 126 picometers\nDensity: 7.874 g/cm^3\n"
        "Melting Point: 1535 deg. Celcius\nBoiling Point: 2750 deg. Celcius\nMajor Oxidation States: 2+ 3+\n"
        "Electron Configuration: [Ar]3d(6)4s(2)\nPress any key...")
NAME_PROMPT, SYMBOL_PROMPT, NUMBER_PROMPT = ("What is the name of the element?", "What is the element symbol?",
                                             "What is the atomic number?")
ENDED = "ORBITALIS has ended. Press any key to start it again."
CONSOLE = ("application", "ORBITALIS console")
FIELD = ("textbox", "Line being typed")


def field_row(prompt, line):
    return " " * 16 + prompt + " " + line


def heard(browser):
    """What assistive technology gets: the live region's entries, the focused node's role and
    name, and the field's value and caret while it has the focus."""
    nodes = browser.accessibility_tree()

    def text(node):
        if node.get("role", {}).get("value") == "StaticText":
            return node.get("name", {}).get("value", "")
        return "".join(text(nodes[c]) for c in node.get("childIds", []) if c in nodes)

    def prop(node, name):
        return next((p["value"].get("value") for p in node.get("properties", []) if p["name"] == name), None)

    live = next(n for n in nodes.values() if prop(n, "live") == "polite")
    entries = [text(nodes[c]) for c in live.get("childIds", []) if c in nodes]
    # The document has the focus too: the element holding it is the focused node within.
    holder = next((n for n in nodes.values()
                   if prop(n, "focused") and n.get("role", {}).get("value") != "RootWebArea"), None)
    focused = holder and (holder.get("role", {}).get("value"), holder.get("name", {}).get("value"))
    field = None
    if focused == FIELD:
        value = holder.get("value", {}).get("value", "")
        field = (value, browser.evaluate("document.getElementById('line').selectionStart"))
    return {"said": entries, "focused": focused, "field": field}


def expect_heard(s, name, want, timeout=5):
    deadline = time.monotonic() + timeout
    while True:
        got = heard(s.browser)
        if got == want or time.monotonic() > deadline:
            break
        time.sleep(0.02)
    if got != want:
        s.failures.append(f"{name}: the accessibility tree shows {got}, expected {want}")


def run_text_cases(s):
    """Key scripts and what the accessibility tree then shows, for sessions a screen reader
    user would have: the live region keeps its last three entries."""
    cases = [
        ("the menu, the focus on the console", [], [WAIT, MENU], CONSOLE, None),
        ("a search typed and edited (Left, Backspace, Ins): nothing of it said, the field mirrors it",
         typed("n") + typed("hxdrgen") + [named("ArrowLeft"), named("Backspace"), named("Insert")] + typed("o"),
         [WAIT, MENU, NAME_PROMPT], FIELD, (field_row(NAME_PROMPT, "hxdrgon"), 55)),
        ("a report sheet, the focus back on the console", typed("sfe") + [named("Enter")],
         [MENU, SYMBOL_PROMPT, IRON], CONSOLE, None),
        ("the not-found screen", typed("nxyz") + [named("Enter")],
         [MENU, NAME_PROMPT, "Element was not found!\nPress any key..."], CONSOLE, None),
        ("Redo from start and the prompt", typed("a12,3") + [named("Enter")],
         [MENU, NUMBER_PROMPT, "Redo from start\n" + NUMBER_PROMPT], FIELD, (NUMBER_PROMPT + " ", 27)),
        ("a break", typed("sab") + [ctrl_letter("c")],
         [SYMBOL_PROMPT, "*Break*", "Hit any key to return to system"], CONSOLE, None),
        # The key of "Hit any key" after its pause (a key typed ahead of it is dropped).
        ("the ending after a break", None,
         ["*Break*", "Hit any key to return to system", "*Break*\n" + ENDED], CONSOLE, None),
        ("the ending after quit", typed("q"), [WAIT, MENU, ENDED], CONSOLE, None),
        ("the unknown-value marker said as a word", typed("a87") + [named("Enter")],
         [MENU, NUMBER_PROMPT, "francium's report sheet...\nIA\n87\nFr\n223.0198\nHeat of Fusion: unknown kJ/mol\n"
          "Description: alkali earth metal\nAtomic Radius: 270 picometers\nDensity: unknown g/cm^3\n"
          "Melting Point: 27 deg. Celcius\nBoiling Point: 677 deg. Celcius\nMajor Oxidation States: 1+\n"
          "Electron Configuration: [Rn]7s(1)\nPress any key..."], CONSOLE, None),
    ]
    for name, steps, said, focused, field in cases:
        if steps is None:  # goes on from the case before
            steps = typed("x")
        else:
            s.load(1300, 1040)
        s.press(steps, expected=False)
        expect_heard(s, name, {"said": said, "focused": focused, "field": field})
    s.expect_true("the page is in English, titled ORBITALIS, its canvas hidden from assistive technology",
                  s.browser.evaluate("document.documentElement.lang === 'en' && document.title === 'ORBITALIS' && "
                                     "document.getElementById('screen').getAttribute('aria-hidden') === 'true'"))
    rows = s.browser.evaluate("document.getElementById('rows').textContent")
    s.expect_true(f"the hidden rows are the screen's text: {rows!r}", "francium's report sheet..." in rows
                  and rows.count("\n") == 25 and "Density: ──── g/cm^3" in rows)


def soft_keyboard(s, *steps):
    """Input a soft keyboard sends without key events: committed text, or an input event of
    the kind given (a Backspace, a line break)."""
    for step in steps:
        if step in ("deleteContentBackward", "insertLineBreak"):
            s.browser.evaluate("document.getElementById('line').dispatchEvent(new InputEvent('beforeinput', "
                               f"{{inputType: '{step}', cancelable: true, bubbles: true}}))")
        else:
            s.browser.insert_text(step)


def run_touch_cases(s):
    """A phone: a tap gives the field the focus (the keyboard comes up), and text inserted as
    a soft keyboard inserts it reaches the program once, Enter and Backspace as those keys."""
    s.load(1300, 1040)
    s.browser.evaluate("document.activeElement.blur()")
    s.browser.tap(650, 520)
    s.expect_true("a tap focuses the field", s.browser.wait_for(
        "document.activeElement === document.getElementById('line')", timeout=5))
    soft_keyboard(s, "s", "fx", "deleteContentBackward", "e")
    s.keystrokes = ["c115", "c102", "c120", "c8", "c101"]
    s.check("text from a soft keyboard typed into the line")
    expect_heard(s, "the field mirrors the soft keyboard's line", {
        "said": [WAIT, MENU, SYMBOL_PROMPT], "focused": FIELD, "field": (field_row(SYMBOL_PROMPT, "fe"), 46)})
    soft_keyboard(s, "insertLineBreak")
    s.keystrokes.append("c13")
    s.check("a soft keyboard's line break is Enter")
    # After the line the focus stays in the field, where the tap put it: the keyboard stays up.
    expect_heard(s, "the report sheet after the soft keyboard's Enter",
                 {"said": [MENU, SYMBOL_PROMPT, IRON], "focused": FIELD, "field": ("", 0)})
    soft_keyboard(s, "x", "nhe\r")  # a key on the sheet, then a pasted line with its line end
    s.keystrokes += ["c120", "c110", "c104", "c101", "c13"]
    s.check("a pasted line with its line end")
    # A phone held upright: the picture fits the width, by the same rule.
    s.load(390, 844, ratio=3, mobile=True)
    s.check("the menu across a phone's width")
    s.browser.call("Emulation.setTouchEmulationEnabled", enabled=False)


def run_no_picture_sizes(s):
    """A page a device pixel or two across has a picture of no pixels: nothing is drawn and
    the page keeps running, and it shows the picture again once it grows."""
    s.load(1300, 1040)
    s.press(typed("nzi"))
    for width, height, ratio in ((1, 1, 1), (1, 640, 1), (640, 1, 1), (2, 2, 0.5), (1300, 1040, 1)):
        s.browser.set_viewport(width, height, ratio)
        s.browser.evaluate("new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)))")
    s.press(typed("nc") + [named("Enter")])
    s.check("the report sheet of Zn after sizes with no picture")
    s.expect_true("no internal error after sizes with no picture",
                  s.browser.evaluate("document.getElementById('notice').hidden"))


def run_broken_module_case(s):
    """A module the browser cannot compile (a download cut short) stops the page before its
    first picture, and the page says so rather than staying black."""
    folder = tempfile.mkdtemp(prefix="orbitalis-broken-module-")
    shutil.copytree(s.server_folder, folder, dirs_exist_ok=True)
    with open(os.path.join(folder, "orbitalis.wasm"), "r+b") as module:
        module.truncate(4096)
    server = PageServer(folder)
    try:
        s.browser.open(server.url + "index.html")
        text = s.browser.wait_for(SHOWN_NOTICE, timeout=5)
        s.expect_true(f"a broken module's page says it stopped: {text}", text and "internal error" in text)
    finally:
        server.close()
        shutil.rmtree(folder, ignore_errors=True)


def run_offline_case(s):
    """After one visit the page starts offline from its worker's cache, named by the digest
    of its files, and a search works; the browser can install it."""
    s.load(1300, 1040)
    s.expect_true("the service worker controls the page", s.browser.wait_for(
        "navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)", timeout=10))
    listing = "".join(f"{hashlib.sha256(open(os.path.join(s.server_folder, n), 'rb').read()).hexdigest()}  {n}\n"
                      for n in ("index.html", "orbitalis.js", "orbitalis.wasm", "orbitalis.webmanifest",
                                "orbitalis.svg"))
    digest = hashlib.sha256(listing.encode()).hexdigest()[:16]
    caches = s.browser.evaluate("caches.keys()")
    s.expect_true(f"the cache is named by the digest of the page's files ({digest}): {caches}",
                  caches == [f"orbitalis-{digest}"])
    errors = s.browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
    s.expect_true(f"the page can be installed: {errors}", errors == [])
    s.browser.set_offline(True)
    try:
        s.keystrokes = []
        s.browser.call("Page.reload", ignoreCache=True)
        if not s.browser.wait_for("performance.getEntriesByName('orbitalis-first-frame').length"):
            s.failures.append("offline: the page never drew its first frame")
            return
        s.press(typed("niron") + [named("Enter")])
        s.check("offline: the report sheet of iron")
    finally:
        s.browser.set_offline(False)


def main():
    folder, expect = sys.argv[1], sys.argv[2]
    server = PageServer(folder)
    browser = Browser(extra_flags=["--autoplay-policy=no-user-gesture-required"])
    shots = tempfile.mkdtemp(prefix="orbitalis-web-shots-")
    session = Session(browser, server, expect, shots)
    try:
        run_cases(session)
        run_text_cases(session)
        run_touch_cases(session)
        run_no_picture_sizes(session)
        run_broken_module_case(session)
        run_offline_case(session)
    finally:
        browser.close()
        server.close()
    for failure in session.failures:
        print("FAILED", failure)
    if not session.failures:
        print(f"all cases matched ({session.shots} screenshots)")
        shutil.rmtree(shots, ignore_errors=True)
    return 1 if session.failures else 0


if __name__ == "__main__":
    sys.exit(main())
