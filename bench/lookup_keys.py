#!/usr/bin/env python3
"""Writes the keys of LOOKUPS scripted lookups to standard output: lookup k finds element
(k mod 103) + 1 by name, by symbol or by atomic number as k mod 3 says, typed as a user types
them ("Iron", "Fe", "26"), then Enter, then a blank to go back to the menu. As 3 and 103 share
no factor, every element is found by every search once in each 309 lookups, so no screen
repeats from one lookup to the next. The names and symbols are read from the records the
program carries.
    bench/lookup_keys.py LOOKUPS > keys"""

import os
import re
import sys

RECORDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "catalogue", "element_records.cpp")


def elements():
    """(name, symbol, number) of each record line, in atomic-number order."""
    found = []
    with open(RECORDS, encoding="latin-1") as f:
        for line in f:
            m = re.match(r'\s*" ([a-z]+),([a-z]+),(\d+),', line)
            if m:
                found.append(m.groups())
    if len(found) != 103 or [int(e[2]) for e in found] != list(range(1, 104)):
        sys.exit(f"{RECORDS}: expected the 103 records in order, read {len(found)}")
    return found


def main():
    lookups = int(sys.argv[1])
    table = elements()
    keys = []
    for k in range(lookups):
        name, symbol, number = table[k % len(table)]
        typed = (f"n{name.capitalize()}", f"s{symbol.capitalize()}", f"a{number}")[k % 3]
        keys.append(typed + "\r ")
    sys.stdout.buffer.write("".join(keys).encode("ascii"))


if __name__ == "__main__":
    main()
