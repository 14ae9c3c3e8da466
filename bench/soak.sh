#!/usr/bin/env bash
# Soak: many fast games per engine build under the real xboard, headless, half of them with
# pondering, from varied openings, against the other builds and Debian engines. Ends with a
# table per build: games, score, and the faults counted from xboard's PGN and debug log:
# illegal moves, time forfeits, crashes or hangs, false claims (a result the position does not
# justify, which xboard's claim test rejects) and xboard adjudications.
# Needs: apt-get install -y xboard xvfb fairymax phalanx scid-data
#
# Usage: bench/soak.sh [options]
#   -b DIR    build directory (default: build)    -g N    games per build as first engine (default: 20)
#   -t TC     xboard time control, minutes[:seconds] (default: 0:10)
#   -i SEC    increment in seconds (default: 0.1)  -o LIST Debian opponents (default: "fairymax phalanx")
#   -e LIST   engine builds to soak (default: all six)
#   -d DIR    where the games, debug logs and the table go (default: a new temporary directory)
#   -s SEED   opening choice seed (default: 1)     -r      only print the table of the games in -d DIR
#   -m N      N moves per session of -t instead of an increment (xboard -mps)
#   -p        every game with pondering
#   -x PAIRS  play these pairings instead, N games each (-g), taking turns: a list of
#             FIRST:SECOND, each a build or a Debian engine; the builds are the soak's rows;
#             the table is followed by each pairing's score and Elo from FIRST's side
# Every two games are one opening played with both colours; the pairs take the opponents in
# turn and alternate between pondering and not (unless -p). The table counts every game a build took
# part in, so games between two builds appear in both rows; a fault is counted against the
# engine that lost the game by it.
set -euo pipefail
# One compound command, read whole before it runs, so editing this file mid-soak is harmless.
{
source "$(dirname "$0")/common.sh"
root="$benchRoot"
buildDir="$root/build"
gamesPerBuild=20
timeControl="0:10"
increment="0.1"
debianOpponents="fairymax phalanx"
builds="MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon"
outDir=""
seed=1
tableOnly=0
movesPerSession=""
alwaysPonder=0
pairings=""
while getopts "b:g:t:i:o:e:d:s:rm:px:" option; do
    case "$option" in
        b) buildDir="$OPTARG" ;;
        g) gamesPerBuild="$OPTARG" ;;
        t) timeControl="$OPTARG" ;;
        i) increment="$OPTARG" ;;
        o) debianOpponents="$OPTARG" ;;
        e) builds="$OPTARG" ;;
        d) outDir="$OPTARG" ;;
        s) seed="$OPTARG" ;;
        r) tableOnly=1 ;;
        m) movesPerSession="$OPTARG" ;;
        p) alwaysPonder=1 ;;
        x) pairings="$OPTARG" ;;
        *) benchUsage ;;
    esac
done
shift $((OPTIND - 1))
benchAtMost 0 "$@"
if [[ $tableOnly -eq 1 && ! -d "$outDir" ]]; then
    benchFail "-r needs the directory of a soak (-d DIR)"
fi
if [[ -n "$pairings" ]]; then
    # The builds named in the pairings are the rows; the rest are Debian opponents.
    builds=""; debianOpponents=""
    for pairing in $pairings; do
        [[ "$pairing" =~ ^[^:]+:[^:]+$ ]] || benchFail "a pairing is FIRST:SECOND, got '$pairing'"
        for player in ${pairing/:/ }; do
            if [[ "$player" == *Quillon ]]; then
                [[ " $builds " == *" $player "* ]] || builds="${builds:+$builds }$player"
            else
                [[ " $debianOpponents " == *" $player "* ]] || debianOpponents="${debianOpponents:+$debianOpponents }$player"
            fi
        done
    done
fi
if [[ $tableOnly -eq 0 ]]; then
benchRequire xboard xvfb-run timeout $debianOpponents
benchPositive games "$gamesPerBuild"
benchWhole seed "$seed"
binDir="$(benchBinDir "$buildDir")"
for build in $builds; do benchProgram "$buildDir" "$build" > /dev/null; done
if [[ ! -s "$binDir/Quillon.dat" ]]; then
    echo "soak: warning: no $binDir/Quillon.dat, the builds play without a book" >&2
fi
outDir="${outDir:-$(mktemp -d /tmp/quillon-soak.XXXXXX)}"
mkdir -p "$outDir"

