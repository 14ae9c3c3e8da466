#!/usr/bin/env bash
# The bench signature of a build: the node total of `quillon-tool-<style> bench [DEPTH]`,
# the number that commits changing the search or evaluation carry as "Bench: N".
# Usage: bench/signature.sh [BUILD_DIR] [DEPTH]   (style: active, the only tool built today)
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
buildDir="${1:-$root/build}"
tool="$buildDir/bin/quillon-tool-active"
if [[ ! -x "$tool" ]]; then
    echo "signature: $tool not found; build the quillon-tool-active target first" >&2
    exit 2
fi
if ! output=$("$tool" bench ${2:+"$2"}); then
    echo "signature: bench failed" >&2
    exit 1
fi
last=$(printf '%s\n' "$output" | tail -n 1)
if [[ ! "$last" =~ ^nodes\ ([0-9]+)\ time_ms\ ([0-9]+)\ nps\ ([0-9]+)$ ]]; then
    echo "signature: unexpected last line: $last" >&2
    exit 1
fi
echo "${BASH_REMATCH[1]}"
echo "nps ${BASH_REMATCH[3]} (${BASH_REMATCH[2]} ms)" >&2
