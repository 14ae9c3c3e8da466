#!/usr/bin/env bash
# A match of an engine build against a Debian xboard engine under the real xboard, headless.
# Prints the score from the engine's side and every game that ended by an illegal move, a
# loss on time, a crash or a false claim. Needs: apt-get install -y xboard xvfb fairymax phalanx
#
# Usage: bench/match.sh [options]
#   -b DIR    build directory (default: build)       -e NAME  engine build (SP-x64-Active--Quillon)
#   -o CMD    opponent command (default: fairymax)   -g N     games (default: 20)
#   -t TC     xboard time control, minutes[:seconds] (default: 0:30)
#   -i SEC    increment in seconds (default: 0.2)    -p       both engines ponder
#   -d DIR    where games.pgn and the xboard debug log go (default: a new temporary directory)
set -u
# The body is one compound command, so bash reads it whole before running it and an edit of
# this file during a long match cannot break the run.
{
root="$(cd "$(dirname "$0")/.." && pwd)"
buildDir="$root/build"
engine="SP-x64-Active--Quillon"
opponent="fairymax"
games=20
timeControl="0:30"
increment="0.2"
ponder="-xponder"
outDir=""
while getopts "b:e:o:g:t:i:pd:" option; do
    case "$option" in
        b) buildDir="$OPTARG" ;;
        e) engine="$OPTARG" ;;
        o) opponent="$OPTARG" ;;
        g) games="$OPTARG" ;;
        t) timeControl="$OPTARG" ;;
        i) increment="$OPTARG" ;;
        p) ponder="-ponder" ;;
        d) outDir="$OPTARG" ;;
        *) sed -n '6,13p' "$0" >&2; exit 2 ;;
    esac
done
export PATH="$PATH:/usr/games"
for tool in xboard xvfb-run "${opponent%% *}"; do
    if ! command -v "$tool" > /dev/null; then
        echo "match: $tool not found (apt-get install -y xboard xvfb fairymax phalanx)" >&2
        exit 2
    fi
done
program="$(cd "$buildDir" 2> /dev/null && pwd)/bin/$engine"
if [[ ! -x "$program" ]]; then
    echo "match: $program not found; build the $engine target first" >&2
    exit 2
fi
if [[ ! "$games" =~ ^[1-9][0-9]*$ ]]; then
    echo "match: games must be a positive number, got '$games'" >&2
    exit 2
fi
outDir="${outDir:-$(mktemp -d /tmp/quillon-match.XXXXXX)}"
mkdir -p "$outDir" || exit 2
pgn="$outDir/games.pgn"
rm -f "$pgn"

# The engine reads its book beside its own program, wherever xboard starts it.
xvfb-run -a xboard -noGUI -xexit -mg "$games" -tc "$timeControl" -inc "$increment" $ponder \
    -firstChessProgram "$program" -firstDirectory "$outDir" \
    -secondChessProgram "$opponent" -secondDirectory "$outDir" \
    -autoCallFlag true -testClaims true -sgf "$pgn" -debug -nameOfDebugFile "$outDir/xboard.debug" \
    > "$outDir/xboard.out" 2>&1
status=$?
if [[ ! -s "$pgn" ]]; then
    echo "match: no games were saved (xboard exit $status); see $outDir" >&2
    exit 1
fi

# Score from the engine's side, and the games that did not end on the board.
awk -v engine="$engine" '
    /^\[White "/ { white = substr($0, 9, length($0) - 10) }
    /^\[Black "/ { black = substr($0, 9, length($0) - 10) }
    /^\[Result "/ {
        result = substr($0, 10, length($0) - 11); games++
        side = white == engine ? "w" : (black == engine ? "b" : "")
        if (result == "1/2-1/2") draws++
        else if ((result == "1-0" && side == "w") || (result == "0-1" && side == "b")) wins++
        else if (result == "1-0" || result == "0-1") losses++
        else unfinished++
    }
    /\{[^}]*(illegal|Illegal|forfeit|on time|time forfeit|exited|crash|False|false|unexpectedly|disconnect)[^}]*\}/ {
        match($0, /\{[^}]*\}/); abnormal = abnormal sprintf("  game %d (%s - %s): %s\n", games + 1, white, black, substr($0, RSTART, RLENGTH))
    }
    END {
        printf "%s: %d games: +%d -%d =%d", engine, games, wins, losses, draws
        if (unfinished) printf " (%d unfinished)", unfinished
        printf "  score %.1f / %d\n", wins + draws / 2, games
        if (abnormal != "") printf "abnormal endings:\n%s", abnormal
        else print "abnormal endings: none"
    }' "$pgn"
echo "games: $pgn"
exit
}
