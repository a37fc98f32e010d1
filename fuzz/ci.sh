#!/usr/bin/env bash
# CI's bounded fuzz run: every loader's target for 7 s (about a minute in all, after the
# build), failing on any finding. fuzz/run.sh runs them longer.
set -euo pipefail
exec "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/run.sh" "${BUBBLE_FUZZ_SECONDS:-7}"
