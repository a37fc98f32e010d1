#!/usr/bin/env bash
# Takes the pictures of docs/playing.md by running the game headless on scripts:
#   bash docs/screenshots/make.sh [BUILD_DIR]      (default: build)
# new-player.txt plays a new player from launch; later-player.txt plays a player the campaign
# bot has taken to level 25. Each run is repeatable: the same frames give the same pictures.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$build/app/bubbleshooter/bubbleshooter" --script docs/screenshots/new-player.txt
later=$(mktemp -d)
trap 'rm -rf "$later"' EXIT
"$build/app/bubble-sim/bubble-sim" --campaign 24 --bot --seed 1 --data "$later" > /dev/null
"$build/app/bubbleshooter/bubbleshooter" --script docs/screenshots/later-player.txt --data "$later/campaign-seed-1"
