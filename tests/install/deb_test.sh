#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and looks inside it. Skipped (77) when the
# packaging tools are not on the machine.
set -euo pipefail
build=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$tmp/cpack.log")"
debs=("$tmp"/quizora-espanol_*.deb)
[ -f "${debs[0]}" ] || fail "no quizora-espanol_*.deb in $(ls "$tmp")"
deb=${debs[0]}

listing=$(dpkg-deb -c "$deb")
for f in "${installed_files[@]}"; do
  grep -q " \./usr/$f\$" <<<"$listing" || fail "not in the package: /usr/$f"
done
grep -q '^-rw-r--r-- .* \./usr/share/quizora-espanol/st_data.mdb$' <<<"$listing" ||
  fail "the template's mode in the package is not 644"

info=$(dpkg-deb -I "$deb")
grep -q '^ Package: quizora-espanol$' <<<"$info" || fail "package name: $info"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for need in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 qt6-qpa-plugins fonts-liberation; do
  grep -q "\b$need\b" <<<"$depends" || fail "Depends lacks $need: $depends"
done
# Every line of the long description is one text line: a list separator means a mangled value.
dpkg-deb -f "$deb" Description | grep -q ';' && fail "the description holds list separators"
# Debian's own checker, when it is on the machine: no error and no warning.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || fail "lintian: $(cat "$tmp/lintian.log")"
  grep -E '^[EW]: ' "$tmp/lintian.log" && fail "lintian: $(cat "$tmp/lintian.log")"
  echo "lintian: no error, no warning"
fi
echo "package $(basename "$deb"): files and dependencies as expected"
