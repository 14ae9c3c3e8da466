#!/usr/bin/env bash
# Nodes per second beside Debian's engines: the same positions, the same fixed time, one
# thread and a 32 MiB table each, through one of our single-threaded builds (xboard; the Active
# one unless -e names another) and, when installed, /usr/games/glaurung (UCI) and
# /usr/games/phalanx (xboard). The engines take turns
# on each position, the order rotating every round, so a busy machine slows them alike.
# Prints nodes per second per position, Quillon's ratio to each peer and the geometric mean.
#
# Usage: bench/npsVsPeers.sh [options]
#   -b DIR    build directory (default: build)   -t SEC  seconds per search (default: 10)
#   -e BUILD  our single-threaded build (default: SP-x64-Active--Quillon)
#   -r N      rounds over the positions (default: 2)
#   -f FILE   positions, one FEN a line (default: the set below)
#   -p LIST   peers, comma-separated (default: glaurung,phalanx; those not installed are skipped)
#   -c PROG   also run this engine program as the peer "baseline" (an older build, say)
set -euo pipefail
source "$(dirname "$0")/common.sh"
buildDir="$benchRoot/build"
seconds=10
rounds=2
positionFile=""
peerList="glaurung,phalanx"
baseline=""
build=SP-x64-Active--Quillon
while getopts "b:e:t:r:f:p:c:" option; do
    case "$option" in
        b) buildDir="$OPTARG" ;;
        e) build="$OPTARG" ;;
        t) seconds="$OPTARG" ;;
        r) rounds="$OPTARG" ;;
        f) positionFile="$OPTARG" ;;
        p) peerList="$OPTARG" ;;
        c) baseline="$OPTARG" ;;
        *) benchUsage ;;
    esac
done
shift $((OPTIND - 1))
benchAtMost 0 "$@"
benchPositive "-t" "$seconds"
benchPositive "-r" "$rounds"
[[ "$build" == SP-* ]] || benchFail "-e wants a single-threaded build (SP-...), got '$build'"
quillon="$(benchProgram "$buildDir" "$build")"

# Start position, openings, middlegames of several kinds, a tactical position, endgames.
positions=(
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
    "rnbqk2r/ppp1bppp/4pn2/3p2B1/2PP4/2N5/PP2PPPP/R2QKBNR w KQkq - 4 5"
    "r2q1rk1/pp1nbppp/2p1pn2/3p1b2/2PP4/1PN1PN2/PB2BPPP/R2Q1RK1 w - - 2 9"
    "r1bq1rk1/pp2nppp/2n1p3/2ppP3/3P4/P1P2N2/2P2PPP/R1BQKB1R w KQ - 1 8"
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
    "2r2rk1/1b2qppp/p3pn2/1p6/3N4/P1B1P3/1P2BPPP/2RQ1RK1 b - - 0 17"
    "r4rk1/1pp2ppp/p1np1q2/4p3/2P1P1b1/2NP1N2/PP3PPP/R2Q1RK1 w - - 0 11"
    "6k1/pp3pp1/2p4p/8/3r4/1P3N1P/P4PP1/4R1K1 w - - 0 30"
    "8/5pk1/3p2p1/2pP4/2P1P2P/5K2/8/8 w - - 0 45"
)
if [[ -n "$positionFile" ]]; then
    [[ -r "$positionFile" ]] || benchFail "cannot read $positionFile"
    mapfile -t positions < <(grep -v '^[[:space:]]*\(#\|$\)' "$positionFile" || true)
    [[ ${#positions[@]} -gt 0 ]] || benchFail "no positions in $positionFile"
fi

engines=(quillon)
if [[ -n "$baseline" ]]; then
    [[ -f "$baseline" && -x "$baseline" ]] || benchFail "$baseline is not an executable program"
    engines+=(baseline)
fi
IFS=',' read -ra wanted <<< "$peerList"
for peer in "${wanted[@]}"; do
    case "$peer" in
        glaurung|phalanx) ;;
        *) benchFail "unknown peer '$peer' (glaurung, phalanx)" ;;
    esac
    if benchHas "$peer"; then
        engines+=("$peer")
    else
        echo "npsVsPeers: $peer not installed, skipped (apt-get install -y $peer)" >&2
    fi
done

benchMakeWork
work="$benchWork"

# Each run searches one position for $seconds, is told to stop, and leaves "nodes centiseconds"
# on stdout as the engine itself reported them (nothing when it reported no search, so an
# engine's exit status does not matter here).
runXboard() {  # fen program [argument...]
    local fen="$1"
    shift
    { printf 'xboard\nprotover 2\npost\nnew\nforce\nsetboard %s\nst 100000\ngo\n' "$fen"
      sleep "$seconds"; printf '?\n'; sleep 1; printf 'quit\n'; } |
        "$@" > "$work/out" 2>&1 || true
    # Thinking line: depth score centiseconds nodes principal variation.
    awk '$1 ~ /^[0-9]+$/ && $2 ~ /^-?[0-9]+$/ && $3 ~ /^[0-9]+$/ && $4 ~ /^[0-9]+$/ { n = $4; t = $3 }
         END { if (t > 0) print n, t }' "$work/out"
}
runQuillon() {
    runXboard "$1" "${2:-$quillon}" hashsize=6
}
runGlaurung() {
    { printf 'uci\nsetoption name Threads value 1\nsetoption name Hash value 32\n'
      printf 'setoption name OwnBook value false\nsetoption name Ponder value false\n'
      printf 'isready\nucinewgame\nposition fen %s\ngo infinite\n' "$1"
      sleep "$seconds"; printf 'stop\n'; sleep 1; printf 'quit\n'; } |
        glaurung > "$work/out" 2>&1 || true
    awk '$1 == "info" { n = ""; t = ""
             for (i = 2; i < NF; ++i) { if ($i == "nodes") n = $(i + 1); if ($i == "time") t = $(i + 1) }
             if (n != "" && t != "") { nodes = n; ms = t } }
         END { if (ms > 0) print nodes, ms / 10 }' "$work/out"
}
runPhalanx() {
    runXboard "$1" phalanx -l- -b- -p- -t 32768
}

