#!/usr/bin/env bash
# Builds the MP engine and the parallel-search tests with ThreadSanitizer in a build directory
# of their own, runs them, and fails on any report. CTest runs a short version (label tsan);
# run it by hand for the long one:
#   tests/tsan/runTsanChecks.sh [BUILD_DIR] [STRESS_SEARCHES] [TRANSCRIPT_SEARCHES]
# (defaults: build-tsan, 300, 300).
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
buildDir="${1:-$root/build-tsan}"
stressSearches="${2:-300}"
transcriptSearches="${3:-300}"

launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
mkdir -p "$buildDir" || exit 1
cmake -S "$root" -B "$buildDir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DQUILLON_PIE=ON -DQUILLON_TESTS=ON -DQUILLON_X86_64_V3=OFF -DQUILLON_TSAN_TREE=ON > "$buildDir/tsanConfigure.log" 2>&1 || {
    cat "$buildDir/tsanConfigure.log"; echo "tsan: configure failed" >&2; exit 1; }
cmake --build "$buildDir" -j2 --target MP-x64-Active--Quillon parallelSearchTest parallelTranscriptTest \
    > "$buildDir/tsanBuild.log" 2>&1 || { tail -50 "$buildDir/tsanBuild.log"; echo "tsan: build failed" >&2; exit 1; }

reports="$(mktemp -d /tmp/quillon-tsan.XXXXXX)"
# Every process, the engines the transcript starts included, writes its reports there.
export TSAN_OPTIONS="halt_on_error=0 log_path=$reports/report second_deadlock_stack=1"
status=0
QUILLON_STRESS_SEARCHES="$stressSearches" "$buildDir/tests/parallelSearchTest" || status=1
QUILLON_TRANSCRIPT_SEARCHES="$transcriptSearches" "$buildDir/tests/parallelTranscriptTest" || status=1
if compgen -G "$reports/report*" > /dev/null; then
    cat "$reports"/report*
    echo "tsan: $(cat "$reports"/report* | grep -c 'WARNING: ThreadSanitizer') reports" >&2
    status=1
else
    echo "tsan: no reports ($stressSearches searches in process, $transcriptSearches over pipes)"
fi
rm -rf "$reports"
exit $status
