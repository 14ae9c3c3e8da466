#!/usr/bin/env bash
# A book made through the real dialog: Leafwright driven with xdotool under Xvfb picks a PGN
# file and an output folder (both with blanks in their paths) and a ply limit of 4, then starts
# Bindwell; the Quillon.dat it leaves must be the very book Bindwell writes for those inputs.
# Usage: leafwrightEndToEnd.sh BIN_DIR PGN_FILE  (run under xvfb-run -a)
set -euo pipefail
binDir=$1
sourcePgn=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../launcher/driveLeafwright.sh"

work=$(mktemp -d)
trap 'kill "${leafwrightPid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/games in here" "$work/my books"
pgn="$work/games in here/deep blue 1997.pgn"
cp "$sourcePgn" "$pgn"
book="$work/my books/Quillon.dat"

startLeafwright "$binDir"
chooseInputFile "$pgn"
chooseOutputFolder "$work/my books"
pickPlyLimit 4
pressCreate

status=0
wait "$leafwrightPid" || status=$?
leafwrightPid=
if [ "$status" -ne 0 ]; then echo "FAIL: Leafwright ended with $status" >&2; exit 1; fi

# Bindwell runs on after the dialog has closed; its book appears whole, by a rename.
for _ in $(seq 300); do
  [ -s "$book" ] && break
  sleep 0.1
done
if [ ! -s "$book" ]; then echo "FAIL: no book at $book" >&2; ls -la "$work"/* >&2; exit 1; fi

"$binDir/Bindwell" -4 "-o$work/expected.dat" "$pgn" >/dev/null
"$binDir/Bindwell" -50 "-o$work/default.dat" "$pgn" >/dev/null
if ! cmp "$book" "$work/expected.dat"; then echo "FAIL: the book is not Bindwell's 4-ply book" >&2; exit 1; fi
if cmp -s "$book" "$work/default.dat"; then echo "FAIL: the ply limit made no difference" >&2; exit 1; fi
echo "PASS: $(stat -c %s "$book") bytes of book from \"$pgn\" at 4 plies"
