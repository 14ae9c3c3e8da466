#!/usr/bin/env bash
# Time to a fixed depth with one and with two search threads on the bench positions:
# the median of RUNS runs per position and thread count, the ratio per position and the
# geometric mean of the ratios. The machine should be otherwise idle: a spinning search
# thread that shares its core with another program only waits.
# Usage: bench/parallelSpeed.sh [BUILD_DIR] [DEPTH] [RUNS]   (defaults: build 10 5)
set -euo pipefail
source "$(dirname "$0")/common.sh"
benchAtMost 3 "$@"
buildDir="${1:-$benchRoot/build}"
depth="${2:-10}"
runs="${3:-5}"
tool="$(benchProgram "$buildDir" quillon-tool-active-mp)"
benchPositive DEPTH "$depth"
benchPositive RUNS "$runs"
benchMakeWork
out="$benchWork"
for run in $(seq 1 "$runs"); do
    for threads in 1 2; do
        if ! "$tool" bench "$depth" threads="$threads" > "$out/t$threads.r$run"; then
            echo "parallelSpeed: bench failed" >&2
            exit 1
        fi
    done
done
echo "load average before and after: $(cut -d' ' -f1-3 /proc/loadavg)"
# Lines: position N nodes X move M ms T FEN
cat "$out"/t1.r* | awk '/^position/ { print 1, $2, $8 }' > "$out/all"
cat "$out"/t2.r* | awk '/^position/ { print 2, $2, $8 }' >> "$out/all"
sort -k1,1n -k2,2n -k3,3n "$out/all" | awk -v runs="$runs" -v label="" -f "$benchRoot/bench/threadRatios.awk"
