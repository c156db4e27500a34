#!/usr/bin/env bash
# What a family sees on the console when the game starts in a window: under Xvfb, on a
# machine that may have no sound card, every line must be one of the table's. Without a
# display the game says so, naming --headless, and ends with 1 at once.
# usage: windowed-start.sh GAME
set -euo pipefail
game=$1
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimble-windowed-XXXXXX")
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "windowed start: $*" >&2; exit 1; }

# The lines that may appear, each a whole line.
allowed=(
    '^data folder: .+$'
    '^[0-9]+\.[0-9]{3} \[sound\] warning: the sound device did not open \(.+\); the game plays silently$'
)

if env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$game" --seconds 5 \
    --data-dir "$scratch/data" >"$scratch/out.txt" 2>&1; then
    fail "started without a display"
fi
grep -q -e '--headless' "$scratch/out.txt" || fail "without a display: $(cat "$scratch/out.txt")"

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
display=:$(head -1 "$scratch/display")
[ "$display" != ":" ] || fail "Xvfb did not start"

DISPLAY=$display timeout 60 "$game" --seconds 3 --data-dir "$scratch/data" >"$scratch/out.txt" 2>&1 ||
    fail "the run failed: $(cat "$scratch/out.txt")"
while IFS= read -r line; do
    ok=
    for pattern in "${allowed[@]}"; do
        if [[ $line =~ $pattern ]]; then ok=1; break; fi
    done
    [ -n "$ok" ] || fail "a line that should not reach the console: $line"
done <"$scratch/out.txt"
grep -q ' \[engine\] scene 0 MainScene active$' "$scratch/data/plimble.log" || fail "no log in the data folder"
echo "windowed start: $(wc -l <"$scratch/out.txt") console lines, all expected"
