#!/usr/bin/env bash
# Perft speed, single thread: leaf nodes per second for the start position to depth 6 and
# Kiwipete to depth 5, with the developer tool (bulk counting at the last ply), and beside
# Debian's `stockfish` (`go perft`) when it is installed. The two take turns, REPEATS times
# (default 3); each figure is the best of its runs, with the program's start-up (a depth-1
# run, timed the same way) taken off, so a busy machine and a slow start-up distort it least.
# Usage: bench/perftSpeed.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
source "$(dirname "$0")/common.sh"
benchAtMost 2 "$@"
buildDir="${1:-$benchRoot/build}"
repeats="${2:-3}"
tool="$(benchProgram "$buildDir" quillon-tool-active)"
benchPositive REPEATS "$repeats"
stockfish=""
if benchHas stockfish; then
    stockfish=stockfish
else
    echo "perftSpeed: stockfish not installed, Quillon alone (apt-get install -y stockfish)" >&2
fi

# Leaves of one perft run on stdout; its wall time in nanoseconds in $elapsed.
elapsed=0
quillonPerft() {
    local start end leaves
    start=$(date +%s%N)
    leaves=$("$tool" perft "$1" "$2" | tail -n 1)
    end=$(date +%s%N)
    elapsed=$((end - start))
    echo "${leaves#nodes }"
}
stockfishPerft() {
    local start end leaves
    start=$(date +%s%N)
    leaves=$(printf 'setoption name Threads value 1\nposition fen %s\ngo perft %s\nquit\n' "$2" "$1" |
             "$stockfish" | sed -n 's/^Nodes searched: //p')
    end=$(date +%s%N)
    elapsed=$((end - start))
    echo "$leaves"
}

# Best time of REPEATS runs, less the best start-up: "leaves nanoseconds".
declare -A best
measure() {
    local engine="$1" name="$2" depth="$3" fen="$4"
    local leaves
    # Not in a command substitution: that would run in a subshell and lose $elapsed.
    "${engine}Perft" "$depth" "$fen" > "$benchWork/leaves"
    leaves=$(cat "$benchWork/leaves")
    local run=$elapsed
    "${engine}Perft" 1 "$fen" > /dev/null
    local startUp=$elapsed
    local key="$engine $name"
    if [[ -z "${best[$key]:-}" ]] || (( run < ${best[$key]#* } )); then best[$key]="$leaves $run"; fi
    if [[ -z "${best[$key start]:-}" ]] || (( startUp < best[$key start] )); then best[$key start]=$startUp; fi
}
benchMakeWork

names=(start kiwipete)
depths=(6 5)
fens=("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1")
engines=(quillon)
if [[ -n "$stockfish" ]]; then engines+=(stockfish); fi
for ((r = 0; r < repeats; ++r)); do
    for ((i = 0; i < ${#names[@]}; ++i)); do
        for ((k = 0; k < ${#engines[@]}; ++k)); do
            engine="${engines[$(((k + r) % ${#engines[@]}))]}"
            measure "$engine" "${names[$i]}" "${depths[$i]}" "${fens[$i]}"
        done
    done
done

for ((i = 0; i < ${#names[@]}; ++i)); do
    name="${names[$i]}"
    line=""
    for engine in "${engines[@]}"; do
        read -r leaves run <<< "${best[$engine $name]}"
        net=$((run - best[$engine $name start]))
        rate=$(awk -v l="$leaves" -v ns="$net" 'BEGIN { printf "%.1f", (ns > 0 ? l / ns * 1000 : 0) }')
        eval "rate_$engine=$rate"
        line+=$(printf '  %s %d leaves in %.3f s = %s M leaves/s' "$engine" "$leaves" \
                "$(awk -v ns="$net" 'BEGIN { print ns / 1e9 }')" "$rate")
    done
    if [[ -n "$stockfish" ]]; then
        line+=$(awk -v q="$rate_quillon" -v s="$rate_stockfish" 'BEGIN { printf "  ratio %.2f", (s > 0 ? q / s : 0) }')
    fi
    printf '%-9s depth %d:%s\n' "$name" "${depths[$i]}" "$line"
done
