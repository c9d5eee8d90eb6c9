#!/usr/bin/env bash
# Fetches the Latin Modern Type 1 fonts (Debian's lmodern) into a folder of
# the build tree, without installing them: real fonts made with flex, hint
# replacement and div for the outline tests. The tests skip them when absent.
set -u
dest=${1:-build/test-fonts}
[ -f "$dest/.done" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && apt-get download lmodern >/dev/null 2>&1); then
  echo "lmodern could not be fetched; the tests that use it will skip"
  exit 0
fi
dpkg-deb -x "$work"/lmodern_*.deb "$work/x" || exit 0
mkdir -p "$dest"
find "$work/x" -type f -name 'lm*.pfb' -exec cp {} "$dest/" \;
touch "$dest/.done"
