#!/usr/bin/env bash
# Builds the package with AddressSanitizer and UndefinedBehaviorSanitizer (no recovery) in a build
# directory of its own and runs the unit and transcript tests there: the six engine builds',
# Pagewick's, Bindwell's and Leafwright's. Fails on a failed test or on any report, the engines'
# and proxies' that the transcripts start included. CTest runs it (label asan); by hand:
#   tests/asan/runAsanChecks.sh [BUILD_DIR]      (default: build-asan)
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
buildDir="${1:-$root/build-asan}"

# The tests that stay out: the sanitizer runs themselves and the install test (it copies the
# tree, which the plain build checks). Leafwright's tests run too; the leaks of the libraries
# under its GTK dialog are suppressed.
skippedLabels='^(tsan|asan|install)$'

launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
mkdir -p "$buildDir" || exit 1
cmake -S "$root" -B "$buildDir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DQUILLON_TESTS=ON -DQUILLON_X86_64_V3=OFF -DQUILLON_TWIN_PGO=OFF -DQUILLON_ASAN_TREE=ON \
    > "$buildDir/asanConfigure.log" 2>&1 || {
    cat "$buildDir/asanConfigure.log"; echo "asan: configure failed" >&2; exit 1; }
cmake --build "$buildDir" -j2 > "$buildDir/asanBuild.log" 2>&1 || {
    tail -50 "$buildDir/asanBuild.log"; echo "asan: build failed" >&2; exit 1; }

reports="$(mktemp -d /tmp/quillon-asan.XXXXXX)"
# Every process writes its reports there: a child engine's report would otherwise reach only a
# pipe that its test reads as protocol. Large requests fail as they would without the sanitizer.
export ASAN_OPTIONS="log_path=$reports/report detect_leaks=1 allocator_may_return_null=1 strict_string_checks=1 detect_stack_use_after_return=1 check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/tests/asan/leakSuppressions.txt print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/report print_stacktrace=1 halt_on_error=1"
status=0
ctest --test-dir "$buildDir" -j2 -LE "$skippedLabels" --output-on-failure --timeout 900 \
    > "$buildDir/asanTests.log" 2>&1 || status=1
grep -E '^(Total Test time|[0-9]+% tests passed)|\*\*\*|Failed|Timeout' "$buildDir/asanTests.log"
if compgen -G "$reports/report*" > /dev/null; then
    cat "$reports"/report*
    echo "asan: $(cat "$reports"/report* | grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error') reports" >&2
    status=1
elif [ $status -eq 0 ]; then
    echo "asan: no reports"
else
    tail -60 "$buildDir/asanTests.log"
fi
rm -rf "$reports"
exit $status
