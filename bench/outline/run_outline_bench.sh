#!/usr/bin/env bash
# Outlining every glyph of real fonts, one process a font: "vorn-cli glyph
# --all FONT" against a small FreeType program doing the same (FT_Load_Glyph
# unscaled and unhinted, FT_Outline_Decompose, the same text).
#
# Usage: bench/outline/run_outline_bench.sh [FONT...]
#   FONT              PFB files (default: the 35 fonts of fonts-urw-base35 in
#                     /usr/share/fonts/X11/Type1, or $VORN_TEST_SYSTEM_TYPE1)
#   BUILD=build-x     the build folder holding bin/vorn-cli (default: build)
#   ROUNDS=10         runs of each command per font; the best time counts (default: 5)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-build}
[[ $build = /* ]] || build=$root/$build
vorn=$build/bin/vorn-cli
rounds=${ROUNDS:-5}
if [ ! -x "$vorn" ]; then
  echo "run_outline_bench: $vorn not found; build first (or BUILD=<folder>)" >&2
  exit 2
fi

fonts=("$@")
if [ ${#fonts[@]} -eq 0 ]; then
  # The fonts of fonts-urw-base35 by name: the same 35 files on every
  # machine, whatever else is installed beside them.
  shopt -s nullglob
  system=${VORN_TEST_SYSTEM_TYPE1:-/usr/share/fonts/X11/Type1}
  fonts=("$system"/{C059-,NimbusMonoPS-,NimbusRoman-,NimbusSans-,NimbusSansNarrow-,P052-,URWBookman-,URWGothic-}*.pfb
         "$system"/{D050000L,StandardSymbolsPS,Z003-MediumItalic}.pfb)
fi

# A private folder: the FreeType program when the build has none, and a
# settings folder of its own so that no user setting takes part.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORN_HOME=$work
ft=$build/bin/ft_outline
if [ ! -x "$ft" ]; then
  ft=$work/ft_outline
  # shellcheck disable=SC2046
  cc -O2 -o "$ft" "$here/ft_outline.c" $(pkg-config --cflags --libs freetype2)
fi

# Wall time of one run in microseconds.
micros() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

best() {
  local b="" t i
  for ((i = 0; i < rounds; i++)); do
    t=$(micros "$@")
    if [ -z "$b" ] || [ "$t" -lt "$b" ]; then b=$t; fi
  done
  echo "$b"
}

printf '%-36s %8s %10s %10s %7s\n' font glyphs vorn_us freetype_us ratio
total_vorn=0
total_ft=0
for f in "${fonts[@]}"; do
  glyphs=$("$vorn" glyph --all "$f" 2>/dev/null | grep -c '^glyph ' || true)
  v=$(best "$vorn" glyph --all "$f")
  t=$(best "$ft" "$f")
  total_vorn=$((total_vorn + v))
  total_ft=$((total_ft + t))
  printf '%-36s %8s %10s %10s %7s\n' "$(basename "$f")" "$glyphs" "$v" "$t" \
    "$(awk -v a="$t" -v b="$v" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
done
printf '%-36s %8s %10s %10s %7s\n' total "" "$total_vorn" "$total_ft" \
  "$(awk -v a="$total_ft" -v b="$total_vorn" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
echo "ratio = FreeType time / vorn-cli time (above 1: vorn-cli is faster)"
