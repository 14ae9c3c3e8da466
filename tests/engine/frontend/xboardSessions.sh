#!/usr/bin/env bash
# The engine under the real xboard, headless, with a settings file and debug log of its own:
#   1. Analysis mode over a loaded game: two steps back (undo) and one forward (a move); the
#      engine must show thinking lines after each and never play a move.
#   2. A loaded game with an old fourfold repetition, continued by the engine against fairymax:
#      no draw claim, the game goes on.
#   3. A short match at 0:10 + 0.1 s with pondering on both sides against fairymax: no illegal
#      move, loss on time or false claim, and xboard's evaluation comments on the engine's moves.
# Usage: xboardSessions.sh BIN_DIR DATA_DIR [ENGINE] [GAMES]
set -u
binDir="$(cd "$1" && pwd)"
dataDir="$(cd "$2" && pwd)"
engine="${3:-SP-x64-Active--Quillon}"
games="${4:-2}"
export PATH="$PATH:/usr/games"
for tool in xboard xvfb-run xdotool fairymax timeout; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool not installed"; exit 0; }
done
work="$(mktemp -d /tmp/quillon-xboard.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
program="$binDir/$engine"
common=(-settingsFile "$work/settings" -saveSettingsOnExit false -fcp "$program" -fd "$binDir" -firstPgnName "$engine")
: > "$work/settings"

# Counts the engine's thinking lines in a debug log after its line number `from`.
thinkingAfter() { awk -v from="$2" 'NR > from && /<first : [0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [a-h][1-8]/' "$1" | wc -l; }
lineOf() { grep -n -- "$2" "$1" | tail -1 | cut -d: -f1; }

# 1. Analysis mode. xboard's "Backward" and "Forward" keys (Alt+Left, Alt+Right) send undo and
# the next move of the loaded game.
log="$work/analysis.debug"
timeout -k 5 90 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    xboard "$@" > /dev/null 2>&1 &
    sleep 8
    window=$(xdotool search --name "xboard" | tail -1)
    xdotool windowfocus "$window"
    for key in alt+Left alt+Left alt+Right; do sleep 0.5; xdotool key "$key"; sleep 3; done
    xdotool key ctrl+q
    sleep 3
    kill %1 2> /dev/null
    wait' analysis "${common[@]}" -initialMode Analysis -lgf "$dataDir/analysisGame.pgn" -timeDelay 0 \
    -debug -nameOfDebugFile "$log"
if [[ ! -s "$log" ]]; then
    fail "analysis: no debug log"
else
    grep -q ">first : accepted analyze" "$log" || fail "analysis: xboard did not accept analyze=1"
    grep -q ">first : accepted ping" "$log" || fail "analysis: xboard did not accept ping=1"
    start=$(lineOf "$log" ">first : analyze")
    [[ -n "$start" ]] || fail "analysis: xboard never sent analyze"
    undos=$(grep -c ">first : undo" "$log")
    [[ $undos -ge 2 ]] || fail "analysis: $undos undo commands sent, expected 2"
    lastUndo=$(lineOf "$log" ">first : undo")
    forward=$(awk -v from="${lastUndo:-0}" 'NR > from && />first : [a-h][1-8][a-h][1-8]/ { print NR; exit }' "$log")
    [[ -n "$forward" ]] || fail "analysis: no move sent after the undo"
    [[ $(thinkingAfter "$log" "${start:-0}") -ge 3 ]] || fail "analysis: no thinking lines after analyze"
    [[ $(thinkingAfter "$log" "${lastUndo:-0}") -ge 1 ]] || fail "analysis: no thinking lines after undo"
    [[ $(thinkingAfter "$log" "${forward:-0}") -ge 1 ]] || fail "analysis: no thinking lines after the move"
    grep -q "<first : move " "$log" && fail "analysis: the engine played a move"
    echo "analysis: $(thinkingAfter "$log" 0) thinking lines, $undos undo"
fi

# 2 and 3: games against fairymax. Prints the PGN's abnormal endings.
abnormal() { grep -E '\{[^}]*(illegal|Illegal|forfeit|on time|False|false|exited|crash|unexpectedly)[^}]*\}' "$1"; }

pgn="$work/repetition.pgn"
log="$work/repetition.debug"
timeout -k 5 120 xvfb-run -a xboard "${common[@]}" -noGUI -xexit -mg 1 -tc 0:10 -inc 0.1 -xponder \
    -scp fairymax -sd "$work" -lgf "$dataDir/oldRepetition.pgn" -lgi 1 -autoCallFlag true -testClaims true \
    -sgf "$pgn" -debug -nameOfDebugFile "$log" > /dev/null 2>&1
if [[ ! -s "$pgn" ]]; then
    fail "old repetition: no game saved"
else
    grep -q "<first : 1/2-1/2" "$log" && fail "old repetition: the engine claimed a draw: $(grep '<first : 1/2-1/2' "$log" | head -1)"
    moves=$(grep -c "<first : move " "$log")
    [[ $moves -ge 3 ]] || fail "old repetition: the engine made $moves moves after the loaded game"
    abnormal "$pgn" && fail "old repetition: abnormal ending"
    echo "old repetition: $moves engine moves, result $(grep '^\[Result' "$pgn")"
fi

pgn="$work/match.pgn"
log="$work/match.debug"
timeout -k 5 $((games * 120 + 60)) xvfb-run -a xboard "${common[@]}" -noGUI -xexit -mg "$games" -tc 0:10 -inc 0.1 \
    -ponder -scp fairymax -sd "$work" -autoCallFlag true -testClaims true -sgf "$pgn" \
    -debug -nameOfDebugFile "$log" > /dev/null 2>&1
played=$(grep -c '^\[Result' "$pgn" 2> /dev/null)
if [[ "${played:-0}" -lt "$games" ]]; then
    fail "match: ${played:-0} of $games games saved"
else
    abnormal "$pgn" && fail "match: abnormal ending"
    # xboard writes "{+0.25/9 1.2}" after a move whose thinking line came before it.
    commented=$(awk '/^\[White "/ { white = index($0, "'"$engine"'") > 0 } !/^\[/ && white' "$pgn" |
        grep -oE '[0-9]+\. [^ ]+ \{[-+]?[0-9.]+/[0-9]+' | wc -l)
    [[ $commented -ge 5 ]] || fail "match: $commented of the engine's white moves carry an evaluation"
    echo "match: $played games, $commented evaluated white moves of the engine; results: $(grep '^\[Result' "$pgn" | tr -d '[]' | tr '\n' ' ')"
fi

if [[ $failures -gt 0 ]]; then
    echo "xboard sessions: $failures failure(s); logs in $work"
    trap - EXIT
    exit 1
fi
echo "xboard sessions: all passed"
