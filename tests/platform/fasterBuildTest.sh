#!/usr/bin/env bash
# The hand-over from each baseline program to its x86-64-v3 twin: where the processor allows,
# a started engine runs the twin's file, unless QUILLON_BASELINE is set; a baseline program
# without a usable twin beside it runs itself; and the twins search the very same trees (the
# bench node totals of every style, baseline against twin).
#
# Usage: fasterBuildTest.sh BIN_DIR     (exits 77, skipped, when the build made no twins)
set -u
bin="$(cd "$1" && pwd)"
suffix=-x86-64-v3
[[ -x "$bin/SP-x64-Active--Quillon$suffix" ]] || { echo "no x86-64-v3 twins in this build"; exit 77; }
work="$(mktemp -d /tmp/quillon-twins.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$(dirname "$0")/../support/processorRunsV3.sh"

# The file that a started engine runs, read from /proc once it has printed its banner.
runningFile() {
    local program="$1" line file=""
    coproc engine { exec "$program" 2>&1; }
    local in=${engine[1]} out=${engine[0]} pid=$engine_PID
    IFS= read -r -t 20 line <&"$out"
    [[ "$line" == "Quillon: "* ]] && file="$(readlink "/proc/$pid/exe")"
    printf 'quit\n' >&"$in" 2> /dev/null
    wait "$pid" 2> /dev/null
    echo "$file"
}

for build in MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon \
             MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon; do
    expected="$bin/$build"
    [[ $processorRunsV3 -eq 1 ]] && expected="$bin/$build$suffix"
    file="$(runningFile "$bin/$build")"
    [[ "$file" == "$expected" ]] || fail "$build runs '$file', expected $expected"
    file="$(QUILLON_BASELINE=1 runningFile "$bin/$build")"
    [[ "$file" == "$bin/$build" ]] || fail "$build with QUILLON_BASELINE=1 runs '$file'"
done

# Without its twin, or with a twin that cannot be run, the baseline program runs itself.
mkdir "$work/alone" "$work/unusable"
cp "$bin/SP-x64-Active--Quillon" "$work/alone/"
cp "$bin/SP-x64-Active--Quillon" "$bin/SP-x64-Active--Quillon$suffix" "$work/unusable/"
chmod -x "$work/unusable/SP-x64-Active--Quillon$suffix"
for directory in alone unusable; do
    file="$(runningFile "$work/$directory/SP-x64-Active--Quillon")"
    [[ "$file" == "$work/$directory/SP-x64-Active--Quillon" ]] || fail "$directory: runs '$file'"
done

# The same search: node totals of the bench, baseline and twin, for every style.
benchNodes() { "$@" bench 7 2> /dev/null | awk '$1 == "nodes" && NF > 2 { print $2 }'; }
for tool in quillon-tool-active quillon-tool-passive quillon-tool-inert; do
    baseline="$(QUILLON_BASELINE=1 benchNodes "$bin/$tool")"
    if [[ $processorRunsV3 -eq 1 ]]; then
        twin="$(benchNodes "$bin/$tool$suffix")"
        [[ -n "$baseline" && "$baseline" == "$twin" ]] || fail "$tool: bench nodes $baseline, twin $twin"
        echo "$tool: bench 7 nodes $baseline, baseline and twin"
    fi
done

[[ $failures -eq 0 ]] && echo "twins: all checks passed"
exit $((failures > 0))
