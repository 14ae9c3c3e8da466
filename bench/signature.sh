#!/usr/bin/env bash
# The bench signature of a build: the node total of `quillon-tool-<style> bench [DEPTH]`,
# the number that commits changing the search or evaluation carry as "Bench: N" (the Active
# style's unless they say otherwise).
# Usage: bench/signature.sh [-s active|passive|inert] [BUILD_DIR] [DEPTH]
set -euo pipefail
source "$(dirname "$0")/common.sh"
style="active"
while getopts "s:" option; do
    case "$option" in
        s) style="$OPTARG" ;;
        *) benchUsage ;;
    esac
done
shift $((OPTIND - 1))
case "$style" in
    active | passive | inert) ;;
    *) benchFail "unknown style '$style' (active, passive or inert)" ;;
esac
benchAtMost 2 "$@"
buildDir="${1:-$benchRoot/build}"
tool="$(benchProgram "$buildDir" "quillon-tool-$style")"
[[ -z "${2:-}" ]] || benchPositive DEPTH "$2"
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
