#!/usr/bin/env bash
# The engine in UCI mode behind a real UCI client: polyglot (an adapter between a UCI engine and
# xboard) under headless xboard, each run with its own settings file and logs:
#   1. Analysis of a loaded game: two steps back and one forward; the engine must send info
#      lines after each "go infinite", answer every "stop" and never have a move played.
#   2. A match at 0:10 + 0.1 s with pondering on both sides against fairymax, the engine
#      playing from its own book (OwnBook, BookFile): book moves, "go ponder" and "ponderhit".
#   3. The same without the book.
# No illegal move, loss on time, forfeit or hang in any game.
# Usage: uciPolyglotSessions.sh BIN_DIR DATA_DIR [ENGINE] [GAMES] [BOOK_PGN]
#   BOOK_PGN: games the book is compiled from with BIN_DIR/Bindwell (default DATA_DIR/../pgn/*.pgn).
set -u
binDir="$(cd "$1" && pwd)"
dataDir="$(cd "$2" && pwd)"
engine="${3:-SP-x64-Active--Quillon}"
games="${4:-2}"
bookPgn="${5:-}"
export PATH="$PATH:/usr/games"
for tool in xboard polyglot xvfb-run xdotool fairymax timeout; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool not installed"; exit 0; }
done
work="$(mktemp -d /tmp/quillon-uci.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The book: compiled from PGN games when Bindwell is there.
book="$work/book.dat"
if [[ -x "$binDir/Bindwell" ]]; then
    if [[ -z "$bookPgn" ]]; then
        bookPgn="$work/games.pgn"
        cat "$dataDir"/../pgn/*.pgn > "$bookPgn" 2> /dev/null
    fi
    "$binDir/Bindwell" -16 "-o$book" "$bookPgn" > /dev/null 2>&1 || rm -f "$book"
fi

# A polyglot settings file for the engine: name, log, and the engine's own UCI options.
writeIni() {  # file log ownBook
    cat > "$1" <<INI
[PolyGlot]
EngineName = $engine UCI
EngineDir = $work
EngineCommand = $binDir/$engine
Log = true
LogFile = $2
Book = false
[Engine]
Hash = 48
OwnBook = $3
BookFile = $book
INI
}
common=(-settingsFile "$work/settings" -saveSettingsOnExit false -fd "$work")
: > "$work/settings"
abnormal() { grep -E '\{[^}]*(illegal|Illegal|forfeit|on time|False|false|exited|crash|unexpectedly|disconnect)[^}]*\}' "$1"; }
# polyglot logs "Adapter->Engine: " before what it sends and "Engine->Adapter: " before what it reads.
count() { grep -cE -- "$2" "$1" 2> /dev/null || true; }
# What the engine said about input that was not its own book move. polyglot passes xboard's
# "cores 1" on as "Threads 1", which an MP build refuses (it runs 2 to 8 threads): expected.
complaints() {
    grep "Engine->Adapter: info string" "$1" | grep -v "book move" | grep -v "Threads must be 2 to 8"
}

# 1. Analysis mode ("Backward", "Backward", "Forward" keys over a loaded game).
ini="$work/analysis.ini"
pglog="$work/analysis.pglog"
log="$work/analysis.debug"
writeIni "$ini" "$pglog" false
timeout -k 5 90 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    xboard "$@" > /dev/null 2>&1 &
    sleep 8
    window=$(xdotool search --name "xboard" | tail -1)
    xdotool windowfocus "$window"
    for key in alt+Left alt+Left alt+Right; do sleep 0.5; xdotool key "$key"; sleep 3; done
    xdotool key ctrl+q
    sleep 3
    kill %1 2> /dev/null
    wait' analysis "${common[@]}" -fcp "polyglot $ini" -initialMode Analysis -lgf "$dataDir/analysisGame.pgn" \
    -timeDelay 0 -debug -nameOfDebugFile "$log"
if [[ ! -s "$pglog" ]]; then
    fail "analysis: no polyglot log"
else
    grep -q "Engine->Adapter: uciok" "$pglog" || fail "analysis: the engine did not answer uci"
    infinite=$(count "$pglog" "Adapter->Engine: go infinite")
    stops=$(count "$pglog" "Adapter->Engine: stop")
    [[ $infinite -ge 3 ]] || fail "analysis: $infinite go infinite sent, expected at least 3"
    answered=$(count "$pglog" "Engine->Adapter: bestmove")
    [[ $stops -ge 2 && $answered -ge $stops ]] || fail "analysis: $stops stop, $answered bestmove"
    infos=$(count "$pglog" "Engine->Adapter: info depth [0-9]+ seldepth")
    [[ $infos -ge 6 ]] || fail "analysis: only $infos info lines"
    thinking=$(grep -cE "<first : [0-9]+ [-+]?[0-9]+ [0-9]+ [0-9]+ " "$log")
    [[ $thinking -ge 3 ]] || fail "analysis: xboard saw $thinking thinking lines"
    grep -q "<first : move " "$log" && fail "analysis: a move was played"
    complaint=$(complaints "$pglog" | head -1)
    [[ -z "$complaint" ]] || fail "analysis: the engine complained: $complaint"
    echo "analysis: $infinite go infinite, $stops stop, $infos info lines, $thinking thinking lines in xboard"
fi

# 2 and 3: matches against fairymax with pondering, with the engine's book and without.
match() {  # name ownBook
    local name="$1" ownBook="$2"
    ini="$work/$name.ini"
    pglog="$work/$name.pglog"
    local pgn="$work/$name.pgn"
    writeIni "$ini" "$pglog" "$ownBook"
    timeout -k 5 $((games * 120 + 60)) xvfb-run -a xboard "${common[@]}" -fcp "polyglot $ini" -noGUI -xexit \
        -mg "$games" -tc 0:10 -inc 0.1 -ponder -scp fairymax -sd "$work" -autoCallFlag true -testClaims true \
        -sgf "$pgn" -debug -nameOfDebugFile "$work/$name.debug" > /dev/null 2>&1
    local played
    played=$(grep -c '^\[Result' "$pgn" 2> /dev/null)
    if [[ "${played:-0}" -lt "$games" ]]; then
        fail "$name: ${played:-0} of $games games saved"
        return
    fi
    abnormal "$pgn" && fail "$name: abnormal ending"
    local ponders hits books bestmoves complaint
    ponders=$(count "$pglog" "Adapter->Engine: go .*ponder")
    hits=$(count "$pglog" "Adapter->Engine: ponderhit")
    books=$(count "$pglog" "Engine->Adapter: info string book move")
    bestmoves=$(count "$pglog" "Engine->Adapter: bestmove")
    complaint=$(complaints "$pglog" | head -1)
    [[ -z "$complaint" ]] || fail "$name: the engine complained: $complaint"
    [[ $ponders -ge 3 ]] || fail "$name: only $ponders go ponder"
    if [[ "$ownBook" == true && -s "$book" ]]; then
        [[ $books -ge 1 ]] || fail "$name: no book move"
    else
        [[ $books -eq 0 ]] || fail "$name: $books book moves with OwnBook false"
    fi
    echo "$name: $played games, $bestmoves bestmove, $ponders go ponder, $hits ponderhit, $books book moves;" \
        "results: $(grep '^\[Result' "$pgn" | tr -d '[]' | tr '\n' ' ')"
}
match book true
match nobook false

if [[ $failures -gt 0 ]]; then
    echo "uci sessions: $failures failure(s); logs in $work"
    trap - EXIT
    exit 1
fi
echo "uci sessions: all passed"
