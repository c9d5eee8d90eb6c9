#!/bin/sh
# Makes corpus/pfb_reader/raw-cut-real-font: a real font program cut to a few
# charstrings (t1utils: t1disasm, t1asm), framed as a raw-mode input (flags
# byte 1, host byte 0). Real fonts are not copied whole into the repository.
set -eu
font=${1:-/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
t1disasm "$font" > "$work/full.txt"
# Everything up to the CharStrings dictionary, the kept glyphs, then the rest
# from the dictionary's closing "end" on.
awk -v keep=" /.notdef /space /A /B /O /Aacute /acute /f /g /ampersand " '
  /\/CharStrings/ { sub(/[0-9]+ dict/, "10 dict"); print; inglyphs = 1; next }
  inglyphs && /^end/ { inglyphs = 0 }
  inglyphs {
    if ($1 ~ /^\//) { taking = index(keep, " " $1 " ") > 0 }
    if (taking) print
    next
  }
  { print }
' "$work/full.txt" > "$work/cut.txt"
t1asm -b "$work/cut.txt" "$work/cut.pfb"
printf '\001\000' > "$here/corpus/pfb_reader/raw-cut-real-font"
cat "$work/cut.pfb" >> "$here/corpus/pfb_reader/raw-cut-real-font"
wc -c "$here/corpus/pfb_reader/raw-cut-real-font"
