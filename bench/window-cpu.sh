#!/usr/bin/env bash
# The CPU a windowed game takes in one scene, in % of one core: the process's user and system
# time (/proc/PID/stat) over SECONDS of wall time, from WARMUP seconds after the start.
#   bench/window-cpu.sh BINARY SCENE [SECONDS] [WARMUP]
# Needs a display (bench/run starts Xvfb); the sound goes to SDL's dummy driver.
set -euo pipefail
binary=$1 scene=$2 seconds=${3:-10} warmup=${4:-4}
args=()
[ "$scene" != MainScene ] && args=(--scene "$scene")
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
SDL_AUDIODRIVER=dummy "$binary" "${args[@]}" --seconds $((warmup + seconds + 5)) >/dev/null 2>&1 &
pid=$!
sleep "$warmup"
before=$(ticks "$pid")
sleep "$seconds"
after=$(ticks "$pid")
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f\n", 100 * t / hz / s }'
