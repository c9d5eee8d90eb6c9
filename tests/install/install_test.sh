#!/bin/bash
# Installs the build into a temporary prefix, moves the prefix elsewhere and
# runs the installed programs from there: they must find their library and
# data from their own folder, and read nothing from the source or build tree.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
# A prefix that is moved keeps working: nothing in it names where it was put.
mv "$work/first" "$work/p"
p=$work/p

for f in bin/vorn-cli lib/vorn/libvorndll.so share/vorn/VORNSMPE.PS share/vorn/SORT.CSL share/vorn/ADDKP.KPL \
         share/vorn/SAMPLE.DMF share/vorn/help/index.html share/vorn/sample/VornTM-TestFont.pfb \
         share/applications/vorn.desktop share/metainfo/org.vorn.Vorn.metainfo.xml \
         share/icons/hicolor/scalable/apps/vorn.svg share/mime/packages/vorn.xml share/man/man1/vorn-cli.1 \
         share/bash-completion/completions/vorn-cli; do
  [ -f "$p/$f" ] || fail "$f not installed"
done
gui=0
[ -f "$build/bin/vorn" ] && gui=1
if [ $gui = 1 ]; then
  for f in bin/vorn bin/dlgprx32 share/man/man1/vorn.1; do [ -e "$p/$f" ] || fail "$f not installed"; done
fi
[ -e "$p/bin/libvorndll.so" ] && fail "the library belongs in lib/vorn, not bin"

home=$work/home
mkdir -p "$home"
font=$p/share/vorn/sample/VornTM-TestFont.pfb
run() { env -u VORN_BIN_DIR -u LD_LIBRARY_PATH VORN_HOME="$home" XDG_RUNTIME_DIR="$work/run" "$@"; }
mkdir -m 700 "$work/run"
# LeakSanitizer cannot run under ptrace; the sanitizer build's leak checks
# are off for the traced runs only.
traced() { run env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace "$@"; }

run "$p/bin/vorn-cli" info "$font" >"$work/info.txt" 2>&1 || { cat "$work/info.txt"; fail "vorn-cli info"; }
grep -q "CharStrings" "$work/info.txt" || fail "vorn-cli info printed no CharStrings line"
# The sample page comes from share/vorn: a line put into the installed copy
# is in the PostScript file.
echo "% the installed copy" >>"$p/share/vorn/VORNSMPE.PS"
run "$p/bin/vorn-cli" sample "$font" -o "$work/sample.ps" >"$work/sample.txt" 2>&1 || { cat "$work/sample.txt"; fail "vorn-cli sample"; }
grep -q "% the installed copy" "$work/sample.ps" || fail "the sample page is not share/vorn's"

# Nothing of the source or build tree is opened, looked at or loaded.
if command -v strace >/dev/null; then
  traced -f -qq -e trace=%file -o "$work/trace.txt" "$p/bin/vorn-cli" sample "$font" -o "$work/sample2.ps" >/dev/null 2>&1 \
    || fail "vorn-cli sample under strace"
  if grep -F -e "\"$source" -e "\"$build" "$work/trace.txt"; then fail "the installed vorn-cli looked into the source or build tree"; fi
fi

# Without its data file the installed program says so; it does not fall
# back on the source tree's copy.
mv "$p/share/vorn/VORNSMPE.PS" "$work/"
run "$p/bin/vorn-cli" sample "$font" -o "$work/sample3.ps" >"$work/missing.txt" 2>&1
grep -q "VORNSMPE.PS" "$work/missing.txt" || { cat "$work/missing.txt"; fail "a missing VORNSMPE.PS was not reported"; }
mv "$work/VORNSMPE.PS" "$p/share/vorn/"
# The same for the library: the build tree's is never taken.
mv "$p/lib/vorn/libvorndll.so" "$work/"
run "$p/bin/vorn-cli" info "$font" >"$work/nolib.txt" 2>&1 && fail "vorn-cli read a font without its library"
grep -q "libvorndll.so" "$work/nolib.txt" || { cat "$work/nolib.txt"; fail "the missing library was not reported"; }
mv "$work/libvorndll.so" "$p/lib/vorn/"

if [ $gui = 1 ]; then
  run "$p/bin/vorn" --render /A -o "$work/a.png" "$font" >"$work/render.txt" 2>&1 || { cat "$work/render.txt"; fail "vorn --render"; }
  [ "$(head -c 8 "$work/a.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "vorn --render wrote no PNG"
  if command -v strace >/dev/null; then
    traced -f -qq -e trace=%file -o "$work/trace2.txt" "$p/bin/vorn" --render /A -o "$work/b.png" "$font" >/dev/null 2>&1 \
      || fail "vorn --render under strace"
    if grep -F -e "\"$source" -e "\"$build" "$work/trace2.txt"; then fail "the installed vorn looked into the source or build tree"; fi
  fi
fi
echo "installed tree works from $p"
