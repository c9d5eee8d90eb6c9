#!/bin/bash
# The desktop files: the entry and the AppStream metainfo pass their
# validators, the icon is a well-formed SVG, and the MIME package adds the
# types for PFM and dot matrix files while PFB, PFA and AFM keep the
# system's types; the entry opens every kind of file the editor opens.
# Usage: desktop_test.sh SOURCE_DIR
set -u
data=$1/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing (scripts/install-deps.sh installs it)"; }
need desktop-file-validate
need appstreamcli
need update-mime-database
need xmllint

out=$(desktop-file-validate "$data/vorn.desktop" 2>&1) || fail "desktop-file-validate: $out"
if grep -E "error|warning" <<<"$out"; then fail "desktop-file-validate complains"; fi
appstreamcli validate --no-net "$data/org.vorn.Vorn.metainfo.xml" >"$work/as.txt" 2>&1 || { cat "$work/as.txt"; fail "appstreamcli validate"; }
grep -q '<launchable type="desktop-id">vorn.desktop</launchable>' "$data/org.vorn.Vorn.metainfo.xml" \
  || fail "the metainfo does not launch vorn.desktop"
xmllint --noout "$data/icons/vorn.svg" || fail "the icon is no well-formed XML"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$data/icons/vorn.svg" || fail "the icon is no SVG"
xmllint --noout "$data/vorn-mime.xml" || fail "the MIME package is no well-formed XML"
grep -q '^Exec=vorn %f$' "$data/vorn.desktop" || fail "the entry does not pass the file to vorn"
grep -q '^Icon=vorn$' "$data/vorn.desktop" || fail "the entry does not name the icon"

# The system's types stay the system's.
for type in application/x-font-type1 application/x-font-afm; do
  grep -q "type=\"$type\"" "$data/vorn-mime.xml" && fail "the MIME package redefines $type"
done

# A MIME database of the system's package and ours, as an install makes it.
mkdir -p "$work/share/mime/packages"
cp "$data/vorn-mime.xml" "$work/share/mime/packages/vorn.xml"
[ -f /usr/share/mime/packages/freedesktop.org.xml ] && cp /usr/share/mime/packages/freedesktop.org.xml "$work/share/mime/packages/"
update-mime-database "$work/share/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the package"
mkdir "$work/files"
printf '\0\1\0\0' >"$work/files/font.pfm"
printf '[Settings]\r\nDMFPixelGridWidth = 100\r\n' >"$work/files/design.dmf"
printf '\200\1\0\0\0\0' >"$work/files/font.pfb"
printf '%%!PS-AdobeFont-1.0: X 001.000\ncurrentfile eexec\nd9d66f63\n' >"$work/files/font.pfa"
printf 'StartFontMetrics 2.0\n' >"$work/files/font.afm"
entryTypes=$(sed -n 's/^MimeType=//p' "$data/vorn.desktop" | tr ';' '\n')
query() {  # the type a file has under the test database
  if command -v gio >/dev/null; then
    XDG_DATA_DIRS=$work/share XDG_DATA_HOME=$work/none gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'
  else
    XDG_DATA_DIRS=$work/share XDG_DATA_HOME=$work/none mimetype -b "$1"
  fi
}
command -v gio >/dev/null || need mimetype
while read -r file type; do
  got=$(query "$work/files/$file")
  [ "$got" = "$type" ] || fail "$file is $got, not $type"
  grep -qx "$type" <<<"$entryTypes" || fail "the desktop entry does not open $type ($file)"
done <<'END'
font.pfm application/x-font-pfm
design.dmf application/x-vorn-dot-matrix
font.pfb application/x-font-type1
font.pfa application/x-font-type1
END
got=$(query "$work/files/font.afm")
[ "$got" = application/x-font-afm ] || fail "font.afm is $got, not the system's application/x-font-afm"
echo "desktop entry, metainfo, icon and MIME types are in order"
