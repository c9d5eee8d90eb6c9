#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS on FUZZ_JOBS
# cores, then prints per target the runs, executions per second, coverage and
# what it found. `make fuzz` runs it.
#
#   scripts/run-fuzz.sh [TARGET...]      (default: every fuzz/fuzz_*.cpp that builds)
#
# FUZZ_SECONDS  seconds per target (60)
# FUZZ_RUNS     stop a target after this many executions instead (0: no limit)
# FUZZ_JOBS     parallel fuzzing processes per target (all cores)
# FUZZ_BUILD    the clang build folder (build-fuzz)
# FUZZ_CORPUS   where the working corpora live, outside the repository
#               (${XDG_CACHE_HOME:-~/.cache}/vorn-fuzz); each target's folder is
#               seeded from fuzz/corpus/<target> on every run
# FUZZ_ENGINE_ONLY=1  configure without Qt (the dialog bridge's target is left out)
# FUZZ_SKIP_BUILD=1   run the programs as they are built (a long run while the
#                     sources change)
#
# A finding (crash, leak, timeout, out-of-memory) goes to
# $FUZZ_CORPUS/<target>/artifacts/; the script then exits with status 1.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
runs=${FUZZ_RUNS:-0}
jobs=${FUZZ_JOBS:-$(nproc)}
build=${FUZZ_BUILD:-build-fuzz}
case "$build" in /*) ;; *) build="$here/$build" ;; esac
corpus_root=${FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/vorn-fuzz}

# Longest input per target: big enough for the seeds, small enough to keep a
# run fast (see fuzz/README.md).
declare -A max_len=(
  [pfb_reader]=20000 [pfa_reader]=20000 [dmf]=512 [code_text]=8192 [encoding]=8192 [settings_file]=1024
  [profile_file]=4096 [interpreter]=4096 [tokens]=4096 [unbound_paste]=4096
  [clipboard_records]=4096 [vorndll_lines]=8192
)

command -v clang++ >/dev/null || { echo "run-fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }

if [ "${FUZZ_SKIP_BUILD:-0}" = 1 ]; then
  known=$(find "$build/bin" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | grep -v '_replay$' | sort -u)
elif [ ! -f "$build/build.ninja" ]; then
  qt=()
  [ "${FUZZ_ENGINE_ONLY:-0}" = 1 ] && qt=(-DVORN_ENGINE_ONLY=ON)
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVORN_FUZZ=ON "${qt[@]}" >/dev/null
fi

[ "${FUZZ_SKIP_BUILD:-0}" = 1 ] ||
  known=$(ninja -C "$build" -t targets all 2>/dev/null | sed -n 's|^bin/\(fuzz_[a-z0-9_]*\): .*|\1|p' | grep -v '_replay$' | sort -u)
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$here"/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    name=${name#fuzz_}
    grep -qx "fuzz_$name" <<<"$known" && targets+=("$name")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "run-fuzz: no fuzz targets" >&2; exit 2; }
for name in "${targets[@]}"; do
  grep -qx "fuzz_$name" <<<"$known" || { echo "run-fuzz: no target fuzz_$name in $build" >&2; exit 2; }
done
[ "${FUZZ_SKIP_BUILD:-0}" = 1 ] || cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# The targets write their input files into $TMPDIR; on a memory file system
# the writes (and the writers' flushes to disk) cost next to nothing.
scratch_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
scratch=$(mktemp -d "$scratch_base/vorn-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

summary=()
found=0
for name in "${targets[@]}"; do
  dir="$corpus_root/$name"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  # Parallel workers on one shared corpus (each picks up what the others
  # add); libFuzzer's fork mode restarts its jobs too often to keep up.
  options=(-jobs="$jobs" -workers="$jobs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$dir/artifacts/" -max_len="${max_len[$name]:-4096}")
  [ "$seconds" -gt 0 ] && options+=(-max_total_time="$seconds")
  [ "$runs" -gt 0 ] && options+=(-runs=$(((runs + jobs - 1) / jobs)))
  [ -f "$here/fuzz/dict/$name.dict" ] && options+=(-dict="$here/fuzz/dict/$name.dict")
  seeds=()
  [ -d "$here/fuzz/corpus/$name" ] && seeds=("$here/fuzz/corpus/$name")
  before=$(find "$dir/artifacts" -type f | sort)
  log="$dir/last-run.log"
  work="$scratch/$name"
  mkdir -p "$work"
  echo "== fuzz_$name: ${seconds}s on $jobs jobs, log in $log"
  started=$(date +%s)
  # Each worker writes its log (fuzz-N.log) and its input files in the scratch folder.
  (cd "$work" && TMPDIR="$work" "$build/bin/fuzz_$name" "${options[@]}" "$dir/corpus" "${seeds[@]}") \
    >"$log" 2>&1 || true
  elapsed=$(($(date +%s) - started))
  total=0
  for worker in "$work"/fuzz-*.log; do
    [ -f "$worker" ] || continue
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$worker" | tail -1)
    [ -n "$n" ] || n=$(grep -oE '^#[0-9]+' "$worker" | tail -1 | tr -d '#')
    total=$((total + ${n:-0}))
    { echo "--- $(basename "$worker")"; tail -n 30 "$worker"; } >>"$log"
  done
  new=$(comm -13 <(echo "$before") <(find "$dir/artifacts" -type f | sort) | sed '/^$/d')
  count=$(sed '/^$/d' <<<"$new" | wc -l)
  cov= ft= rate=
  [ "$elapsed" -gt 0 ] && rate=$((total / elapsed))
  # The final coverage: one pass over the whole working corpus.
  inited=$(cd "$scratch" && TMPDIR="$scratch" "$build/bin/fuzz_$name" -runs=0 -max_len="${max_len[$name]:-4096}" \
           "$dir/corpus" 2>&1 | grep -E '^#[0-9]+[[:space:]]+INITED' | tail -1 || true)
  [ -n "$inited" ] && cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$inited") && \
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$inited")
  line=$(printf '%-20s runs %12s  exec/s %8s  cov %6s  ft %7s  findings %d' \
         "$name" "${total:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$count")
  echo "$line"
  summary+=("$line")
  if [ "$count" -gt 0 ]; then
    found=1
    head -5 <<<"$new" | sed 's/^/   /'
  fi
done

echo
echo "fuzzing summary ($(date -u +%F), ${seconds}s a target, $jobs jobs):"
printf '%s\n' "${summary[@]}"
[ "$found" = 0 ] || { echo "findings are in $corpus_root/<target>/artifacts/" >&2; exit 1; }
