#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the tree and the xboard plugin files, and
# starts every installed engine command from an empty directory of its own: it must print the
# banner and, after "new" and "go", play a legal first move from the default book (no thinking
# line follows it although "post" is on). Then Bindwell, by its command, makes a sound book.
#
# Usage: installTest.sh BUILD_DIR PGN_DIR PROCESSOR_LEVEL_PROBE
set -u
buildDir="$(cd "$1" && pwd)"
pgnDir="$(cd "$2" && pwd)"
work="$(mktemp -d /tmp/quillon-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cmake --install "$buildDir" --prefix "$prefix" > "$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

programDir="$prefix/lib/games/quillon"
for file in MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon MP-x64-Inert---Quillon \
            SP-x64-Passive-Quillon SP-x64-Inert---Quillon Bindwell quillon-tool-active \
            quillon-tool-passive quillon-tool-inert quillon-tool-active-mp Pagewick; do
    [[ -x "$programDir/$file" ]] || fail "$programDir/$file is not an installed program"
done
# Leafwright is built where GTK 3 is.
if [[ -x "$buildDir/bin/Leafwright" ]]; then
    [[ -x "$programDir/Leafwright" ]] || fail "$programDir/Leafwright is not an installed program"
fi
[[ -s "$programDir/Quillon.dat" ]] || fail "no default book in $programDir"
# The x86-64-v3 twins that the build made lie beside their programs, and an engine started on
# such a processor runs its twin.
twinsRun=0
"$3" > /dev/null && twinsRun=1
for file in MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon MP-x64-Inert---Quillon \
            SP-x64-Passive-Quillon SP-x64-Inert---Quillon quillon-tool-active quillon-tool-passive \
            quillon-tool-inert quillon-tool-active-mp; do
    if [[ -x "$buildDir/bin/$file-x86-64-v3" ]]; then
        [[ -x "$programDir/$file-x86-64-v3" ]] || fail "$programDir/$file-x86-64-v3 is not an installed program"
    fi
done
for file in README.md LICENSE copyright; do
    [[ -s "$prefix/share/doc/quillon/$file" ]] || fail "no $file in $prefix/share/doc/quillon"
done

# The plugin files name commands on the PATH, as xboard runs them.
export PATH="$prefix/games:$PATH"
plugins=0
for plugin in "$prefix"/share/games/plugins/xboard/*.eng; do
    [[ -e "$plugin" ]] || break
    plugins=$((plugins + 1))
    mapfile -t lines < "$plugin"
    name="$(basename "$plugin" .eng)"
    [[ ${#lines[@]} -eq 3 && "${lines[0]}" == "plugin spec 0.0" && "${lines[2]}" == "chess" ]] ||
        fail "$plugin is not a three-line chess plugin file: ${lines[*]}"
    [[ "${lines[1]}" == "$name" && -x "$prefix/games/$name" ]] || fail "$plugin names '${lines[1]}', not the command $name"
    [[ -s "$prefix/share/games/plugins/logos/$name.png" ]] || fail "no logo for $name"
done
[[ $plugins -eq 6 ]] || fail "$plugins plugin files, expected 6"
# xboard skips a plugin whose command it finds inside its engine list already.
for a in "$prefix"/share/games/plugins/xboard/*.eng; do
    for b in "$prefix"/share/games/plugins/xboard/*.eng; do
        commandA="$(sed -n 2p "$a")" commandB="$(sed -n 2p "$b")"
        [[ "$a" != "$b" && "$commandB" == *"$commandA"* ]] && fail "xboard would skip $commandA, which $commandB contains"
    done
done

# Root moves that the book offers for choice (weight above 0), among the twenty legal ones.
legalFirstMoves=" a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 b1a3 b1c3 g1f3 g1h3 "
bookMoves=" $(quillon-tool-active book "$programDir/Quillon.dat" |
    awk '$2 == "weight" && $3 > 0 { printf "%s ", $1 }')"
[[ "$bookMoves" =~ [a-h][1-8] ]] || fail "the installed book offers no first move: '$bookMoves'"

# One engine command: banner, then a book move at once after new/post/go.
playFirstMove() {
    local command="$1" directory="$work/run-$1" line banner="" move="" thinking=""
    mkdir -p "$directory"
    cd "$directory" || return
    coproc engine { exec "$command" 2>&1; }
    local in=${engine[1]} out=${engine[0]} pid=$engine_PID
    printf 'xboard\nnew\npost\ngo\n' >&"$in"
    local file=""
    while IFS= read -r -t 20 line <&"$out"; do
        line="${line%$'\r'}"
        if [[ -z "$banner" ]]; then
            banner="$line"
            file="$(readlink "/proc/$pid/exe")"
        fi
        if [[ "$line" == move\ * ]]; then move="${line#move }"; move="${move%% *}"; break; fi
    done
    # A searched move is followed by its thinking line; a book move by nothing.
    IFS= read -r -t 1 thinking <&"$out"
    printf 'quit\n' >&"$in" 2> /dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2> /dev/null; then fail "$command did not quit"; kill -9 "$pid"; fi
    wait "$pid" 2> /dev/null
    cd "$work" || return
    [[ "$banner" == "Quillon: 5.4A "* ]] || fail "$command: first line '$banner' is not the banner"
    local build
    build="$(sed -n 's/^build=//p' "$prefix/games/$command")"
    if [[ $twinsRun -eq 1 && -x "$programDir/$build-x86-64-v3" &&
          ( "$file" != "$programDir/"* || "$file" != *-x86-64-v3 ) ]]; then
        fail "$command runs '$file', not its x86-64-v3 twin in $programDir"
    fi
    [[ -n "$move" ]] || { fail "$command played no move"; return; }
    [[ "$legalFirstMoves" == *" $move "* ]] || fail "$command played '$move', not a legal first move"
    [[ "$bookMoves" == *" $move "* ]] || fail "$command played $move, which the book does not offer"
    [[ -z "$thinking" ]] || fail "$command searched ('$thinking') instead of playing from the book"
    echo "$command: $move"
}
for command in quillon MP-x64-Active--Quillon SP-x64-Active--Quillon MP-x64-Passive-Quillon \
               MP-x64-Inert---Quillon SP-x64-Passive-Quillon SP-x64-Inert---Quillon; do
    [[ -x "$prefix/games/$command" ]] || { fail "no engine command $prefix/games/$command"; continue; }
    playFirstMove "$command"
done

# Another book, made by the installed Bindwell from the PATH, passes the tool's check.
if ! bindwell -20 -o"$work/other.dat" "$pgnDir/kasparov-deep-blue-1997.pgn" > "$work/bindwell.log" 2>&1; then
    fail "bindwell: $(cat "$work/bindwell.log")"
elif ! quillon-tool-active book check "$work/other.dat" > "$work/check.log" 2>&1; then
    fail "the book bindwell made fails the check: $(cat "$work/check.log")"
fi

[[ $failures -eq 0 ]] && echo "installed tree: all checks passed"
exit $((failures > 0))
