#!/usr/bin/env bash
# The bench signature of a build: the node total of `quillon-tool-<style> bench [DEPTH]`,
# the number that commits changing the search or evaluation carry as "Bench: N" (the Active
# style's unless they say otherwise).
# Usage: bench/signature.sh [-s active|passive|inert] [BUILD_DIR] [DEPTH]
set -u
style="active"
while getopts "s:" option; do
    case "$option" in
        s) style="$OPTARG" ;;
        *) sed -n '5p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
case "$style" in
    active | passive | inert) ;;
    *) echo "signature: unknown style '$style' (active, passive or inert)" >&2; exit 2 ;;
esac
root="$(cd "$(dirname "$0")/.." && pwd)"
buildDir="${1:-$root/build}"
tool="$buildDir/bin/quillon-tool-$style"
if [[ ! -x "$tool" ]]; then
    echo "signature: $tool not found; build the quillon-tool-$style target first" >&2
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
