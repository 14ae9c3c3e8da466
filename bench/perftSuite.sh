#!/usr/bin/env bash
# Deep perft over tests/data/perft.epd with the developer tool: every count below a limit
# (default 10^8), checked against the file. Prints one line per mismatch and a summary.
# Usage: bench/perftSuite.sh [BUILD_DIR] [LIMIT]
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
buildDir="${1:-$root/build}"
limit="${2:-100000000}"
tool="$buildDir/bin/quillon-tool-active"
epd="$root/tests/data/perft.epd"
if [[ ! -x "$tool" ]]; then
    echo "perftSuite: $tool not found; build the quillon-tool-active target first" >&2
    exit 2
fi

passed=0
failed=0
leaves=0
start=$(date +%s%N)
while IFS= read -r line; do
    [[ -z "${line// }" ]] && continue
    fen="${line%%;*}"
    rest="${line#*;}"
    IFS=';' read -ra fields <<< "$rest"
    for field in "${fields[@]}"; do
        read -r label expected <<< "$field"
        depth="${label#D}"
        (( expected >= limit )) && continue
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
