#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quizora Español, builds it, makes st_data.mdb beside the
# program when it is absent, and then either starts the program ("run", which builds only the
# program and its bank) or builds everything and runs the whole test suite headless ("test").
set -euo pipefail

mode="${1:-run}"
case "$mode" in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2 ;; esac

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUIZORA_BUILD_DIR:-$here/build}"

packages=(cmake g++ make pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libsqlite3-dev
          libgtest-dev libbenchmark-dev libhunspell-dev hunspell-es fonts-liberation fonts-dejavu-core
          desktop-file-utils appstream dpkg-dev file lintian reuse man-db)
# CI's fuzz run of the condition parser builds with clang and links libFuzzer.
packages+=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Without --no-install-recommends apt brings desktop dialog plugins that tests cannot drive.
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Release: no debug information, which neither the program nor its tests need; it saves a good
# part of a first build.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null

if [ "$mode" = run ]; then
  # Only the program and its bank: the tests and benchmarks are built by "test".
  cmake --build "$build" -j"$(nproc)" --target quizora database
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: start the program from a desktop session (the build is in $build)." >&2
    exit 1
  fi
  exec "$build/quizora"
fi

cmake --build "$build" -j"$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
