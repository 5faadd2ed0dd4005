#!/usr/bin/env bash
# Makes the AppStream screenshots from the demo's goldens, shown as the window shows them
# (whole pixels, then a smooth step to 4:3): dist/screenshots/make.sh
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/install-deps.sh imagemagick
for name in episode0 episode4 end; do
  convert "../../tests/demo/expected/$name.png" -filter point -resize 200%x500% \
    -filter triangle -resize '1280x960!' -strip "$name.png"
done
