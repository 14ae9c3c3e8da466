#!/usr/bin/env bash
# Perft speed, single thread: leaf nodes per second for the start position to depth 6 and
# Kiwipete to depth 5, with the developer tool (bulk counting at the last ply).
# Usage: bench/perftSpeed.sh [BUILD_DIR]
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
buildDir="${1:-$root/build}"
tool="$buildDir/bin/quillon-tool-active"
if [[ ! -x "$tool" ]]; then
    echo "perftSpeed: $tool not found; build the quillon-tool-active target first" >&2
    exit 2
fi

run() {
    local name="$1" depth="$2" fen="$3"
    local start end leaves
    start=$(date +%s%N)
    leaves=$("$tool" perft "$depth" "$fen" | tail -n 1)
    end=$(date +%s%N)
    leaves="${leaves#nodes }"
    awk -v name="$name" -v depth="$depth" -v leaves="$leaves" -v ns="$((end - start))" \
        'BEGIN { s = ns / 1e9; printf "%-9s depth %d: %d leaves in %.3f s = %.1f M leaves/s\n", name, depth, leaves, s, leaves / s / 1e6 }'
}

run start 6 "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
run kiwipete 5 "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
