#!/usr/bin/env bash
# Regenerates console/glyphs_data.cpp, the 256 code-page-437 glyphs of 8x8 pixels, from
# the 8x8 fonts of Debian's console-data package, which is downloaded but never installed.
#
# Route: cp865-8x8 is code page 865, which is code page 437 except at codes 155, 157 and
# 175 (ø, Ø, ¤ there; ¢, ¥, » in 437). Those three come from cp850-8x8, where ¢ is code
# 189, ¥ code 190 and » code 175. The output depends only on the package, so running
# the script twice writes the same file.
#
# Needs apt-get, dpkg-deb and python3. Usage: tools/make_glyphs.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/debian_package.sh
source "$root/tools/debian_package.sh"
out="$root/console/glyphs_data.cpp"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unpack_debian_package console-data "$work"

# The one file of the extracted tree with this name; the script stops if there is none.
find_one() {
  local found
  found=$(find "$work/tree" -type f -name "$1" | sort | head -n 1)
  [ -n "$found" ] || { echo "make_glyphs: $1 not found in console-data $version" >&2; exit 1; }
  printf '%s\n' "$found"
}
cp865=$(find_one 'cp865-8x8.psf*')
cp850=$(find_one 'cp850-8x8.psf*')
copyright=$(find "$work/tree" -type f -path '*/doc/console-data/copyright' | head -n 1)
[ -n "$copyright" ] || { echo "make_glyphs: no copyright file in console-data $version" >&2; exit 1; }

python3 - "$cp865" "$cp850" "$copyright" "$version" >"$work/glyphs_data.cpp" <<'PYTHON'
import gzip
import re
import sys

cp865_path, cp850_path, copyright_path, version = sys.argv[1:5]

# Code page 437 codes that take their glyph from cp850 instead of cp865: target <- cp850 code.
FROM_CP850 = {155: 189, 157: 190, 175: 175}

# What codes 1 to 31 and 127 show on a PC screen (the codec below treats them as controls).
LOW_GRAPHICS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def read_font(path):
    """The first 256 glyphs of a PSF1 or PSF2 font of 8x8 pixels, as 8-byte rows."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        # PSF1: magic, mode, bytes per glyph; 256 glyphs (512 with mode bit 0) follow.
        mode, charsize = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        offset, height, width = 4, charsize, 8
    elif data[:4] == b"\x72\xb5\x4a\x86":
        # PSF2: magic, version, header size, flags, glyph count, bytes per glyph, height, width.
        fields = [int.from_bytes(data[i:i + 4], "little") for i in range(4, 32, 4)]
        _, offset, _, count, charsize, height, width = fields
    else:
        sys.exit(f"make_glyphs: {path}: not a PSF font")
    if (height, width, charsize) != (8, 8, 8) or count < 256:
        sys.exit(f"make_glyphs: {path}: {count} glyphs of {width}x{height}, want 256 of 8x8")
    if len(data) < offset + 256 * 8:
        sys.exit(f"make_glyphs: {path}: truncated")
    return [data[offset + 8 * i: offset + 8 * i + 8] for i in range(256)]


def name(code):
    """The code as the comment names it: decimal, hexadecimal and what it shows."""
    if code == 0:
        shown = "blank"
    elif code == 32:
        shown = "space"
    elif code == 255:
        shown = "no-break space"
    elif code < 32:
        shown = "'" + LOW_GRAPHICS[code - 1] + "'"
    elif code == 127:
        shown = "'⌂'"
    else:
        shown = "'" + bytes([code]).decode("cp437") + "'"
    return f"{code:3d} 0x{code:02X} {shown}"


def licence_lines(path):
    """The copyright file's lines on where the data comes from and the GPL statement.

    The statement's pointer to the GPL text on a Debian system is left out: the project
    carries that text in LICENSE.
    """
    with open(path, encoding="utf-8") as f:
        text = f.read()
    paragraphs = [p.strip("\n") for p in re.split(r"\n\s*\n", text)]
    picked = []
    for keys in (("sources you can get from",), ("Packaging is copyright",), ("covered by the GPL",)):
        match = [p for p in paragraphs if all(k in p for k in keys)]
        if not match:
            sys.exit(f"make_glyphs: the copyright file has no paragraph with {keys[0]!r}")
        picked.append(match[0])
    statement = picked[2]
    cut = re.sub(r"\s*\(see [^)]*GPL-2[^)]*\)", " [...]", statement)
    if "covered by the GPL" not in cut or "/" in cut:
        sys.exit("make_glyphs: the GPL statement has changed; look at it again")
    picked[2] = cut
    lines = []
    for p in picked:
        lines.extend("//   " + line.expandtabs(8).rstrip() for line in p.splitlines())
        lines.append("//")
    return lines[:-1]


cp865 = read_font(cp865_path)
cp850 = read_font(cp850_path)
glyphs = [cp850[FROM_CP850[c]] if c in FROM_CP850 else cp865[c] for c in range(256)]

# Code 196 must be one full-width line on pixel row 4, so that neighbours join into one line.
if glyphs[196] != bytes([0, 0, 0, 0, 0xFF, 0, 0, 0]):
    sys.exit("make_glyphs: code 196 is not a full-width line on row 4: " + glyphs[196].hex())

out = []
out.append("// The 256 code-page-437 glyphs of 8x8 pixels that the console draws.")
out.append("//")
out.append("// Generated by tools/make_glyphs.sh from the 8x8 fonts of Debian's console-data")
out.append(f"// package (version {version}): cp865-8x8, with codes 155, 157 and 175 taken from")
out.append("// cp850-8x8 codes 189, 190 and 175. Do not edit; run the script again.")
out.append("//")
out.append("// The package's copyright file says:")
out.append("//")
out.extend(licence_lines(copyright_path))
out.append("//")
out.append("// The text of the GPL version 2.0 is in the file LICENSE.")
out.append("")
out.append('#include "console/glyphs.h"')
out.append("")
out.append("// clang-format off")
out.append("const std::array<Glyph, 256> GLYPHS = {{")
for code, g in enumerate(glyphs):
    rows = ", ".join(f"0x{b:02X}" for b in g)
    out.append(f"    {{{{{rows}}}}},  // {name(code)}")
out.append("}};")
out.append("// clang-format on")
sys.stdout.write("\n".join(out) + "\n")
PYTHON

cp "$work/glyphs_data.cpp" "$out"
echo "make_glyphs: wrote console/glyphs_data.cpp from console-data $version" >&2
