#!/usr/bin/env bash
# Deep perft over tests/data/perft.epd with the developer tool: every count below a limit
# (default 10^8), checked against the file. Prints one line per mismatch and a summary.
# Usage: bench/perftSuite.sh [BUILD_DIR] [LIMIT]
set -euo pipefail
source "$(dirname "$0")/common.sh"
benchAtMost 2 "$@"
buildDir="${1:-$benchRoot/build}"
limit="${2:-100000000}"
tool="$(benchProgram "$buildDir" quillon-tool-active)"
epd="$benchRoot/tests/data/perft.epd"
benchPositive LIMIT "$limit"
[[ -r "$epd" ]] || benchFail "cannot read $epd"

passed=0
failed=0
leaves=0
start=$(date +%s%N)
while IFS= read -r line; do
    if [[ -z "${line// }" ]]; then continue; fi
    fen="${line%%;*}"
    rest="${line#*;}"
    IFS=';' read -ra fields <<< "$rest"
    for field in "${fields[@]}"; do
        read -r label expected <<< "$field"
        depth="${label#D}"
        if (( expected >= limit )); then continue; fi
        got=$("$tool" perft "$depth" "$fen" | tail -n 1)
        got="${got#nodes }"
        if [[ "$got" == "$expected" ]]; then
            passed=$((passed + 1))
            leaves=$((leaves + expected))
        else
            failed=$((failed + 1))
            echo "MISMATCH depth $depth: expected $expected, got $got: $fen"
        fi
    done
done < "$epd"
end=$(date +%s%N)
awk -v leaves="$leaves" -v ns="$((end - start))" \
    'BEGIN { s = ns / 1e9; printf "leaves %d in %.2f s (%.1f M leaves/s, process start-ups included)\n", leaves, s, leaves / s / 1e6 }'
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
