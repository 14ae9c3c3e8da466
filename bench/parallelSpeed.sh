#!/usr/bin/env bash
# Time to a fixed depth with one and with two search threads on the bench positions:
# the median of RUNS runs per position and thread count, the ratio per position and the
# geometric mean of the ratios. One- and two-thread runs alternate, so a changing load
# falls on both alike.
# Usage: bench/parallelSpeed.sh [-l LOAD] [-n NICE] [BUILD_DIR] [DEPTH] [RUNS]
#   (defaults: no load, nice 0, build 10 5)
#   -l spin:N     N busy loops beside the runs
#   -l compile:N  N loops compiling the engine's search sources one after another
#   -n NICE       the engine runs at this niceness (interfaces may lower their engines')
# The load runs in a session of its own, as a build started from another terminal does: the
# kernel then shares the processor between the sessions first and between their threads
# second, so the engine's two threads share one session's part. Without -l the machine
# should be otherwise idle.
set -euo pipefail
source "$(dirname "$0")/common.sh"
load=""
niceness=0
while getopts "l:n:" option; do
    case "$option" in
        l) load="$OPTARG" ;;
        n) niceness="$OPTARG" ;;
        *) benchUsage ;;
    esac
done
shift $((OPTIND - 1))
benchAtMost 3 "$@"
buildDir="${1:-$benchRoot/build}"
depth="${2:-10}"
runs="${3:-5}"
tool="$(benchProgram "$buildDir" quillon-tool-active-mp)"
benchPositive DEPTH "$depth"
benchPositive RUNS "$runs"
if [[ ! "$niceness" =~ ^[0-9]+$ || "$niceness" -gt 19 ]]; then
    benchFail "-n wants a niceness from 0 to 19, got '$niceness'"
fi
loadKind="${load%%:*}"
loadCount="${load#*:}"
if [[ -n "$load" ]] && { [[ "$loadKind" != spin && "$loadKind" != compile ]] ||
                          [[ ! "$loadCount" =~ ^[1-9][0-9]*$ ]]; }; then
    benchFail "-l wants spin:N or compile:N, got '$load'"
fi
compiler="$(command -v c++ || command -v g++ || true)"
if [[ "$loadKind" == compile && -z "$compiler" ]]; then
    benchFail "-l compile needs a C++ compiler (c++)"
fi

benchMakeWork
out="$benchWork"
loadPids=()
stopLoad() {
    local pid
    for pid in "${loadPids[@]}"; do kill -- "-$pid" 2> /dev/null || true; done
    benchCleanUp
}
trap stopLoad EXIT

# Each load loop leads a session (and process group) of its own, ended as a group at exit.
startLoad() {
    local i
    for i in $(seq 1 "$loadCount"); do
        if [[ "$loadKind" == spin ]]; then
            setsid bash -c 'while :; do :; done' &
        else
            setsid bash -c 'cd "$1" && while :; do
                for f in engine/search/mainSearch.cpp engine/search/movePicker.cpp engine/search/quiescence.cpp; do
                    "$2" -O2 -std=c++20 -DQUILLON_MP=1 -DQUILLON_STYLE_ACTIVE=1 -I. -c "$f" -o /dev/null || exit 1
                done
            done' loadLoop "$benchRoot" "$compiler" &
        fi
        loadPids+=("$!")
    done
    sleep 2  # let the load settle
}
if [[ -n "$load" ]]; then startLoad; fi

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); beside: ${load:-nothing}; engine at nice $niceness"
for run in $(seq 1 "$runs"); do
    for threads in 1 2; do
        if ! nice -n "$niceness" "$tool" bench "$depth" threads="$threads" > "$out/t$threads.r$run"; then
            echo "parallelSpeed: bench failed" >&2
            exit 1
        fi
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
# Lines: position N nodes X move M ms T FEN
cat "$out"/t1.r* | awk '/^position/ { print 1, $2, $8 }' > "$out/all"
cat "$out"/t2.r* | awk '/^position/ { print 2, $2, $8 }' >> "$out/all"
sort -k1,1n -k2,2n -k3,3n "$out/all" | awk -v runs="$runs" -v label="" -f "$benchRoot/bench/threadRatios.awk"
