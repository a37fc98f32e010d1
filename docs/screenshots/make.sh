#!/usr/bin/env bash
# Takes the pictures of docs/playing.md by running the game headless on scripts:
#   bash docs/screenshots/make.sh [BUILD_DIR]      (default: build)
# new-player.txt plays a new player from launch; later-player.txt and brush-player.txt play
# players the campaign bot has taken to levels 25 and 30; streak-player.txt and fox-player.txt
# players it has taken to levels 15 and 16. Each run is repeatable: the same
# frames give the same pictures.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$build/app/bubbleshooter/bubbleshooter" --script docs/screenshots/new-player.txt
players=$(mktemp -d)
trap 'rm -rf "$players"' EXIT
"$build/app/bubble-sim/bubble-sim" --campaign 24 --bot --seed 1 --data "$players/25" > /dev/null
"$build/app/bubbleshooter/bubbleshooter" --script docs/screenshots/later-player.txt --data "$players/25/campaign-seed-1"
"$build/app/bubble-sim/bubble-sim" --campaign 29 --bot --seed 1 --data "$players/30" > /dev/null
"$build/app/bubbleshooter/bubbleshooter" --script docs/screenshots/brush-player.txt --level 30 \
    --data "$players/30/campaign-seed-1"
"$build/app/bubble-sim/bubble-sim" --campaign 14 --bot --seed 1 --data "$players/15" > /dev/null
"$build/app/bubbleshooter/bubbleshooter" --script docs/screenshots/streak-player.txt --level 15 \
    --data "$players/15/campaign-seed-1"
"$build/app/bubble-sim/bubble-sim" --campaign 15 --bot --seed 1 --data "$players/16" > /dev/null
"$build/app/bubbleshooter/bubbleshooter" --script docs/screenshots/fox-player.txt --data "$players/16/campaign-seed-1"
