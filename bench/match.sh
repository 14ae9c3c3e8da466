#!/usr/bin/env bash
# A match of an engine build against another engine under the real xboard, headless: a
# Debian xboard engine, or one of our builds (with its own arguments, say another thread
# count). Colours alternate every game; with -l every opening of a shuffled ECO sample is
# played twice, once with each colour. Prints the score from the engine's side, the Elo
# difference with its 95 % error bar, and every game that ended by an illegal move, a loss
# on time, a crash or a false claim. Needs: apt-get install -y xboard xvfb fairymax phalanx
# (and scid-data for -l).
#
# Usage: bench/match.sh [options]
#   -b DIR    build directory (default: build)       -e NAME  engine build (SP-x64-Active--Quillon)
#   -a ARGS   the engine's arguments (threads=2, say)
#   -o CMD    opponent command: a Debian engine, or one of our builds by name with its
#             arguments ("MP-x64-Active--Quillon threads=1") (default: fairymax)
#   -g N      games (default: 20)                    -l SEED  varied openings, sample SEED
#   -t TC     xboard time control, minutes[:seconds] (default: 0:30)
#   -i SEC    increment in seconds (default: 0.2)    -p       both engines ponder
#   -d DIR    where games.pgn and the xboard debug log go (default: a new temporary directory)
set -euo pipefail
# The body is one compound command, so bash reads it whole before running it and an edit of
# this file during a long match cannot break the run.
{
source "$(dirname "$0")/common.sh"
root="$benchRoot"
buildDir="$root/build"
engine="SP-x64-Active--Quillon"
engineArgs=""
opponent="fairymax"
games=20
openingSeed=""
timeControl="0:30"
increment="0.2"
ponder="-xponder"
outDir=""
while getopts "b:e:a:o:g:l:t:i:pd:" option; do
    case "$option" in
        b) buildDir="$OPTARG" ;;
        e) engine="$OPTARG" ;;
        a) engineArgs="$OPTARG" ;;
        o) opponent="$OPTARG" ;;
        g) games="$OPTARG" ;;
        l) openingSeed="$OPTARG" ;;
        t) timeControl="$OPTARG" ;;
        i) increment="$OPTARG" ;;
        p) ponder="-ponder" ;;
        d) outDir="$OPTARG" ;;
        *) benchUsage ;;
    esac
done
shift $((OPTIND - 1))
benchAtMost 0 "$@"
program="$(benchProgram "$buildDir" "$engine")"
binDir="$(benchBinDir "$buildDir")"
# One of our builds as opponent runs from the program directory, like the engine: the
# multi-threaded builds read the book from their current directory.
opponentName="${opponent%% *}"
if benchIsBuildProgram "$buildDir" "$opponentName"; then
    opponentCommand="$binDir/$opponent"
    opponentDir="$binDir"
else
    opponentCommand="$opponent"
    opponentDir=""
fi
benchRequire xboard xvfb-run timeout "${opponentCommand%% *}"
benchPositive games "$games"
[[ -z "$openingSeed" ]] || benchWhole "the opening seed" "$openingSeed"
outDir="${outDir:-$(mktemp -d /tmp/quillon-match.XXXXXX)}"
mkdir -p "$outDir"
opponentDir="${opponentDir:-$outDir}"
pgn="$outDir/games.pgn"
rm -f "$pgn"
openingOptions=()
if [[ -n "$openingSeed" ]]; then
    "$root/bench/openings.sh" "$openingSeed" "$outDir/openings.pgn"
    openingOptions=(-lgf "$outDir/openings.pgn" -lgi -2)
fi
engineName="$engine${engineArgs:+ $engineArgs}"
# Both players may be the same program: their PGN names tell them apart.
[[ "$opponent" == "$engineName" ]] && opponentLabel="$opponent (2)" || opponentLabel="$opponent"

# A generous limit, so that a hung engine ends the run instead of stalling it.
limit=$(awk -v tc="$timeControl" -v inc="$increment" -v games="$games" 'BEGIN {
    n = split(tc, part, ":"); base = part[1] * 60 + (n > 1 ? part[2] : 0); print int(games * (2 * (base + 200 * inc) + 10)) + 60 }')
status=0
timeout -k 10 "$limit" xvfb-run -a xboard -noGUI -xexit -mg "$games" -tc "$timeControl" -inc "$increment" $ponder \
    -fcp "$program${engineArgs:+ $engineArgs}" -fd "$binDir" -firstPgnName "$engineName" \
    -scp "$opponentCommand" -sd "$opponentDir" -secondPgnName "$opponentLabel" "${openingOptions[@]}" \
    -autoCallFlag true -testClaims true -saveSettingsOnExit false \
    -sgf "$pgn" -debug -nameOfDebugFile "$outDir/xboard.debug" > "$outDir/xboard.out" 2>&1 || status=$?
if [[ ! -s "$pgn" ]]; then
    echo "match: no games were saved (xboard exit $status); see $outDir" >&2
    exit 1
fi
if [[ $status -eq 124 ]]; then echo "match: xboard was stopped after $limit s: a hang?" >&2; fi

# Score from the engine's side, the Elo difference and its error bar, and the games that
# did not end on the board.
awk -v engine="$engineName" -v wanted="$games" -f "$root/bench/elo.awk" -f <(cat <<'SCORE'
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
    # The comment that says how the game ended, not a thinking comment before it on the line.
    match($0, /\{[^}]*(illegal|Illegal|forfeit|on time|time forfeit|exited|crash|False|false|unexpectedly|disconnect)[^}]*\}/) {
        abnormal = abnormal sprintf("  game %d (%s - %s): %s\n", games, white, black, substr($0, RSTART, RLENGTH))
    }
    END {
        n = wins + losses + draws
        printf "%s: %d games: +%d -%d =%d", engine, games, wins, losses, draws
        if (unfinished) printf " (%d unfinished)", unfinished
        if (games < wanted) printf " (%d of %d played)", games, wanted
        printf "  score %.1f / %d\n", wins + draws / 2, games
        if (n > 0) print eloLine(wins, losses, draws)
        if (abnormal != "") printf "abnormal endings:\n%s", abnormal
        else print "abnormal endings: none"
    }
SCORE
) "$pgn"
echo "games: $pgn"
exit
}
