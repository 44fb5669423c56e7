#!/usr/bin/env bash
# Renders the PNG icons from the hand-drawn SVG. Run after changing the SVG and commit the
# result; the build itself uses the committed files. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/hicolor"
id=org.quizora.QuizoraEspanol
for s in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "${s}x${s}/apps"
  rsvg-convert -w "$s" -h "$s" "scalable/apps/$id.svg" -o "${s}x${s}/apps/$id.png"
done