count=${#engines[@]}
echo "positions: ${#positions[@]}, $seconds s each, $rounds round(s), engines: ${engines[*]}"
: > "$work/results"
for ((round = 0; round < rounds; ++round)); do
    for ((p = 0; p < ${#positions[@]}; ++p)); do
        for ((k = 0; k < count; ++k)); do
            engine="${engines[$(((k + round + p) % count))]}"
            case "$engine" in
                quillon) result=$(runQuillon "${positions[$p]}") ;;
                baseline) result=$(runQuillon "${positions[$p]}" "$baseline") ;;
                glaurung) result=$(runGlaurung "${positions[$p]}") ;;
                phalanx) result=$(runPhalanx "${positions[$p]}") ;;
            esac
            if [[ -z "$result" ]]; then
                echo "npsVsPeers: $engine reported no search on position $((p + 1))" >&2
                continue
            fi
            echo "$p $engine $result" >> "$work/results"
        done
    done
    echo "round $((round + 1)) of $rounds done" >&2
done

# Per position and engine: all nodes over all centiseconds of its rounds.
awk -v engineList="${engines[*]}" '
    { nodes[$1, $2] += $3; time[$1, $2] += $4; if ($1 + 1 > positions) positions = $1 + 1 }
    END {
        count = split(engineList, engine, " ")
        printf "%-4s", "pos"
        for (e = 1; e <= count; ++e) printf " %12s", engine[e]
        for (e = 2; e <= count; ++e) printf " %12s", "vs " engine[e]
        printf "\n"
        for (p = 0; p < positions; ++p) {
            printf "%-4d", p + 1
            for (e = 1; e <= count; ++e) {
                key = p SUBSEP engine[e]
                nps[e] = time[key] > 0 ? nodes[key] * 100 / time[key] : 0
                printf " %12.0f", nps[e]
            }
            for (e = 2; e <= count; ++e) {
                if (nps[1] > 0 && nps[e] > 0) {
                    ratio = nps[1] / nps[e]
                    printf " %12.3f", ratio
                    logSum[e] += log(ratio); ratios[e]++
                } else {
                    printf " %12s", "-"
                }
            }
            printf "\n"
        }
        for (e = 2; e <= count; ++e)
            if (ratios[e] > 0)
                printf "quillon / %s: geometric mean %.3f over %d positions\n", engine[e], exp(logSum[e] / ratios[e]), ratios[e]
    }' "$work/results"