# Openings: ECO lines of four to ten plies, a different sample per seed.
openings="$outDir/openings.pgn"
"$root/bench/openings.sh" "$seed" "$openings"
openingCount=$(grep -c '^\[Event' "$openings") || benchFail "no openings in $openings"

# A unit is one xboard run of two games, one opening, both colours.
secondsPerGame=$(awk -v tc="$timeControl" -v inc="$increment" 'BEGIN {
    n = split(tc, part, ":"); base = part[1] * 60 + (n > 1 ? part[2] : 0); print int(2 * (base + 150 * inc)) + 30 }')
runUnit() {  # unit first firstCommand firstDir second secondCommand secondDir ponder opening
    local unit="$1" dir="$outDir/unit-$1"
    mkdir -p "$dir"
    local status=0
    echo "$2 $5" > "$dir/engines"
    timeout -k 10 $((2 * secondsPerGame + 30)) xvfb-run -a xboard -noGUI -xexit -mg 2 \
        -tc "$timeControl" $session "$8" \
        -fcp "$3" -fd "$4" -firstPgnName "$2" -scp "$6" -sd "$7" -secondPgnName "$5" \
        -lgf "$openings" -lgi "$9" -autoCallFlag true -testClaims true -checkMates true -materialDraws true \
        -saveSettingsOnExit false -sgf "$dir/games.pgn" -debug -nameOfDebugFile "$dir/xboard.debug" > "$dir/xboard.out" 2>&1 || status=$?
    echo "$status" > "$dir/status"
}

# A conventional control (moves per session) or an increment.
if [[ -n "$movesPerSession" ]]; then session="-mps $movesPerSession"; else session="-inc $increment"; fi
unit=0
playUnit() {  # build opponent pairIndex
    local build="$1" opponent="$2" pair="$3" opponentCommand opponentDir ponder opening
    if [[ -x "$binDir/$opponent" ]]; then
        opponentCommand="$binDir/$opponent"; opponentDir="$binDir"
    else
        opponentCommand="$opponent"; opponentDir="$outDir"
    fi
    ponder=$([[ $((pair % 2)) -eq 0 || $alwaysPonder -eq 1 ]] && echo -ponder || echo -xponder)
    unit=$((unit + 1))
    opening=$(( (unit - 1) % openingCount + 1 ))
    echo "unit $unit: $build - $opponent ${ponder#-} opening $opening" >&2
    # The multi-threaded builds read the book from their directory, the program directory.
    runUnit "$unit" "$build" "$binDir/$build" "$binDir" "$opponent" "$opponentCommand" "$opponentDir" "$ponder" "$opening"
}
if [[ -n "$pairings" ]]; then
    # The pairings take turns, so a soak cut short is still balanced.
    for ((pair = 0; pair < (gamesPerBuild + 1) / 2; pair++)); do
        for pairing in $pairings; do playUnit "${pairing%%:*}" "${pairing#*:}" "$pair"; done
    done
else
for build in $builds; do
    # The Debian engines first, so that even a short soak meets them.
    opponents=($debianOpponents)
    for other in $builds; do if [[ "$other" != "$build" ]]; then opponents+=("$other"); fi; done
    for ((pair = 0; pair < (gamesPerBuild + 1) / 2; pair++)); do
        playUnit "$build" "${opponents[$((pair % ${#opponents[@]}))]}" "$pair"
    done
done
fi

fi

# The table. A game's last comment says how it ended. xboard's own error lines name an engine
# that died ("first" or "second" chess program); a unit that lacks games without such a line
# was cut by the time limit: a hang of the engine that owed the next move.
for dir in $(ls -d "$outDir"/unit-* | sort -t- -k2 -n); do
    died=$(grep -o -m1 -E "(Error|error).*(first|second) chess program|(first|second) chess program.*exited" "$dir/xboard.out" 2> /dev/null |
        grep -o -m1 -E "first|second") || true
    lastMover=$(grep -E "^[0-9]+ <(first |second): move " "$dir/xboard.debug" 2> /dev/null | tail -1 | grep -o -m1 -E "first|second") || true
    echo "### $dir $(cat "$dir/status" 2> /dev/null || echo none) $(cat "$dir/engines" 2> /dev/null || echo "- -") ${died:--} ${lastMover:--}"
    cat "$dir/games.pgn" 2> /dev/null || true
