#!/usr/bin/env bash
# Profile-guided build, the way strong engines offer one: builds every program instrumented,
# trains each on fixed-depth searches (the tool's bench and each engine program over xboard),
# then builds them again optimised with that profile. The programs land in BUILD_DIR/bin.
# Usage: bench/profileBuild.sh [BUILD_DIR] [CMAKE_OPTION...]   (default BUILD_DIR: build-pgo)
#   For example: bench/profileBuild.sh build-pgo -DQUILLON_LTO=ON
set -euo pipefail
source "$(dirname "$0")/common.sh"
root="$benchRoot"
buildDir="${1:-$root/build-pgo}"
if [[ $# -gt 0 ]]; then shift; fi
profileDir="$(mkdir -p "$buildDir" && cd "$buildDir" && pwd)/profile"
jobs="${QUILLON_BUILD_JOBS:-2}"
trainingDepth=8
trainingPositions=(
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R b - - 0 9"
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
    "8/p4pk1/1p4p1/2n5/8/1P2B1P1/P4PKP/8 b - - 0 40"
)

# One xboard session: every training position searched to the training depth.
trainEngine() {
    local program="$1" line pid
    coproc engine { "$program"; }
    pid=$engine_PID
    printf 'xboard\nprotover 2\n' >&"${engine[1]}"
    for fen in "${trainingPositions[@]}"; do
        printf 'new\nforce\nsetboard %s\nsd %d\ngo\n' "$fen" "$trainingDepth" >&"${engine[1]}"
        while IFS= read -r -t 300 line <&"${engine[0]}"; do
            if [[ "$line" == move* ]]; then break; fi
        done
    done
    printf 'quit\n' >&"${engine[1]}"
    wait "$pid"
}

# GCC keeps the profile per object file, so the six engine builds train apart.
export CXX="${CXX:-g++}" CC="${CC:-gcc}"
echo "profileBuild: instrumented build in $buildDir"
# Counts of an earlier training run would be merged into this one's: start afresh.
if [[ -d "$profileDir" ]]; then find "$profileDir" -name '*.gcda' -delete; fi
cmake -S "$root" -B "$buildDir" -DQUILLON_PGO=generate -DQUILLON_PROFILE_DIR="$profileDir" -DQUILLON_TESTS=OFF "$@" \
    > /dev/null
cmake --build "$buildDir" -j"$jobs" > /dev/null

echo "profileBuild: training"
"$buildDir/bin/quillon-tool-active" bench "$trainingDepth" > /dev/null
for program in "$buildDir"/bin/*-Quillon; do
    trainEngine "$program"
done

echo "profileBuild: optimised build"
cmake -S "$root" -B "$buildDir" -DQUILLON_PGO=use "$@" > /dev/null
cmake --build "$buildDir" -j"$jobs" > /dev/null
echo "profileBuild: done; the programs are in $buildDir/bin"
