# Elo difference of a score and its 95 % interval, from wins, losses and draws, for the
# match and soak scripts: awk -f bench/elo.awk -f PROGRAM.
function eloOf(p) { return p <= 0 ? -999 : (p >= 1 ? 999 : -400 * log(1 / p - 1) / log(10)) }
function eloLine(wins, losses, draws,   n, p, deviation) {
    n = wins + losses + draws
    if (n == 0) return "no games"
    p = (wins + draws / 2) / n
    deviation = sqrt((wins * (1 - p) ^ 2 + draws * (0.5 - p) ^ 2 + losses * p ^ 2) / n) / sqrt(n)
    return sprintf("Elo %+.0f, 95 %% interval %+.0f to %+.0f", eloOf(p), eloOf(p - 1.96 * deviation), eloOf(p + 1.96 * deviation))
}
