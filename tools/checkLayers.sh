#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer. The layers, bottom up:
#   platform <- engine/position <- engine/eval <- engine/search <- book <- engine/frontend
#   <- programs, tools and tests.
# Pagewick (proxy/) and Leafwright (launcher/) sit beside the engine: they include platform/ and
# book/bookFormat.h only, and only programs, tools and tests include them. bookFormat.h itself
# includes nothing of ours. An evaluation style (engine/eval/<style>) reads no other style.
# POSIX headers appear only in platform/ and in the test support units under tests/support/.
# Usage: tools/checkLayers.sh [SOURCE_ROOT]
set -u
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

# Layer number of a path under the source root; empty for paths outside every layer.
layerOf() {
    case "$1" in
        platform/*) echo 0 ;;
        engine/buildConfig.h | engine/position/*) echo 1 ;;
        engine/eval/*) echo 2 ;;
        engine/search/*) echo 3 ;;
        book/*) echo 4 ;;
        engine/frontend/*) echo 5 ;;
        proxy/* | launcher/*) echo 6 ;;
        tools/* | tests/* | bench/*) echo 7 ;;
        *) echo "" ;;
    esac
}

evalStyleOf() {
    case "$1" in
        engine/eval/*/*) local rest="${1#engine/eval/}"; echo "${rest%%/*}" ;;
        *) echo "" ;;
    esac
}

posixHeader='^(unistd|fcntl|poll|signal|spawn|pthread|dlfcn|netdb|termios|dirent|sched|semaphore|syslog|pwd|grp|wordexp|glob|sys/.*|arpa/.*|netinet/.*)\.h$'

faults=0
fault() {
    echo "$1"
    faults=$((faults + 1))
}

while IFS= read -r file; do
    fileLayer=$(layerOf "$file")
    [[ -z "$fileLayer" ]] && continue
    fileStyle=$(evalStyleOf "$file")
    lineNumber=0
    while IFS= read -r line; do
        lineNumber=$((lineNumber + 1))
        if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            header="${BASH_REMATCH[1]}"
            if [[ "$header" =~ $posixHeader && "$file" != platform/* && "$file" != tests/support/* ]]; then
                fault "$file:$lineNumber: POSIX header <$header> outside platform/ and tests/support/"
            fi
            continue
        fi
        [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
        included="${BASH_REMATCH[1]}"
        # Includes relative to the including file's folder (tests' own helpers).
        [[ -e "$included" ]] || continue
        includedLayer=$(layerOf "$included")
        [[ -z "$includedLayer" ]] && continue
        case "$file" in
            proxy/* | launcher/*)
                if [[ "$included" != platform/* && "$included" != book/bookFormat.h &&
                      "${included%%/*}" != "${file%%/*}" ]]; then
                    fault "$file:$lineNumber: includes $included (proxy and launcher use platform/ and book/bookFormat.h only)"
                fi
                continue ;;
            book/bookFormat.h)
                fault "$file:$lineNumber: includes $included (the book format stands alone)"
                continue ;;
        esac
        if ((includedLayer > fileLayer)); then
            fault "$file:$lineNumber: includes $included from a higher layer"
        fi
        includedStyle=$(evalStyleOf "$included")
        if [[ -n "$fileStyle" && -n "$includedStyle" && "$fileStyle" != "$includedStyle" ]]; then
            fault "$file:$lineNumber: the $fileStyle evaluation includes the $includedStyle style's $included"
        fi
    done < "$file"
done < <(find platform engine book tools tests bench proxy launcher -type f \
             \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

if ((faults > 0)); then
    echo "checkLayers: $faults include(s) break the layering" >&2
    exit 1
fi
echo "checkLayers: every include looks down"
