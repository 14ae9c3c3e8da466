# Shared by the bench scripts, which source it first: strict mode, the repository root, the
# Debian engines' folder on the PATH, usage and errors, argument checks, finding a build's
# programs and installed tools, and a work folder removed however the script ends.
set -euo pipefail

benchRoot="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
benchName="$(basename "$0" .sh)"
# xboard's engines from Debian (fairymax, phalanx, glaurung, stockfish) install there.
export PATH="$PATH:/usr/games"

# A setup or usage error: the message on stderr, exit status 2.
benchFail() {
    echo "$benchName: $*" >&2
    exit 2
}

# The calling script's usage: its header comment from the "# Usage:" line to the first line
# that is not a comment.
benchUsage() {
    sed -n '/^# Usage:/,/^[^#]/{/^#/p}' "$0" >&2
    exit 2
}

# At most MAX positional arguments: benchAtMost MAX "$@".
benchAtMost() {
    local most="$1"
    shift
    [[ $# -le $most ]] || benchUsage
}

# VALUE must be a whole number (benchWhole) or a positive one (benchPositive); WHAT names it.
benchWhole() {  # what value
    [[ "$2" =~ ^[0-9]+$ ]] || benchFail "$1 must be a whole number, got '$2'"
}
benchPositive() {  # what value
    [[ "$2" =~ ^[1-9][0-9]*$ ]] || benchFail "$1 must be a positive whole number, got '$2'"
}

# The absolute path of a build's program folder, BUILD_DIR/bin.
benchBinDir() {  # buildDir
    local dir
    dir="$(cd "$1/bin" 2> /dev/null && pwd)" || benchFail "$1/bin not found; configure and build $1 first"
    echo "$dir"
}

# True when NAME is a program of the build.
benchIsBuildProgram() {  # buildDir name
    [[ -n "$2" && -f "$1/bin/$2" && -x "$1/bin/$2" ]]
}

# The absolute path of the program NAME of a build, or an error naming the target to build.
benchProgram() {  # buildDir name
    benchIsBuildProgram "$1" "$2" || benchFail "$1/bin/$2 not found; build the $2 target first"
    echo "$(benchBinDir "$1")/$2"
}

# True when a program is installed (on the PATH or in /usr/games).
benchHas() {  # program
    command -v "$1" > /dev/null
}

# The Debian package that installs a program the scripts use.
benchPackageOf() {  # program
    case "$1" in
        xvfb-run) echo xvfb ;;
        /usr/bin/time) echo time ;;
        timeout) echo coreutils ;;
        *) echo "$1" ;;
    esac
}

# Every program named must be installed; the error says what to install.
benchRequire() {  # program...
    local program
    for program in "$@"; do
        benchHas "$program" || benchFail "$program not found (apt-get install -y $(benchPackageOf "$program"))"
    done
}

# A fresh work folder in $benchWork, removed when the script ends: normally, on an error
# under set -e, or on an interrupt (the signal traps turn the signal into an exit).
benchWork=""
benchMakeWork() {
    benchWork="$(mktemp -d "/tmp/quillon-$benchName.XXXXXX")"
}
benchCleanUp() {
    if [[ -n "$benchWork" ]]; then rm -rf "$benchWork"; fi
}
trap benchCleanUp EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
