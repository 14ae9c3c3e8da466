#!/usr/bin/env bash
# Writes varied openings for engine games: ECO lines of four to ten plies from scid's
# opening file, shuffled by SEED, at most 500, as PGN games with the result "*".
# Needs: apt-get install -y scid-data
# Usage: bench/openings.sh SEED OUTPUT_FILE
set -euo pipefail
source "$(dirname "$0")/common.sh"
[[ $# -eq 2 ]] || benchUsage
benchWhole SEED "$1"
ecoFile=/usr/share/scid/data/scid.eco
[[ -r "$ecoFile" ]] || benchFail "$ecoFile not found (apt-get install -y scid-data)"
awk -v seed="$1" '
    BEGIN { RS = "\\*"; srand(seed) }
    {
        gsub(/#[^\n]*/, ""); gsub(/[\n\t]+/, " ")
        if (!match($0, /"[^"]*"/)) next
        moves = substr($0, RSTART + RLENGTH); name = substr($0, RSTART + 1, RLENGTH - 2)
        plies = 0
        for (i = 1; i <= split(moves, token, " "); i++) if (token[i] !~ /^[0-9]+\.$/ && token[i] != "") plies++
        gsub(/^ +| +$/, "", moves)
        if (plies >= 4 && plies <= 10) { line[n] = moves; label[n++] = name }
    }
    END {
        for (i = n - 1; i > 0; i--) { j = int(rand() * (i + 1)); t = line[i]; line[i] = line[j]; line[j] = t; t = label[i]; label[i] = label[j]; label[j] = t }
        for (i = 0; i < n && i < 500; i++) printf "[Event \"%s\"]\n[Result \"*\"]\n\n%s *\n\n", label[i], line[i]
    }' "$ecoFile" > "$2"
