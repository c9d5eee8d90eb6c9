#!/usr/bin/env bash
# Reading real fonts, one process a font: "vorn-cli dump FONT" against
# "t1disasm FONT" on the same files, in the same run; start-up on a tiny
# font; system calls of one run; reading in-process against FreeType;
# packing, against the packer's reference core. See README.md.
#
#   bench/run.sh [FONT.pfb ...]
#   BUILD=build-x bench/run.sh       # another build folder (default: build)
#   RUNS=20 bench/run.sh             # hyperfine runs per command (default: 10)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BUILD:-build}
[[ $build = /* ]] || build=$root/$build
cli=$build/bin/vorn-cli
runs=${RUNS:-10}

if [[ ! -x $cli ]]; then
  echo "bench: $cli not found; build first (make build, or BUILD=<folder>)" >&2
  exit 2
fi
if ! command -v t1disasm >/dev/null; then
  echo "bench: t1disasm not found (Debian package t1utils)" >&2
  exit 2
fi

if (($#)); then
  fonts=("$@")
else
  # The fonts of fonts-urw-base35 by name: the same 35 files on every
  # machine, whatever else is installed beside them.
  shopt -s nullglob
  system=${VORN_TEST_SYSTEM_TYPE1:-/usr/share/fonts/X11/Type1}
  fonts=("$system"/{C059-,NimbusMonoPS-,NimbusRoman-,NimbusSans-,NimbusSansNarrow-,P052-,URWBookman-,URWGothic-}*.pfb
         "$system"/{D050000L,StandardSymbolsPS,Z003-MediumItalic}.pfb)
fi
if ((${#fonts[@]} == 0)); then
  echo "bench: no fonts (Debian package fonts-urw-base35, or name some)" >&2
  exit 2
fi

# A settings folder of its own, so that no user setting takes part.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORN_HOME=$work
list=$work/fonts.txt
printf '%s\n' "${fonts[@]}" >"$list"

# Each command reads every font once, one process a font.
ours="while IFS= read -r f; do '$cli' dump \"\$f\" >/dev/null 2>&1; done <'$list'"
ours_code="while IFS= read -r f; do '$cli' dump --code \"\$f\" >/dev/null 2>&1; done <'$list'"
theirs="while IFS= read -r f; do t1disasm \"\$f\" >/dev/null 2>&1; done <'$list'"

# Every font must read before its time means anything.
failed=0
while IFS= read -r f; do
  if ! "$cli" dump "$f" >/dev/null 2>"$work/err"; then
    echo "bench: vorn-cli dump failed on $f: $(tr '\n' ' ' <"$work/err")" >&2
    failed=1
  fi
done <"$list"
((failed == 0)) || exit 1

bytes=$(xargs -d '\n' cat <"$list" | wc -c)
echo "${#fonts[@]} fonts, $bytes bytes; vorn-cli from $build"
echo

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs "$runs" --shell bash --export-markdown "$work/result.md" \
    -n "vorn-cli dump" "$ours" \
    -n "vorn-cli dump --code" "$ours_code" \
    -n "t1disasm" "$theirs"
  echo
  cat "$work/result.md"
else
  # Without hyperfine: the best of a few rounds of each, in milliseconds.
  best() {
    local cmd=$1 best_ms= start end ms
    for _ in 1 2 3 4 5; do
      start=$(date +%s%N)
      bash -c "$cmd"
      end=$(date +%s%N)
      ms=$(((end - start) / 1000000))
      if [[ -z $best_ms ]] || ((ms < best_ms)); then best_ms=$ms; fi
    done
    echo "$best_ms"
  }
  bash -c "$ours"; bash -c "$theirs"  # warm the caches
  a=$(best "$ours")
  c=$(best "$ours_code")
  t=$(best "$theirs")
  printf '%-22s %6d ms  (%.2f ms a font)\n' "vorn-cli dump" "$a" "$(echo "$a / ${#fonts[@]}" | bc -l)"
  printf '%-22s %6d ms  (%.2f ms a font)\n' "vorn-cli dump --code" "$c" "$(echo "$c / ${#fonts[@]}" | bc -l)"
  printf '%-22s %6d ms  (%.2f ms a font)\n' "t1disasm" "$t" "$(echo "$t / ${#fonts[@]}" | bc -l)"
  if ((t > 0)); then
    printf 'vorn-cli dump takes %.0f%% of t1disasm'"'"'s time\n' "$(echo "100 * $a / $t" | bc -l)"
  fi
fi

# Start-up: the bundled tiny font, where starting the process is nearly all.
tiny=$root/data/sample/VornTM-TestFont.pfb
if [[ -f $tiny ]] && command -v hyperfine >/dev/null; then
  echo
  echo "Tiny font ($(wc -c <"$tiny") bytes), one process:"
  hyperfine -N --warmup 20 --runs $((runs * 30)) --export-markdown "$work/tiny.md" \
    -n "vorn-cli dump (tiny)" "$cli dump $tiny" \
    -n "t1disasm (tiny)" "t1disasm $tiny" >/dev/null
  cat "$work/tiny.md"
fi

# System calls of one run, as strace -c -f counts them.
if command -v strace >/dev/null; then
  calls() {
    strace -f -c -o "$work/strace.txt" "$@" >/dev/null 2>&1 || true
    awk '$NF == "total" { print $(NF - 2) }' "$work/strace.txt"
  }
  echo
  printf '%-40s %10s %10s\n' "system calls of one run" vorn-cli t1disasm
  samples=("$tiny")
  largest=$(xargs -d '\n' ls -S <"$list" | head -n 1)
  [[ -n $largest ]] && samples+=("$largest")
  for f in "${samples[@]}"; do
    [[ -f $f ]] || continue
    printf '%-40s %10s %10s\n' "$(basename "$f") ($(wc -c <"$f") bytes)" "$(calls "$cli" dump "$f")" "$(calls t1disasm "$f")"
  done
fi

# Reading in-process, against FreeType opening the same fonts.
if [[ -x $build/bin/reader_bench ]]; then
  echo
  echo "In-process (reader_bench: ReadFont against FT_New_Face, all fonts per iteration):"
  "$build/bin/reader_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "${fonts[@]}" 2>/dev/null |
    grep -E '^(Benchmark|-+$|[A-Za-z]+All_median)'
fi

# Packing: the indexed core against the reference core on the same
# records, then every font packed with the default settings (body bytes
# before and after, seconds, peak memory, first half against whole).
if [[ -x $build/bin/pack_bench ]]; then
  echo
  "$build/bin/pack_bench" "${fonts[@]}"
fi

# Outlining every glyph, against FreeType.
echo
BUILD=$build bash "$here/outline/run_outline_bench.sh" "${fonts[@]}"

# Opening fonts in the editor's window, against FontForge (without fonts
# named: also the cm-super fonts and a font of more than 20,000 glyphs).
echo
BUILD=$build bash "$here/window_open/run_window_open_bench.sh" "$@"
