# A pairing's score from its first player's side, for the soak and round-robin scripts:
# awk -v first=NAME -v second=NAME [-v totals=FILE] -f bench/elo.awk -f bench/pairingScore.awk
# over the pairing's PGN games. Prints wins, losses, draws, the score and the Elo line; with
# totals, appends "PLAYER<tab>POINTS<tab>GAMES<tab>LOSSES ON TIME" for both players to that file.
/^\[White "/ { white = substr($0, 9, length($0) - 10) }
# xboard's ending names the side whose flag did not fall (also when a bare king makes it a draw).
/\{White wins on time/ { flagged[white == first ? "second" : "first"]++ }
/\{Black wins on time/ { flagged[white == first ? "first" : "second"]++ }
/^\[Result "/ {
    result = substr($0, 10, length($0) - 11)
    if (result == "1/2-1/2") draws++
    else if (result == "1-0") { if (white == first) wins++; else losses++ }
    else if (result == "0-1") { if (white == first) losses++; else wins++ }
}
END {
    games = wins + losses + draws
    printf "%s - %s: +%d -%d =%d, score %.1f / %d, %s\n", first, second, wins, losses, draws,
        wins + draws / 2, games, eloLine(wins, losses, draws)
    if (totals != "")
        printf "%s\t%.1f\t%d\t%d\n%s\t%.1f\t%d\t%d\n", first, wins + draws / 2, games, flagged["first"],
            second, losses + draws / 2, games, flagged["second"] >> totals
}
