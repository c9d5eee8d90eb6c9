#!/usr/bin/env bash
# Builds a big Type 1 font out of a real one: every charstring of SOURCE
# again COPIES times under new names (/A.c1, /A.c2, ...), the subroutines
# and the rest of the font program as they are. t1disasm and t1asm
# (t1utils) take the font apart and put it together again.
#
#   make_big_font.sh SOURCE.pfb COPIES OUT.pfb
set -euo pipefail
if (($# != 3)); then
  echo "usage: make_big_font.sh SOURCE.pfb COPIES OUT.pfb" >&2
  exit 2
fi
source=$1 copies=$2 out=$3
for tool in t1disasm t1asm; do
  command -v "$tool" >/dev/null || { echo "make_big_font: $tool not found (Debian package t1utils)" >&2; exit 2; }
done
text=$(mktemp)
trap 'rm -f "$text"' EXIT
t1disasm "$source" | awk -v copies="$copies" '
  # The declared count grows with the copies.
  state == 0 && /\/CharStrings [0-9]+ dict/ {
    match($0, /\/CharStrings [0-9]+/)
    n = substr($0, RSTART + 13, RLENGTH - 13) + 0
    sub(/\/CharStrings [0-9]+/, "/CharStrings " n * (copies + 1))
    print; state = 1; next
  }
  state == 1 && $0 == "end" { state = 2 }
  state == 1 {
    if ($0 ~ /^\/[^ ]+ \{/) { block = $0; split($0, head, " "); name = head[1]; rest = substr($0, length(name) + 1); next }
    block = block "\n" $0
    if ($0 ~ /^\t\}/) {
      print block
      body = substr(block, length(name) + length(rest) + 2)
      for (c = 1; c <= copies; c++) print name ".c" c rest "\n" body
    }
    next
  }
  { print }
' >"$text"
t1asm -b "$text" "$out"
