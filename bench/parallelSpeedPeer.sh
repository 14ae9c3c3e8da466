#!/usr/bin/env bash
# The reference for bench/parallelSpeed.sh: time to a fixed depth with one and with two
# threads of Debian's glaurung (a split-point engine, over UCI) on our bench positions,
# medians of RUNS runs, the ratio per position and their geometric mean. What two threads
# gain on this machine for an established engine, beside what they gain for ours.
# The machine should be otherwise idle. Needs: apt-get install -y glaurung
# Usage: bench/parallelSpeedPeer.sh [BUILD_DIR] [DEPTH] [RUNS]   (defaults: build 12 3)
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
buildDir="${1:-$root/build}"
depth="${2:-12}"
runs="${3:-3}"
peer=/usr/games/glaurung
tool="$buildDir/bin/quillon-tool-active"
if [[ ! -x "$peer" ]]; then
    echo "parallelSpeedPeer: $peer not found (apt-get install -y glaurung)" >&2
    exit 2
fi
if [[ ! -x "$tool" ]]; then
    echo "parallelSpeedPeer: $tool not found; build the quillon-tool-active target first" >&2
    exit 2
fi
if [[ ! "$depth" =~ ^[1-9][0-9]*$ || ! "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "parallelSpeedPeer: depth and runs must be positive numbers" >&2
    exit 2
fi
# The bench positions, as the tool lists them (the FEN ends each line).
mapfile -t fens < <("$tool" bench 1 | awk '/^position/ { fen = ""; for (i = 9; i <= NF; i++) fen = fen (i > 9 ? " " : "") $i; print fen " 0 1" }')
if [[ ${#fens[@]} -eq 0 ]]; then
    echo "parallelSpeedPeer: no bench positions from $tool" >&2
    exit 1
fi

# One search: milliseconds from "go" to "bestmove", a fresh process and table each time.
searchMs() {  # threads fen
    local line start
    coproc peerEngine { "$peer"; }
    printf 'uci\nsetoption name Threads value %d\nsetoption name Hash value 32\nisready\n' "$1" >&"${peerEngine[1]}"
    while IFS= read -r -t 30 line <&"${peerEngine[0]}"; do [[ "$line" == readyok* ]] && break; done
    printf 'ucinewgame\nposition fen %s\nisready\n' "$2" >&"${peerEngine[1]}"
    while IFS= read -r -t 30 line <&"${peerEngine[0]}"; do [[ "$line" == readyok* ]] && break; done
    start=$(date +%s%N)
    printf 'go depth %d\n' "$depth" >&"${peerEngine[1]}"
    while IFS= read -r -t 600 line <&"${peerEngine[0]}"; do [[ "$line" == bestmove* ]] && break; done
    echo $(( ($(date +%s%N) - start) / 1000000 ))
    printf 'quit\n' >&"${peerEngine[1]}"
    wait "$peerEngine_PID" 2> /dev/null
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq 1 "$runs"); do
    for p in "${!fens[@]}"; do
        for threads in 1 2; do
            echo "$threads $((p + 1)) $(searchMs "$threads" "${fens[$p]}")"
        done
    done
done | sort -k1,1n -k2,2n -k3,3n | awk -v runs="$runs" -v label="glaurung, " -f "$root/bench/threadRatios.awk"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
