#!/usr/bin/env bash
# A round robin of our builds and Debian engines under the real xboard, headless, one
# bench/match.sh run per pairing and round. Every round plays one ECO opening, the same for
# every pairing, with both colours; the pairings take turns, so a run cut short stays
# balanced. Prints each pairing's score and Elo with its 95 % interval from its first
# player's side, the players ranked by their total score, and every abnormal ending.
# Needs: apt-get install -y xboard xvfb fairymax phalanx scid-data
#
# Usage: bench/roundRobin.sh [options] PLAYER PLAYER...
#   PLAYER    one of our builds with its arguments ("MP-x64-Active--Quillon threads=2") or a
#             Debian engine (fairymax); a pairing needs at least one of our builds
#   -b DIR    build directory (default: build)      -n N    rounds, two games each (default: 10)
#   -t TC     xboard time control, minutes[:seconds] (default: 0:02)
#   -i SEC    increment in seconds (default: 0.02)  -s SEED first opening sample (default: 1)
#   -d DIR    where every unit's games and logs go (default: a new temporary directory)
#   -r        only print the tables of the games in -d DIR (the players may be left out)
set -euo pipefail
# One compound command, read whole before it runs, so editing this file mid-run is harmless.
{
source "$(dirname "$0")/common.sh"
root="$benchRoot"
buildDir="$root/build"
rounds=10
timeControl="0:02"
increment="0.02"
seed=1
outDir=""
tableOnly=0
while getopts "b:n:t:i:s:d:r" option; do
    case "$option" in
        b) buildDir="$OPTARG" ;;
        n) rounds="$OPTARG" ;;
        t) timeControl="$OPTARG" ;;
        i) increment="$OPTARG" ;;
        s) seed="$OPTARG" ;;
        d) outDir="$OPTARG" ;;
        r) tableOnly=1 ;;
        *) benchUsage ;;
    esac
done
shift $((OPTIND - 1))
if [[ $tableOnly -eq 1 && ! -d "$outDir" ]]; then
    benchFail "-r needs the directory of a round robin (-d DIR)"
fi
players=("$@")
# A run keeps its players, so -r may leave them out.
if [[ $tableOnly -eq 1 && ${#players[@]} -eq 0 && -f "$outDir/players" ]]; then mapfile -t players < "$outDir/players"; fi
if [[ ${#players[@]} -lt 2 ]]; then
    echo "roundRobin: name at least two players" >&2
    benchUsage
fi
benchPositive rounds "$rounds"
benchWhole seed "$seed"
isBuild() { benchIsBuildProgram "$buildDir" "${1%% *}"; }

# The pairings, each with one of our builds first (the side match.sh plays as its engine).
pairings=()
for ((i = 0; i < ${#players[@]}; i++)); do
    for ((j = i + 1; j < ${#players[@]}; j++)); do
        first="${players[$i]}"; second="${players[$j]}"
        [[ "$first" != "$second" ]] || benchFail "'$first' is named twice"
        if ! isBuild "$first"; then first="${players[$j]}"; second="${players[$i]}"; fi
        isBuild "$first" || benchFail "neither '$first' nor '$second' is a build in $buildDir/bin"
        pairings+=("$first	$second")
    done
done

if [[ $tableOnly -eq 0 ]]; then
    outDir="${outDir:-$(mktemp -d /tmp/quillon-roundRobin.XXXXXX)}"
    mkdir -p "$outDir"
    printf '%s\n' "${players[@]}" > "$outDir/players"
    for ((round = 1; round <= rounds; round++)); do
        for ((p = 0; p < ${#pairings[@]}; p++)); do
            first="${pairings[$p]%%	*}"; second="${pairings[$p]#*	}"
            unit="$outDir/pairing-$p-round-$round"
            mkdir -p "$unit"
            echo "round $round: $first - $second" >&2
            firstArgs=""
            if [[ "$first" == *" "* ]]; then firstArgs="${first#* }"; fi
            "$root/bench/match.sh" -b "$buildDir" -e "${first%% *}" -a "$firstArgs" -o "$second" -g 2 \
                -l $((seed + round - 1)) -t "$timeControl" -i "$increment" -d "$unit" > "$unit/match.txt" 2>&1 ||
                echo "roundRobin: round $round of $first - $second failed; see $unit" >&2
        done
    done
fi

# Each pairing's score from its first player's side, and every player's total.
totals="$outDir/totals"
: > "$totals"
for ((p = 0; p < ${#pairings[@]}; p++)); do
    first="${pairings[$p]%%	*}"; second="${pairings[$p]#*	}"
    for unit in "$outDir"/pairing-$p-round-*; do
        if [[ -f "$unit/games.pgn" ]]; then cat "$unit/games.pgn"; fi
    done | awk -v first="$first" -v second="$second" -v totals="$totals" -f "$root/bench/elo.awk" -f "$root/bench/pairingScore.awk"
done | tee "$outDir/pairings.txt"
# Ranked by the share of points, which stays fair when a failed run left a player fewer games.
echo "ranking:"
awk -F '\t' '{ score[$1] += $2; games[$1] += $3; flagged[$1] += $4 }
    END { for (p in score) printf "%.3f\t%s\t%.1f\t%d\t%d\n", games[p] ? 100 * score[p] / games[p] : 0, p, score[p], games[p], flagged[p] }' "$totals" |
    sort -t "$(printf '\t')" -k1,1gr |
    awk -F '\t' '{ printf "  %d. %-36s %5.1f / %-4d %5.1f %%   lost on time %d\n", NR, $2, $3, $4, $1, $5 }' | tee "$outDir/ranking.txt"
# match.sh lists the games that did not end on the board, and any run it had to stop.
abnormal=$(for unit in "$outDir"/pairing-*-round-*; do
    if [[ -f "$unit/match.txt" ]]; then sed -n -e "s|^match: |${unit##*/}: match: |p" -e "s|^  game |${unit##*/}: game |p" "$unit/match.txt"; fi
done)
if [[ -n "$abnormal" ]]; then echo "abnormal endings:"; echo "$abnormal"; else echo "abnormal endings: none"; fi
echo "games and logs: $outDir"
exit
}
