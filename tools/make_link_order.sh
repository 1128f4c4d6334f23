#!/usr/bin/env bash
# Regenerates tools/link_order.ld, the order in which lld places the sections of the static
# PIE (CMakeLists.txt links it so): first the code and read-only data that runs of the program
# touch, in the order they first touch them, so that they share few pages and the kernel, which
# maps a file's pages in 64 KB windows around each fault, maps few.
# The program is built as `./setup.sh bench` and `./setup.sh run` build it (Release and
# RelWithDebInfo, whose inlining differs) with a link map, and each build is run on the bench's
# keys (start to the menu, one lookup, lookups cycling every element and search), as one-shot
# lookups (`fe`, `--json fe`) and in a pseudo-terminal (a search of each kind), the bench's
# runs first. The functions entered are traced on this machine's own processor
# (tools/trace_functions.cpp: breakpoints), with the string functions the C library picks for
# it; the data read, and the code another processor class would run (the string functions for
# AVX2), under valgrind. The link map names the input section of every address.
# A section named here that a build no longer has, or one left out, only costs memory; the
# bench's rows of bench/link_order_rows.sh name the functions a lookup enters outside the
# order. Run it again after a change that moves what a lookup runs.
#
# Needs cmake, g++, lld, valgrind and python3. Usage: tools/make_link_order.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/tools/link_order.ld"
for tool in cmake c++ ld.lld valgrind python3 nm; do
  command -v "$tool" >/dev/null || { echo "make_link_order: missing $tool" >&2; exit 1; }
done
jobs=$(nproc 2>/dev/null || echo 2)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

c++ -O2 -std=c++20 -o "$work/trace_functions" "$root/tools/trace_functions.cpp"
printf 'a26\r' >"$work/one.keys"
python3 "$root/bench/lookup_keys.py" 309 >"$work/cycled.keys"
python3 "$root/bench/lookup_keys.py" 31 >"$work/few.keys"
# The terminal host, typed into a pseudo-terminal: a search of each kind, then Q on the menu.
printf 'nIron\r sFe\r a26\r q' >"$work/terminal.keys"

# Runs of one build: NAME INPUT [OPTION] [ARGS...] per line, the bench's first.
runs=(
  "menu /dev/null"
  "one $work/one.keys"
  "cycled $work/cycled.keys"
  "sheet /dev/null -- fe"
  "json /dev/null -- --json fe"
  "terminal $work/terminal.keys --terminal"
)

traces=()
for type in Release RelWithDebInfo; do
  build=$work/$type
  echo "== building orbitalis ($type)" >&2
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" -DORBITALIS_TESTS=OFF -DORBITALIS_LINK=static-pie \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-Map,$build/orbitalis.map" >/dev/null
  cmake --build "$build" --target orbitalis -j"$jobs" >/dev/null
  program=$build/orbitalis
  grep -q '^ORBITALIS_LLD:INTERNAL=1' "$build/CMakeCache.txt" ||
    { echo "make_link_order: the build does not link with lld" >&2; exit 1; }

  echo "== tracing it" >&2
  # Every function's entry, as an offset from the start of the file's mapping (the first
  # segment of the position-independent program is at address 0).
  nm --defined-only "$program" | awk '$2 ~ /^[tTwWi]$/ {print $1}' | sort -u >"$build/entries"
  for run in "${runs[@]}"; do
    read -r name input option args <<<"$run"
    [ "$option" = -- ] && option=""
    # shellcheck disable=SC2086  # the option and the run's arguments are words
    "$work/trace_functions" $option "$build/entries" "$input" "$program" $args >"$build/code-$name"
    traces+=("code $program $build/orbitalis.map $build/code-$name")
  done
  for keys in "$work/one.keys" "$work/few.keys"; do
    trace=$build/valgrind-$(basename "$keys" .keys)
    # Each address valgrind's tool sees once, with the first instruction's (the entry point,
    # which gives the program's place).
    valgrind --tool=lackey --trace-mem=yes --log-fd=3 "$program" <"$keys" 3>&1 >/dev/null 2>/dev/null |
      awk '/^I/ { if (!first++) print; else if (!seen[$2]++) print; next } /^ [LSM]/ && !seen[$2]++' >"$trace"
    traces+=("valgrind $program $build/orbitalis.map $trace")
  done
