#!/usr/bin/env bash
# Installs the build into a temporary tree, checks the layout, validates the desktop entry and
# the metainfo, then moves the tree and starts the installed program headless with a fresh home:
# it must make the user's own bank from the template and leave the template as it was.
set -euo pipefail
build=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

tmp=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >/dev/null
root="$tmp/stage/usr"
for f in "${installed_files[@]}"; do [ -f "$root/$f" ] || fail "not installed: $f"; done
[ -x "$root/bin/quizora" ] || fail "the program is not executable"
[ -x "$root/bin/quizora-mkdb" ] || fail "the bank builder is not executable"
# The usual mode: the program keeps the template unchanged by opening it read-only.
[ "$(stat -c %a "$root/share/quizora-espanol/st_data.mdb")" = 644 ] || fail "the template's mode is not 644"
cmp -s "$root/share/quizora-espanol/st_data.mdb" "$build/template/st_data.mdb" ||
  fail "the installed template is not the one made from content/"
for s in "${icon_sizes[@]}"; do
  got=$(png_size "$root/share/icons/hicolor/${s}x${s}/apps/$app_id.png")
  [ "$got" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $got"
done

desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --strict "$root/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "metainfo: $(appstreamcli validate --no-net --strict "$root/share/metainfo/$app_id.metainfo.xml")"
grep -qx "Exec=quizora --authoring" "$root/share/applications/$app_id.desktop" ||
  fail "the desktop entry offers no item editor"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$root/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo names no project licence"
for page in quizora quizora-mkdb; do
  # man reports roff errors on standard error; the page must name every option of its program.
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1.gz" 2>"$tmp/man.err") ||
    fail "man $page: $(cat "$tmp/man.err")"
  [ ! -s "$tmp/man.err" ] || fail "man $page: $(cat "$tmp/man.err")"
  for option in --help --version XDG_DATA_HOME st_data.mdb; do
    grep -q -- "$option" <<<"$text" || fail "man $page does not name $option"
  done
done
grep -q "^License: CC-BY-SA-4.0" "$root/share/doc/quizora-espanol/copyright" ||
  fail "the copyright file names no licence for the items"
gzip -t "$root/share/doc/quizora-espanol/changelog.gz" || fail "the changelog is not gzip"
grep -qx "Exec=quizora" "$root/share/applications/$app_id.desktop" || fail "Exec is not quizora"
grep -qx "Icon=$app_id" "$root/share/applications/$app_id.desktop" || fail "Icon is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$root/share/metainfo/$app_id.metainfo.xml" || fail "metainfo does not launch the desktop entry"

# The tree still works after it is moved: the template is found relative to the program.
mv "$root" "$tmp/moved"
root="$tmp/moved"
template="$root/share/quizora-espanol/st_data.mdb"
before=$(sha256sum <"$template")
home="$tmp/home"
mkdir -p "$home"
bank="$home/data/quizora-espanol/st_data.mdb"

env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" \
  QT_QPA_PLATFORM=offscreen "$root/bin/quizora" >"$tmp/log" 2>&1 &
pid=$!
for _ in $(seq 300); do
  [ -f "$bank" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$tmp/log")"
  sleep 0.1
done
[ -f "$bank" ] || fail "no bank made under $home/data/quizora-espanol"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended after making the bank: $(cat "$tmp/log")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

cmp -s "$bank" "$template" || fail "the user's bank is not a copy of the template"
# A teacher writes the items of the user's bank back to text with the installed builder.
"$root/bin/quizora-mkdb" --export "$bank" "$tmp/items" >"$tmp/export.log" 2>&1 ||
  fail "quizora-mkdb --export: $(cat "$tmp/export.log")"
items=$(cat "$tmp"/items/*.txt | grep -c '^[0-9]')
content=$(cat "$here"/../../content/*.txt | grep -c '^[0-9]')
[ "$items" = "$content" ] || fail "quizora-mkdb --export wrote $items items, content/ holds $content"
[ "$(stat -c %a "$bank")" = 600 ] || fail "the user's bank is not the user's own ($(stat -c %a "$bank"))"
[ "$(stat -c %a "$(dirname "$bank")")" = 700 ] || fail "the bank's folder is open to others"
[ -z "$(find "$(dirname "$bank")" -name '.st_data.mdb.new-*')" ] || fail "a half-made copy was left"
[ "$(sha256sum <"$template")" = "$before" ] || fail "the template changed"
[ ! -e "$root/bin/st_data.mdb" ] || fail "a bank appeared beside the installed program"
echo "installed, validated, and the user's bank made from the template"
