#!/usr/bin/env bash
# The reference for bench/parallelSpeed.sh: time to a fixed depth with one and with two
# threads of Debian's glaurung (a split-point engine, over UCI) on our bench positions,
# medians of RUNS runs, the ratio per position and their geometric mean. What two threads
# gain on this machine for an established engine, beside what they gain for ours.
# The machine should be otherwise idle. Needs: apt-get install -y glaurung
# Usage: bench/parallelSpeedPeer.sh [BUILD_DIR] [DEPTH] [RUNS]   (defaults: build 12 3)
set -euo pipefail
source "$(dirname "$0")/common.sh"
benchAtMost 3 "$@"
buildDir="${1:-$benchRoot/build}"
depth="${2:-12}"
runs="${3:-3}"
benchRequire glaurung
peer="$(command -v glaurung)"
tool="$(benchProgram "$buildDir" quillon-tool-active)"
benchPositive DEPTH "$depth"
benchPositive RUNS "$runs"
# The bench positions, as the tool lists them (the FEN ends each line).
mapfile -t fens < <("$tool" bench 1 | awk '/^position/ { fen = ""; for (i = 9; i <= NF; i++) fen = fen (i > 9 ? " " : "") $i; print fen " 0 1" }')
if [[ ${#fens[@]} -eq 0 ]]; then
    echo "parallelSpeedPeer: no bench positions from $tool" >&2
    exit 1
fi

# One search: milliseconds from "go" to "bestmove", a fresh process and table each time.
searchMs() {  # threads fen
    local line start pid
    coproc peerEngine { "$peer"; }
    pid=$peerEngine_PID
    printf 'uci\nsetoption name Threads value %d\nsetoption name Hash value 32\nisready\n' "$1" >&"${peerEngine[1]}"
    while IFS= read -r -t 30 line <&"${peerEngine[0]}"; do [[ "$line" == readyok* ]] && break; done
    printf 'ucinewgame\nposition fen %s\nisready\n' "$2" >&"${peerEngine[1]}"
    while IFS= read -r -t 30 line <&"${peerEngine[0]}"; do [[ "$line" == readyok* ]] && break; done
    start=$(date +%s%N)
    printf 'go depth %d\n' "$depth" >&"${peerEngine[1]}"
    while IFS= read -r -t 600 line <&"${peerEngine[0]}"; do [[ "$line" == bestmove* ]] && break; done
    echo $(( ($(date +%s%N) - start) / 1000000 ))
    printf 'quit\n' >&"${peerEngine[1]}"
    wait "$pid" 2> /dev/null || true
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq 1 "$runs"); do
    for p in "${!fens[@]}"; do
        for threads in 1 2; do
            echo "$threads $((p + 1)) $(searchMs "$threads" "${fens[$p]}")"
        done
    done
done | sort -k1,1n -k2,2n -k3,3n | awk -v runs="$runs" -v label="glaurung, " -f "$benchRoot/bench/threadRatios.awk"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