done | awk -v builds="$builds" -v report="$outDir/faults.txt" '
    function count(player, field) { if (player in known) tally[player, field]++ }
    function finishGame(   side, p, loser, kind, text, ending, plain) {
        if (result == "") return
        for (side = 1; side <= 2; side++) {
            p = side == 1 ? white : black
            if (!(p in known)) continue
            tally[p, "games"]++
            if (result == "1/2-1/2") tally[p, "score"] += 0.5
            else if ((result == "1-0" && side == 1) || (result == "0-1" && side == 2)) tally[p, "score"] += 1
        }
        text = moveText; ending = ""
        while (match(text, /\{[^}]*\}/)) { ending = substr(text, RSTART + 1, RLENGTH - 2); text = substr(text, RSTART + RLENGTH) }
        plain = moveText; gsub(/\{[^}]*\}/, "", plain); gsub(/  +/, " ", plain)
        # The side at fault: the loser, or for a flag that fell beside a bare king (a draw), its owner.
        loser = result == "1-0" ? black : (result == "0-1" ? white : "")
        if (ending ~ /White wins on time|Black.s flag fell/) loser = black
        if (ending ~ /Black wins on time|White.s flag fell/) loser = white
        kind = ""
        if (ending ~ /[Ff]alse/) kind = "false"
        else if (ending ~ /[Ii]llegal|invalid move|[Ff]orfeit/) kind = "illegal"
        else if (ending ~ /on time|flag fell/) kind = died != "" && loser == died ? "crash" : "forfeit"
        else if (ending ~ /exited|crash|unexpected|[Ee]rror|disconnect|aborts/) kind = "crash"
        if (ending ~ /[Aa]djudication/) { count(white, "adjudications"); count(black, "adjudications") }
        if (kind != "") {
            if (kind == "crash") diedCounted = 1
            count(loser != "" ? loser : white, kind)
            printf "%s: %s game %d (%s - %s) %s {%s} moves ...%s\n", kind, unitDir, gameInUnit, white, black, result, ending,
                substr(plain, length(plain) > 70 ? length(plain) - 70 : 1) >> report
        }
        result = ""
    }
    function finishUnit() {
        finishGame()
        if (unitDir == "") return
        if (died != "" && !diedCounted) {
            count(died, "crash"); printf "crash: %s: xboard reports that %s died\n", unitDir, died >> report
        } else if (died == "" && gameInUnit < 2) {
            count(owing, "crash"); printf "hang: %s has %d of 2 games (xboard status %s); %s owed the next move\n", unitDir, gameInUnit, unitStatus, owing >> report
        }
    }
    BEGIN { n = split(builds, list, " "); for (i = 1; i <= n; i++) known[list[i]] = 1; printf "" > report }
    /^### / {
        finishUnit()
        unitDir = $2; unitStatus = $3; gameInUnit = 0; diedCounted = 0
        died = $6 == "first" ? $4 : ($6 == "second" ? $5 : "")
        owing = $7 == "first" ? $5 : $4
        next
    }
    /^\[White "/ { finishGame(); white = substr($0, 9, length($0) - 10); gameInUnit++; moveText = "" }
    /^\[Black "/ { black = substr($0, 9, length($0) - 10) }
    /^\[Result "/ { result = substr($0, 10, length($0) - 11) }
    /^[^[]/ { moveText = moveText " " $0 }
    END {
        finishUnit()
        printf "%-24s %6s %7s %8s %8s %8s %7s %7s\n", "build", "games", "score", "illegal", "forfeit", "crash", "false", "adjud."
        for (i = 1; i <= n; i++) {
            b = list[i]
            printf "%-24s %6d %7.1f %8d %8d %8d %7d %7d\n", b, tally[b, "games"], tally[b, "score"], tally[b, "illegal"],
                tally[b, "forfeit"], tally[b, "crash"], tally[b, "false"], tally[b, "adjudications"]
        }
    }' | tee "$outDir/table.txt"
# Each pairing's score from its first player's side (a unit's engines file names the pair).
for pairing in $pairings; do
    for dir in "$outDir"/unit-*; do
        if [[ "$(cat "$dir/engines" 2> /dev/null)" == "${pairing/:/ }" && -f "$dir/games.pgn" ]]; then cat "$dir/games.pgn"; fi
    done | awk -v first="${pairing%%:*}" -v second="${pairing#*:}" -f "$root/bench/elo.awk" -f "$root/bench/pairingScore.awk"
done | tee "$outDir/pairings.txt"
if [[ -s "$outDir/faults.txt" ]]; then
    echo "faults:"; cat "$outDir/faults.txt"
else
    echo "faults: none"
fi
echo "games and logs: $outDir"
exit
}
