#!/usr/bin/env bash
# Opening fonts in the editor's window against FontForge opening them.
#
#   bench/window_open/run_window_open_bench.sh [FONT.pfb ...]
#   BUILD=build-x RUNS=5 bench/window_open/run_window_open_bench.sh
#
# Without fonts named: the fonts of fonts-urw-base35, the cm-super fonts
# when TeX's are installed, and a font of more than 20,000 glyphs built
# from a URW font (make_big_font.sh). The editor's time is the best of RUNS
# opens in one window (window_open_bench); FontForge's is the time of one
# fontforge process that opens and closes the font RUNS + 1 times less one
# that does so once, divided by RUNS, so that its start-up drops out (the
# better of two tries). On a display when DISPLAY is set, else on Qt's
# offscreen platform.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-build}
[[ $build = /* ]] || build=$root/$build
bench=$build/bin/window_open_bench
runs=${RUNS:-5}

if [[ ! -x $bench ]]; then
  echo "window bench: $bench not found; build first" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORN_HOME=$work
[[ -n ${DISPLAY:-} ]] || export QT_QPA_PLATFORM=offscreen

if (($#)); then
  fonts=("$@")
else
  shopt -s nullglob
  fonts=(/usr/share/fonts/X11/Type1/*.pfb /usr/share/texmf/fonts/type1/public/cm-super/*.pfb)
  source=/usr/share/fonts/X11/Type1/NimbusRoman-Regular.pfb
  if [[ -f $source ]] && command -v t1asm >/dev/null; then
    bash "$here/make_big_font.sh" "$source" 24 "$work/Big21k.pfb" && fonts+=("$work/Big21k.pfb")
  fi
fi
if ((${#fonts[@]} == 0)); then
  echo "window bench: no fonts (Debian package fonts-urw-base35, or name some)" >&2
  exit 2
fi

RUNS=$runs "$bench" "${fonts[@]}" >"$work/ours.tsv"

# The peer is installed for the bench only (the tests never need it).
if ! command -v fontforge >/dev/null; then
  echo "window bench: installing fontforge-nox" >&2
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo -n)
  { "${sudo_cmd[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends fontforge-nox; } \
    >/dev/null 2>&1 || true
fi
have_ff=0
if command -v fontforge >/dev/null; then
  have_ff=1
else
  echo "window bench: fontforge could not be installed; the editor's times only" >&2
fi

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Milliseconds of one fontforge process that opens and closes font n times.
ff_ms() {
  local start
  start=$(now_ms)
  fontforge -quiet -lang=ff -c 'i = 0; while (i < Strtol($2)); Open($1); Close(); i++; endloop' "$1" "$2" \
    >/dev/null 2>&1 || true
  echo $(($(now_ms) - start))
}
# FontForge's time for one open of font, in milliseconds.
ff_open_ms() {
  local best= try once many ms
  for try in 1 2; do
    once=$(ff_ms "$1" 1)
    many=$(ff_ms "$1" $((runs + 1)))
    ms=$(((many - once) / runs))
    if [[ -z $best ]] || ((ms < best)); then best=$ms; fi
  done
  ((best < 0)) && best=0
  echo "$best"
}

printf '%-28s %7s %10s %12s\n' "font" "glyphs" "editor ms" "FontForge ms"
slower=0
total_ours=0 total_ff=0
while IFS=$'\t' read -r ms glyphs path; do
  name=$(basename "$path")
  if ((have_ff)); then
    ff=$(ff_open_ms "$path")
    mark=""
    if ((ms > ff)); then mark="  slower"; slower=$((slower + 1)); fi
    printf '%-28s %7d %10d %12d%s\n' "$name" "$glyphs" "$ms" "$ff" "$mark"
    total_ff=$((total_ff + ff))
  else
    printf '%-28s %7d %10d %12s\n' "$name" "$glyphs" "$ms" "-"
  fi
  total_ours=$((total_ours + ms))
done <"$work/ours.tsv"
echo
if ((have_ff)); then
  echo "all fonts: editor $total_ours ms, FontForge $total_ff ms"
  ((slower == 0)) || echo "the editor was slower than FontForge on $slower font(s)"
else
  echo "all fonts: editor $total_ours ms"
fi
