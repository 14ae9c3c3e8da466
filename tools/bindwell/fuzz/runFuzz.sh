#!/bin/sh
# Builds the libFuzzer targets of the PGN reader and the book walk with clang (AddressSanitizer
# and UBSan) and runs each for SECONDS (default 300): tools/bindwell/fuzz/runFuzz.sh [SECONDS]
# Needs clang and libclang-rt-14-dev. The build goes to $QUILLON_FUZZ_BUILD (default build-fuzz).
set -eu
repo=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-300}
build=${QUILLON_FUZZ_BUILD:-$repo/build-fuzz}

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DQUILLON_FUZZ=ON -DQUILLON_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" > "$build/configure.log"
cmake --build "$build" -j2 --target pgnReaderFuzz bookWalkFuzz Bindwell

# Seeds: the PGN test files, and books compiled from them.
mkdir -p "$build/corpus/pgn" "$build/corpus/book"
cp "$repo"/tests/data/pgn/*.pgn "$build/corpus/pgn/"
for pgn in "$repo"/tests/data/pgn/*.pgn; do
  "$build/bin/Bindwell" -8 -o"$build/corpus/book/$(basename "$pgn" .pgn).dat" "$pgn" > /dev/null 2>&1 || true
done

for target in pgnReaderFuzz bookWalkFuzz; do
  corpus=$build/corpus/pgn
  [ "$target" = bookWalkFuzz ] && corpus=$build/corpus/book
  echo "== $target for $seconds s"
  "$build/bin/$target" -max_total_time="$seconds" -max_len=16384 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$build/$target-" "$corpus" 2>&1 | grep -E "^(#[0-9]+.*(DONE|pulse)|stat::|==|SUMMARY|ERROR)|runtime error" || true
done
