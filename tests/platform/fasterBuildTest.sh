#!/usr/bin/env bash
# The hand-over from each baseline program to its x86-64-v3 twin. On every host, with the level
# forced both ways (a copy of a baseline program stands in for the twin, so it runs anywhere):
# the program runs the twin's file, unless QUILLON_BASELINE is set, and runs itself without a
# usable twin. Where the build made twins: each of the six engines runs its twin exactly where
# the processor check says the twins run, and the twins search the very same trees (the bench
# node totals of every style, baseline against twin).
#
# Usage: fasterBuildTest.sh BIN_DIR PROCESSOR_LEVEL_PROBE
set -u
bin="$(cd "$1" && pwd)"
probe="$2"
suffix=-x86-64-v3
work="$(mktemp -d /tmp/quillon-twins.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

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

# Forced levels, with a stand-in twin; a baseline copied alone, or beside a twin that cannot be
# run, runs itself.
program=SP-x64-Active--Quillon
mkdir "$work/standIn" "$work/alone" "$work/unusable"
cp "$bin/$program" "$work/standIn/$program"
cp "$bin/$program" "$work/standIn/$program$suffix"
cp "$bin/$program" "$work/alone/"
cp "$bin/$program" "$work/unusable/"
cp "$bin/$program" "$work/unusable/$program$suffix"
chmod -x "$work/unusable/$program$suffix"
file="$(QUILLON_ASSUME_V3=1 runningFile "$work/standIn/$program")"
[[ "$file" == "$work/standIn/$program$suffix" ]] || fail "forced x86-64-v3: runs '$file'"
file="$(QUILLON_ASSUME_V3=1 QUILLON_BASELINE=1 runningFile "$work/standIn/$program")"
[[ "$file" == "$work/standIn/$program" ]] || fail "forced baseline: runs '$file'"
for directory in alone unusable; do
    file="$(QUILLON_ASSUME_V3=1 runningFile "$work/$directory/$program")"
    [[ "$file" == "$work/$directory/$program" ]] || fail "$directory: runs '$file'"
done

if [[ -x "$bin/$program$suffix" ]]; then
    runsV3=0
    "$probe" > /dev/null && runsV3=1
    for build in MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon \
                 MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon; do
        expected="$bin/$build"
        [[ $runsV3 -eq 1 ]] && expected="$bin/$build$suffix"
        file="$(runningFile "$bin/$build")"
        [[ "$file" == "$expected" ]] || fail "$build runs '$file', expected $expected"
        file="$(QUILLON_BASELINE=1 runningFile "$bin/$build")"
        [[ "$file" == "$bin/$build" ]] || fail "$build with QUILLON_BASELINE=1 runs '$file'"
    done

    # The same search: node totals of the bench, baseline and twin, for every style.
    benchNodes() { "$@" bench 7 2> /dev/null | awk '$1 == "nodes" && NF > 2 { print $2 }'; }
    for tool in quillon-tool-active quillon-tool-passive quillon-tool-inert; do
        [[ $runsV3 -eq 1 && -x "$bin/$tool$suffix" ]] || continue
        baseline="$(QUILLON_BASELINE=1 benchNodes "$bin/$tool")"
        twin="$(benchNodes "$bin/$tool$suffix")"
        [[ -n "$baseline" && "$baseline" == "$twin" ]] || fail "$tool: bench nodes $baseline, twin $twin"
        echo "$tool: bench 7 nodes $baseline, baseline and twin"
    done
else
    echo "no x86-64-v3 twins in this build: the hand-over checked with a stand-in only"
fi

[[ $failures -eq 0 ]] && echo "twins: all checks passed"
exit $((failures > 0))
