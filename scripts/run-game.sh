#!/usr/bin/env bash
# Builds the game and runs it (under a private Xvfb when there is no display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
ENGINE_TARGETS="--target the_varnok" "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithAsserts
cd "$root/build/game"
exec "$root/scripts/with-display.sh" ./the_varnok "$@"
