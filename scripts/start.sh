#!/usr/bin/env bash
# Sets up, builds and starts the program from its build folder (the program folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the program on a virtual screen (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x900x24" ./build/bin/fabricshop
fi
exec ./build/bin/fabricshop
