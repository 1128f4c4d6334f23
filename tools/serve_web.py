#!/usr/bin/python3
"""Serves the web page's folder on 127.0.0.1 only and prints its address; Ctrl-C stops.

    tools/serve_web.py WEB_FOLDER [PORT]     (port 8000 by default, else a free one)"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp_browser import PageServer  # noqa: E402


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    try:
        server = PageServer(folder, port)
    except OSError:
        server = PageServer(folder)  # the port is taken: any free one
    print(f"ORBITALIS is served at {server.url} (Ctrl-C stops the server)", flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
