#!/usr/bin/env bash
# Builds the game (when needed) and opens it in a desktop window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Try: $root/build/app/bubbleshooter/bubbleshooter --screenshot shot.png --frames 120   or   $root/build/app/bubble-sim/bubble-sim --level 1 --bot"
  exit 0
fi
exec "$root/build/app/bubbleshooter/bubbleshooter" "$@"
