#!/usr/bin/env bash
# Books made through the real dialog: Leafwright driven with xdotool under Xvfb picks a PGN
# file and an output folder (both with blanks in their paths) and a ply limit of 4, then runs
# Bindwell. The Quillon.dat it leaves must be the very book Bindwell writes for those inputs,
# and a message window, which stays until OK is pressed, must tell how each run ended: a
# made book, a PGN file gone before Create was pressed, and no Bindwell beside Leafwright. The
# terminal gets Bindwell's own words, on standard output after a success, else on standard
# error, and Leafwright ends with 0 only when the book was made.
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
createdTitle="Leafwright: Opening Book Created"
failedTitle="Leafwright: No Opening Book"

fail() { echo "FAIL: $*" >&2; exit 1; }

# runDialog BIN_DIR PGN NAME [BEFORE_CREATE]: fills the dialog in and presses Create, with
# the program's standard output and error in $work/NAME.out and $work/NAME.err.
runDialog() {
  startLeafwright "$1" >"$work/$3.out" 2>"$work/$3.err"
  chooseInputFile "$2"
  chooseOutputFolder "$work/my books"
  pickPlyLimit 4
  ${4:-true}
  pressCreate
}

# endsWith STATUS: the message window keeps Leafwright running until OK, then it ends so.
endsWith() {
  sleep 0.5
  kill -0 "$leafwrightPid" 2>/dev/null || fail "Leafwright ended before its message was closed"
  # Something is drawn in it: text on a plain background has many shades.
  local colours
  colours=$(import -window "$messageWindow" png:- | convert - -format %k info:)
  [ "$colours" -gt 8 ] || fail "the message window shows nothing ($colours colours)"
  closeMessage
  local status=0
  wait "$leafwrightPid" || status=$?
  leafwrightPid=
  [ "$status" -eq "$1" ] || fail "Leafwright ended with $status, not $1"
}

# 1. A book made: the window says so, the book is Bindwell's 4-ply book, and the terminal
#    got Bindwell's summary, exactly as Bindwell prints it.
runDialog "$binDir" "$pgn" made
waitMessage "$createdTitle"
[ -s "$book" ] || { ls -la "$work"/* >&2; fail "no book at $book when the message came"; }
endsWith 0
mv "$book" "$work/made.dat"
"$binDir/Bindwell" -4 "-o$book" "$pgn" >"$work/expected.out"
cmp "$work/made.dat" "$book" || fail "the book is not Bindwell's 4-ply book"
"$binDir/Bindwell" -50 "-o$work/default.dat" "$pgn" >/dev/null
if cmp -s "$book" "$work/default.dat"; then fail "the ply limit made no difference"; fi
grep -q '^Bindwell: .* written to ' "$work/expected.out" || fail "Bindwell printed no summary"
diff "$work/expected.out" "$work/made.out" || fail "the terminal did not get Bindwell's summary"
[ ! -s "$work/made.err" ] || fail "a made book left words on standard error: $(cat "$work/made.err")"
echo "PASS: $(stat -c %s "$book") bytes of book from \"$pgn\" at 4 plies; $(cat "$work/made.out")"

# 2. The PGN file gone after it was chosen: Bindwell's error, the earlier book left alone.
rm "$book"
removePgn() { mv "$pgn" "$pgn.away"; }
runDialog "$binDir" "$pgn" gone removePgn
waitMessage "$failedTitle"
endsWith 1
mv "$pgn.away" "$pgn.missing"
"$binDir/Bindwell" -4 "-o$book" "$pgn" 2>"$work/expected.err" && fail "Bindwell read a missing file"
grep -q "^Bindwell: cannot read $pgn" "$work/expected.err" || fail "Bindwell's error: $(cat "$work/expected.err")"
diff "$work/expected.err" "$work/gone.err" || fail "the terminal did not get Bindwell's error"
[ ! -s "$work/gone.out" ] || fail "a failure left words on standard output: $(cat "$work/gone.out")"
[ ! -e "$book" ] || fail "a failed run left a book"
echo "PASS: $(cat "$work/gone.err")"
mv "$pgn.missing" "$pgn"

# 3. No Bindwell beside Leafwright: it could not be started, and says where it looked.
mkdir "$work/alone"
cp "$binDir/Leafwright" "$work/alone/"
runDialog "$work/alone" "$pgn" alone
waitMessage "$failedTitle"
endsWith 1
expected="Leafwright: Bindwell could not be started: $work/alone/Bindwell: No such file or directory"
[ "$(cat "$work/alone.err")" = "$expected" ] || fail "standard error: $(cat "$work/alone.err")"
[ ! -e "$book" ] || fail "a run without Bindwell left a book"
echo "PASS: $expected"
