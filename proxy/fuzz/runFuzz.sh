#!/bin/sh
# Builds the libFuzzer target of Pagewick's notation and book-phase line handling with clang
# (AddressSanitizer and UBSan) and runs it for SECONDS (default 300): proxy/fuzz/runFuzz.sh [SECONDS]
# Needs clang and libclang-rt-14-dev. The build goes to $QUILLON_FUZZ_BUILD (default build-fuzz).
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-300}
build=${QUILLON_FUZZ_BUILD:-$repo/build-fuzz}

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DQUILLON_FUZZ=ON -DQUILLON_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link" > "$build/configure.log"
cmake --build "$build" -j2 --target proxyLineFuzz

# Seeds: interface sessions as xboard writes them, and the notation's spellings.
corpus=$build/corpus/proxy
mkdir -p "$corpus"
printf 'xboard\nprotover 2\nnew\nlevel 40 5 0\npost\ntime 3000\notim 3000\ne2e4\ng1f3\nquit\n' > "$corpus/session"
printf 'new\nforce\ne4\ne5\nNf3\nNc6\nBb5\na6\nO-O\ngo\nundo\nundo\n' > "$corpus/forced"
printf 'new\nd4\nexd5\ne8=Q\nO-O-O\n0-0\n...e5\nNgxf3\nN1xf3\n4xd5\ned\nst 30\nsetboard x\n' > "$corpus/spellings"

echo "== proxyLineFuzz for $seconds s"
"$build/bin/proxyLineFuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$build/proxyLineFuzz-" "$corpus" 2>&1 | grep -E "^(#[0-9]+.*(DONE|pulse)|stat::|==|SUMMARY|ERROR)|runtime error" || true
