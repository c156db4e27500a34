#!/usr/bin/env bash
# The peak memory (maximum resident size, from /usr/bin/time -v) of the whole game played
# once by the play-through's input script:
#   bench/peak-memory.sh [PLIMBLE_BINARY]
# Headless always (about a second), and in a window too when a display is set (DISPLAY; e.g.
# Xvfb :99), where the script plays in real time: about 29 minutes. The window's sound goes
# to SDL's dummy driver unless SDL_AUDIODRIVER says otherwise, so that every song is rendered
# as it is for a sound card even on a machine without one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/release/plimble}
script=$root/tests/fixtures/playthrough/playthrough.txt
seconds=$(sed -n 's/.*--seconds \([0-9]*\).*/\1/p' "$script" | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak() {  # label, then the game's arguments
    local label=$1
    shift
    rm -rf "$work/data"
    if ! /usr/bin/time -v "$binary" --offline --data-dir "$work/data" --log "$work/log.txt" --input "$script" \
        --seconds "$seconds" "$@" 2>"$work/time.txt" >/dev/null; then
        echo "peak-memory.sh: the $label play-through failed:" >&2
        grep -v '^\s' "$work/time.txt" >&2
        exit 1
    fi
    local kb
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    echo "$label play-through: peak resident $((kb / 1024)) MB"
}

peak "headless" --headless
if [ -n "${DISPLAY:-}" ]; then
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} peak "window" --size 1280x720
fi
