#!/usr/bin/python3
"""The README's picture of the web page: the page served on 127.0.0.1, the characters of
TEXT typed into it (Enter as \\r), and the browser's screenshot once it has settled.

    tools/web_screenshot.py WEB_FOLDER OUT.png TEXT      (1280x1000 CSS pixels)"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp_browser import SHIFT, Browser, PageServer  # noqa: E402


def main():
    folder, out, text = sys.argv[1], sys.argv[2], sys.argv[3].replace("\\r", "\r")
    server = PageServer(folder)
    browser = Browser()
    try:
        browser.set_viewport(1280, 1000)
        browser.open(server.url + "index.html")
        browser.wait_for("performance.getEntriesByName('orbitalis-first-frame').length")
        for c in text:
            if c == "\r":
                browser.key("Enter", "Enter", text="\r")
            elif c.isalpha():
                browser.key(c, "Key" + c.upper(), SHIFT if c.isupper() else 0, c)
            else:
                browser.key(c, "Digit" + c if c.isdigit() else "Space", 0, c)
        time.sleep(0.5)  # the page draws within milliseconds; this is a picture, not a test
        browser.screenshot(out)
    finally:
        browser.close()
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
