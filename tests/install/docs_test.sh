#!/bin/bash
# The manual pages and the bash completion made at build time say what the
# programs' own --help texts say, and are well-formed.
# Usage: docs_test.sh BUILD_DIR
set -u
build=$1
docs=$build/docs
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export VORN_HOME=$work/home
mkdir -p "$VORN_HOME"

# The text of the .nf block after the line "$2" (a section or subsection
# heading) in page $1, with the roff escapes undone.
block() {
  awk -v head="$2" '
    $0 == head { found = 1; next }
    found && $0 == ".nf" { inside = 1; next }
    inside && $0 == ".fi" { exit }
    inside { gsub(/\\e/, "\\"); sub(/^\\&/, ""); print }
  ' "$1"
}
same() {  # same TEXT-FILE-A TEXT-FILE-B WHAT: equal but for trailing blank lines
  diff <(sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$1") <(sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$2") >/dev/null \
    || { diff "$1" "$2" | head -20; fail "$3"; }
}

pages=(vorn-cli.1)
[ -x "$bin/vorn" ] && pages+=(vorn.1)
for page in "${pages[@]}"; do
  [ -f "$docs/$page" ] || fail "$page was not made"
  warnings=$(groff -man -ww -z "$docs/$page" 2>&1) || fail "groff refuses $page"
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
done

"$bin/vorn-cli" --help >"$work/help.txt" || fail "vorn-cli --help"
block "$docs/vorn-cli.1" ".SH DESCRIPTION" >"$work/page.txt"
same "$work/help.txt" "$work/page.txt" "vorn-cli(1) does not say what vorn-cli --help says"
commands=$(sed -n '/^Commands:/,/^$/p' "$work/help.txt" | awk '/^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fail "no commands in vorn-cli --help"
for command in $commands; do
  "$bin/vorn-cli" "$command" --help >"$work/usage.txt" || fail "vorn-cli $command --help"
  block "$docs/vorn-cli.1" ".SS $command" >"$work/section.txt"
  same "$work/usage.txt" "$work/section.txt" "vorn-cli(1) on $command differs from vorn-cli $command --help"
done

if [ -x "$bin/vorn" ]; then
  "$bin/vorn" --help >"$work/vorn.txt" || fail "vorn --help"
  block "$docs/vorn.1" ".SH DESCRIPTION" >"$work/vornpage.txt"
  same "$work/vorn.txt" "$work/vornpage.txt" "vorn(1) does not say what vorn --help says"
fi

# The completion offers the commands, each command's options, the global
# options and the settings' names.
completion=$docs/vorn-cli
[ -f "$completion" ] || fail "the completion was not made"
complete_words() {  # the words offered for the command line "$@" (the last word being completed)
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vorn_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" vorn-cli "$@"
}
[ "$(complete_words gl)" = glyph ] || fail "gl does not complete to glyph"
[ "$(complete_words --qu)" = --quiet ] || fail "--qu does not complete to --quiet"
[ "$(complete_words --yes remove-j)" = remove-junk ] || fail "a global option before the command"
[ "$(complete_words glyph --bb)" = --bbox ] || fail "glyph --bb does not complete to --bbox"
grep -qx View.Character= <<<"$(complete_words --set View.Char)" || fail "--set does not complete setting names"
for command in $commands; do
  offered=$(complete_words "$command" -)
  for option in $("$bin/vorn-cli" "$command" --help | sed '/^$/q' | grep -oE '[[ |]--?[A-Za-z][-A-Za-z0-9]*' | cut -c2-); do
    grep -qx -- "$option" <<<"$offered" || fail "vorn-cli $command $option is not offered"
  done
done
: >"$work/plain file.pfb"
(cd "$work" && [ "$(complete_words info plain)" = "plain file.pfb" ]) || fail "file names are not offered"
# An option's values, as its usage lists them ("--sort first|second|kerning");
# a value in capitals (FILE) stands for file names.
[ "$(complete_words kern x.pfb --sort k)" = kerning ] || fail "kern --sort k does not complete to kerning"
[ "$(complete_words expand --mode "" | tr '\n' ' ')" = "0 1 2 " ] || fail "expand --mode does not offer 0 1 2"
[ "$(complete_words save x.pfb --encoding iso)" = isolatin1 ] || fail "save --encoding iso does not complete"
(cd "$work" && [ "$(complete_words save x.pfb --encoding plain)" = "plain file.pfb" ]) ||
  fail "save --encoding does not offer file names"
(cd "$work" && [ "$(complete_words kern x.pfb --sort plain)" = "" ]) || fail "kern --sort offers file names"
echo "manual pages and completion agree with the --help texts"
