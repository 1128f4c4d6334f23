#!/usr/bin/python3
"""The web page in Debian's chromium, headless: the page served on 127.0.0.1, keys typed
through the DevTools protocol, and every device pixel of each screenshot compared with
the raster the native program shows on the headless host for the same keystrokes.

    web_page_test.py WEB_FOLDER WEB_EXPECT

Each case loads the page afresh; a screenshot is taken again until it matches or a
deadline passes (the page answers a key within milliseconds, but nothing says when)."""

import os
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

    def load(self, width, height, ratio=1):
        self.keystrokes = []
        self.browser.set_viewport(width, height, ratio)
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
    # Polled while the file loads, so the notice may not be parsed yet.
    text = s.browser.wait_for("(n => n && !n.hidden && n.textContent)(document.getElementById('notice'))",
                              timeout=5)
    s.expect_true(f"opened as a file the page says it must be served: {text}", text and "must be served" in text)


def main():
    folder, expect = sys.argv[1], sys.argv[2]
    server = PageServer(folder)
    browser = Browser(extra_flags=["--autoplay-policy=no-user-gesture-required"])
    shots = tempfile.mkdtemp(prefix="orbitalis-web-shots-")
    session = Session(browser, server, expect, shots)
    try:
        run_cases(session)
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
