#!/usr/bin/env bash
# The test command: installs what the tests need where it can (as root, with apt-get), else
# names the one apt-get line and stops; then builds everything, the tests and the x86-64-v3
# twins included, in build/ and runs every test. .ci/run is this script.
#
# Usage: tests/runAll.sh [CTEST_ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v cmake > /dev/null || need+=(cmake)
command -v g++ > /dev/null || need+=(g++)
# Clang builds the faster code; llvm-profdata merges the training profile of its twins.
command -v clang++ > /dev/null || need+=(clang)
command -v llvm-profdata > /dev/null || need+=(llvm)
[[ -e /usr/include/gtest/gtest.h ]] || need+=(libgtest-dev)
[[ -e /usr/share/scid/data/scid.eco ]] || need+=(scid-data)  # the default book's opening lines
# Leafwright's dialog: GTK 3, and Xvfb with xdotool for its window and end-to-end tests.
command -v pkg-config > /dev/null || need+=(pkg-config)
pkg-config --exists gtk+-3.0 2> /dev/null || need+=(libgtk-3-dev)
command -v xvfb-run > /dev/null || need+=(xvfb)
command -v xauth > /dev/null || need+=(xauth)
command -v xdotool > /dev/null || need+=(xdotool)
command -v socat > /dev/null || need+=(socat)                # Pagewick's remote-engine test
[[ -x /usr/games/fairymax ]] || need+=(fairymax)             # an engine behind Pagewick in its tests
[[ -x /usr/games/xboard ]] || need+=(xboard)                 # games under the real interface
[[ -x /usr/games/polyglot ]] || need+=(polyglot)             # a UCI client in front of the engine
if [[ ${#need[@]} -gt 0 ]]; then
    if [[ $(id -u) -eq 0 ]] && command -v apt-get > /dev/null; then
        apt-get update -qq && apt-get install -y -qq "${need[@]}"
    else
        echo "The tests need: sudo apt-get install -y ${need[*]}" >&2
        exit 1
    fi
fi

cmake -S . -B build -DQUILLON_TESTS=ON -DQUILLON_X86_64_V3=ON -DQUILLON_ALL_TWINS=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2 "$@"
