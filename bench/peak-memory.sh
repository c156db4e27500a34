#!/usr/bin/env bash
# The peak memory (maximum resident size) of a running game, from /usr/bin/time -v:
#   bench/peak-memory.sh [PLIMBLE_BINARY]
# It plays the home screen and the first rhyme for 20 seconds of game time, drawing a
# screenshot every second so that every picture on screen is loaded and drawn: headless
# always, and in a window too when a display is set (DISPLAY; e.g. Xvfb :99).
set -euo pipefail
binary=${1:-build/release/plimble}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=()
for t in $(seq 1 20); do shots+=(--screenshot "$t:$work/shot$t.png"); done

peak() {  # label, then the game's arguments
    local label=$1
    shift
    /usr/bin/time -v "$binary" --data-dir "$work/data" --log "$work/log.txt" --seconds 20 "$@" 2>"$work/time.txt" >/dev/null
    local kb
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    echo "$label: peak resident $((kb / 1024)) MB"
}

peak "headless, home then RhymesMary" --headless --scene RhymesMary "${shots[@]}"
if [ -n "${DISPLAY:-}" ]; then
    peak "window, home then RhymesMary" --scene RhymesMary "${shots[@]}"
fi
