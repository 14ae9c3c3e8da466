#!/usr/bin/env bash
# Takes a screenshot of Leafwright's dialog under Xvfb, with a PGN file and an output folder
# chosen and the ply limit left at its default, then cancels it. Needs xvfb, xauth, xdotool and ImageMagick's import.
# Usage: launcher/screenshot.sh [OUTPUT_PNG] [BIN_DIR]   (defaults: docs/leafwright.png build/bin)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$root/docs/leafwright.png}")
binDir=$(realpath "${2:-$root/build/bin}")
if [ -z "${LEAFWRIGHT_SCREENSHOT_DISPLAY:-}" ]; then
  exec env LEAFWRIGHT_SCREENSHOT_DISPLAY=1 xvfb-run -a "$0" "$output" "$binDir"
fi
source "$root/launcher/driveLeafwright.sh"

work=$(mktemp -d -t chess.XXXXXX)
trap 'kill "${leafwrightPid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/games" "$work/books"
cp "$root/tests/data/pgn/kasparov-deep-blue-1997.pgn" "$work/games/deep blue 1997.pgn"

startLeafwright "$binDir"
chooseInputFile "$work/games/deep blue 1997.pgn"
chooseOutputFolder "$work/books"
focusLeafwright
sleep 0.5
mkdir -p "$(dirname "$output")"
import -window "$leafwrightWindow" "$output"
xdotool key Escape
wait "$leafwrightPid"
leafwrightPid=
echo "$output"
