#!/usr/bin/env bash
# Book compiler speed: compiles one large PGN with Bindwell and with the reference
# `polyglot make-book` (Debian package polyglot) at the same ply limit, and prints games per
# second and peak memory for each. Bindwell runs twice: checking every move (its default,
# as polyglot does) and with --check-to-limit. (A minimum number of games per move changes
# nothing here: the input repeats every game REPEATS times.)
# Usage: bench/bookCompileSpeed.sh [BUILD_DIR] [PLY_LIMIT] [REPEATS]
#   The input is every .pgn of $QUILLON_BENCH_PGN_DIR (default /work/shared/data/pgn, not the
#   edge cases) joined REPEATS times (default 8); needs /usr/bin/time.
set -euo pipefail
source "$(dirname "$0")/common.sh"
benchAtMost 3 "$@"
build=${1:-$benchRoot/build}
plies=${2:-50}
repeats=${3:-8}
source_dir=${QUILLON_BENCH_PGN_DIR:-/work/shared/data/pgn}
bindwell="$(benchProgram "$build" Bindwell)"
benchPositive PLY_LIMIT "$plies"
benchPositive REPEATS "$repeats"
benchRequire /usr/bin/time
compgen -G "$source_dir/*.pgn" > /dev/null || benchFail "no .pgn files in $source_dir (set QUILLON_BENCH_PGN_DIR)"

benchMakeWork
work="$benchWork"
i=0
while [ "$i" -lt "$repeats" ]; do
  for pgn in "$source_dir"/*.pgn; do cat "$pgn"; echo; done
  i=$((i + 1))
done > "$work/input.pgn"
bytes=$(wc -c < "$work/input.pgn")

# Runs a command under /usr/bin/time; leaves "wall_s peak_kb cpu_s" in $work/time (CPU time
# is the steadier figure on a busy machine).
measure() {
  /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" > "$work/out" 2>&1 || { cat "$work/out"; exit 1; }
  read -r wall peak user system < "$work/time"
  awk -v w="$wall" -v p="$peak" -v u="$user" -v s="$system" 'BEGIN { print w, p, u + s }' > "$work/time"
}
report() {
  read -r seconds peak cpu < "$work/time"
  awk -v name="$1" -v g="$games" -v s="$seconds" -v c="$cpu" -v m="$peak" 'BEGIN {
    printf "%-26s %6.2f s wall %7.0f games/s  %6.2f s CPU %7.0f games/s  peak %6.1f MB\n",
           name ":", s, (s > 0 ? g / s : 0), c, (c > 0 ? g / c : 0), m / 1024 }'
}

measure "$bindwell" -"$plies" -o"$work/book.dat" "$work/input.pgn"
summary=$(grep '^Bindwell: [0-9]* games read' "$work/out") || { cat "$work/out"; echo "bookCompileSpeed: no summary from Bindwell" >&2; exit 1; }
games=$(echo "$summary" | sed -n 's/^Bindwell: \([0-9]*\) games read.*/\1/p')
echo "input: $games games, $bytes bytes, ply limit $plies"
echo "$summary"
report Bindwell
measure "$bindwell" -"$plies" --check-to-limit -o"$work/book.dat" "$work/input.pgn"
report "Bindwell --check-to-limit"

if benchHas polyglot; then
  measure polyglot make-book -pgn "$work/input.pgn" -bin "$work/book.bin" -max-ply "$plies"
  report polyglot
  tail -n 5 "$work/out" | sed 's/^/  polyglot: /'
else
  echo "polyglot: not installed (apt-get install polyglot)"
fi