done

python3 - "$out" "${traces[@]}" <<'PYTHON'
import bisect
import os
import re
import subprocess
import sys

out, traces = sys.argv[1], sys.argv[2:]
# A line of lld's map: address, load address, size, alignment, then a name whose column says
# what it is: an output section, an input section (FILE:(SECTION), FILE an object or
# ARCHIVE(MEMBER)) or a symbol.
LINE = re.compile(r"^(\s*([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)\s+\d+ )(\s*)(\S.*)$")
INPUT = re.compile(r"^(.*):\((\S+)\)$")
# The output sections whose input sections are placed by the order, and which kind of trace
# finds them.
CODE = (".text", ".text.ordered")
READ_ONLY = (".rodata", ".rodata.ordered")


def sections(map_path):
    """(start, size, output section, input file, input section) of each input section."""
    found, output = [], None
    for line in open(map_path, encoding="utf-8"):
        m = LINE.match(line)
        if not m:
            continue
        indent, name = len(m.group(4)), m.group(5)
        if indent == 0:
            output = name
        elif indent == 8 and INPUT.match(name) and not name.startswith("<internal>"):
            file, section = INPUT.match(name).groups()
            found.append((int(m.group(2), 16), int(m.group(3), 16), output, file, section))
    return sorted(found)


def pattern(file, section):
    """The linker-script description of one input section: FILE or ARCHIVE:MEMBER by its base name."""
    m = re.match(r"^(.*)\((.*)\)$", file)
    where = f"{os.path.basename(m.group(1))}:{m.group(2)}" if m else os.path.basename(file)
    return f"*{where}({section})"


def entry_point(program):
    header = subprocess.run(["readelf", "-h", program], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"Entry point address:\s+0x([0-9a-f]+)", header).group(1), 16)


def addresses(kind, program, path):
    """(code?, address) in the order the trace first saw them."""
    if kind == "code":
        for line in open(path):
            yield True, int(line, 16)
        return
    base = None
    for line in open(path):
        access, address = line[:2].strip(), int(line[3:].split(",")[0], 16)
        if base is None:
            base = address - entry_point(program)
        yield access == "I", address - base


code, read_only = [], []
for trace in traces:
    kind, program, map_path, path = trace.split()
    table = sections(map_path)
    starts = [s[0] for s in table]
    for is_code, address in addresses(kind, program, path):
        i = bisect.bisect_right(starts, address) - 1
        if i < 0:
            continue
        start, size, output, file, section = table[i]
        if not start <= address < start + size:
            continue
        if is_code and output in CODE:
            code.append(pattern(file, section))
        elif not is_code and output in READ_ONLY:
            read_only.append(pattern(file, section))


def unique(items):
    return list(dict.fromkeys(items))


def body(items):
    return "".join(f"    {item}\n" for item in unique(items))


with open(out, "w", encoding="utf-8") as f:
    f.write(
        "/* The sections of orbitalis a run touches, first and in the order it first touches them\n"
        "   (CMakeLists.txt links the static PIE with it). Written by tools/make_link_order.sh from\n"
        "   traces of the program; a section named here that is gone, or one left out, costs memory,\n"
        "   never correctness. The start's and the exit's few bytes and the C library's jumps to its\n"
        "   string functions stand before the code. */\n"
        "SECTIONS {\n"
        "  .init : { KEEP(*(SORT_NONE(.init))) }\n"
        "  .fini : { KEEP(*(SORT_NONE(.fini))) }\n"
        "  .iplt : { *(.iplt) }\n"
        "  .text.ordered : {\n" + body(code) + "  }\n"
        "} INSERT BEFORE .text;\n"
        "SECTIONS {\n"
        "  .rodata.ordered : {\n" + body(read_only) + "  }\n"
        "} INSERT BEFORE .rodata;\n")
print(f"{out}: {len(unique(code))} code sections, {len(unique(read_only))} read-only data sections")
PYTHON
