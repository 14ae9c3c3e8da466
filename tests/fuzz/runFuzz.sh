#!/bin/sh
# Builds the libFuzzer targets of the engine's text inputs with clang (AddressSanitizer and UBSan,
# no recovery) and runs each for SECONDS (default 300):
#   tests/fuzz/runFuzz.sh [SECONDS [TARGET...]]
# Targets: fenReaderFuzzActive, fenReaderFuzzPassive, fenReaderFuzzInert (setboard and the tool's
# FEN on each style's board), interpreterLineFuzz (one game across inputs), uciLineFuzz (the same
# for UCI command lines), bookProbeFuzz (the probe on a damaged book); all of them by default. Needs clang and libclang-rt-14-dev. The build
# goes to $QUILLON_FUZZ_BUILD (default build-fuzz); the corpora grow in its corpus/ folder.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-300}
[ $# -gt 0 ] && shift
targets=${*:-fenReaderFuzzActive fenReaderFuzzPassive fenReaderFuzzInert interpreterLineFuzz uciLineFuzz bookProbeFuzz}
build=${QUILLON_FUZZ_BUILD:-$repo/build-fuzz}

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DQUILLON_FUZZ=ON -DQUILLON_TESTS=ON \
  -DQUILLON_X86_64_V3=OFF -DQUILLON_TWIN_PGO=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link" \
  > "$build/configure.log"
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets Bindwell

# Seeds: positions of the perft suite (the FEN alone, and the whole line as the tool would get
# it) and of the tests; sessions as an interface sends them; books compiled from the PGN files.
corpus=$build/corpus
mkdir -p "$corpus/fen" "$corpus/interpreter" "$corpus/uci" "$corpus/book"
n=0
while IFS= read -r line; do
  n=$((n + 1))
  printf '%s' "${line%% ;*}" > "$corpus/fen/perft$n"
  printf '%s' "$line" > "$corpus/fen/perftLine$n"
done < "$repo/tests/data/perft.epd"
printf '8/8/8/8/8/8/8/8 w - -' > "$corpus/fen/empty"
printf '7k/4P3/8/8/8/8/8/K7 w - -' > "$corpus/fen/promotion"
printf 'k7/8/8/1Q6/8/8/8/7K w - -' > "$corpus/fen/stalemate"
printf 'r3k2r/8/8/8/8/8/8/R3K2R b KQkq -' > "$corpus/fen/castling"
printf 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' > "$corpus/fen/start"

printf 'xboard\nprotover 2\nnew\nrandom\nlevel 40 5 0\npost\nhard\ntime 30000\notim 30000\ne2e4\ntime 29000\notim 29500\nd2d4\n' \
  > "$corpus/interpreter/session"
printf 'new\nforce\nsetboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/R3KB1R w KQkq - 2 3\nf1b5\na7a6\nb5a4\ng8f6\ne1g1\nf8e7\ngo\n' \
  > "$corpus/interpreter/setboard"
printf 'new\nforce\nf2f3\ne7e5\ng2g4\nd8h4\nundo\nremove\nd8h4\nnew\n' > "$corpus/interpreter/mate"
printf 'setboard 7k/4P3/8/8/8/8/8/K7 w - -\nforce\ne7e8=Q\nh8g8\nundo\ne7e8n\nundo\ne7e8x\n' > "$corpus/interpreter/promotion"
printf 'setboard r3k2r/8/8/8/8/8/8/R3K2R b KQkq -\nforce\nO-O\nO-O-O+\n0-0\nf8f1\ne1g1\n' > "$corpus/interpreter/castling"
printf 'computer\nst 5\nsd 3\neasy\nnopost\ngo\n?\nlevel 0 2 12\ntime -5\notim 99999999999\ne7e5\nquit\n' > "$corpus/interpreter/limits"

printf 'uci\nsetoption name Hash value 16\nisready\nucinewgame\nposition startpos moves e2e4 e7e5 g1f3\ngo wtime 60000 btime 60000 winc 1000 binc 1000\nposition startpos moves e2e4 e7e5 g1f3 b8c6\ngo ponder wtime 59000 btime 59500 movestogo 38\nstop\nquit\n' \
  > "$corpus/uci/session"
printf 'position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8\ngo depth 3\nposition fen 7k/4P3/8/8/8/8/8/K7 w - - moves e7e8q\ngo mate 2\nposition fen 8/8/8/8 w\ngo nodes 1000 movetime 50\n' \
  > "$corpus/uci/fen"
printf 'setoption name Ponder value true\nsetoption name OwnBook value false\nsetoption name BookFile value /nonexistent/book.dat\nsetoption name Threads value 9\nsetoption name Clear Hash\ngo infinite\ngo movetime -5 depth 0 searchmoves e2e4\nposition startpos moves e2e4 e2e4\n' \
  > "$corpus/uci/options"

for pgn in "$repo"/tests/data/pgn/*.pgn; do
  name=$(basename "$pgn" .pgn)
  "$build/bin/Bindwell" -8 -o"$corpus/book/$name-8.dat" "$pgn" > /dev/null 2>&1 || true
  "$build/bin/Bindwell" -40 -o"$corpus/book/$name-40.dat" "$pgn" > /dev/null 2>&1 || true
done
# and the opening lines of the default book, where scid-data is installed, to six and eight plies.
eco=/usr/share/scid/data/scid.eco
if [ -e "$eco" ]; then
  "$build/bin/Bindwell" -6 -o"$corpus/book/eco-6.dat" "$eco" > /dev/null 2>&1 || true
  "$build/bin/Bindwell" -8 -o"$corpus/book/eco-8.dat" "$eco" > /dev/null 2>&1 || true
fi

for target in $targets; do
  case $target in
    fenReaderFuzz*) seeds=$corpus/fen; maxLength=300 ;;
    interpreterLineFuzz) seeds=$corpus/interpreter; maxLength=4096 ;;
    uciLineFuzz) seeds=$corpus/uci; maxLength=16384 ;;
    bookProbeFuzz) seeds=$corpus/book; maxLength=65536 ;;
    *) echo "unknown target $target" >&2; exit 2 ;;
  esac
  echo "== $target for $seconds s"
  # Standard output carries the engine's and the tool's answers; standard error the reports.
  "$build/bin/$target" -max_total_time="$seconds" -max_len="$maxLength" -close_fd_mask=1 -print_final_stats=1 \
    -print_coverage=0 -artifact_prefix="$build/$target-" "$seeds" 2>&1 |
    grep -E "^(#[0-9]+.*(DONE|pulse|INITED)|stat::|==|SUMMARY|ERROR)|runtime error|Test unit written" || true
done
