#!/usr/bin/env bash
# Mono's BinaryFormatter beside our serializer on the same full record (288 bytes), in memory:
#   bench/mono/run.sh
# Needs mono-mcs and mono-runtime (apt-get install --no-install-recommends mono-mcs
# mono-runtime). Builds plimble_bench with the release preset first, unless
# PLIMBLE_BENCH_BUILD names a build folder that already has it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in mcs mono; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing: apt-get install --no-install-recommends mono-mcs mono-runtime" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The assembly's name is the library name of the bytes: GameRecords, as in the fixtures.
mcs -optimize+ -out:"$work/GameRecords.exe" "$root/bench/mono/RecordBench.cs" >/dev/null
mono_out=$(cd "$work" && mono GameRecords.exe record.bin)
fixture="$root/tests/fixtures/nrbf/full.bin"
if ! cmp -s "$work/record.bin" "$fixture"; then
    echo "run.sh: Mono's bytes differ from $fixture; the two sides would not measure the same record" >&2
    exit 1
fi

if [ -n "${PLIMBLE_BENCH_BUILD:-}" ]; then
    build=$PLIMBLE_BENCH_BUILD
else
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target plimble_bench >/dev/null)
    build=$root/build/release
fi
ours=$("$build/plimble_bench" --benchmark_filter='BM_Record(Serialize|Parse)$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null)

median() { awk -v name="$1_median" '$1 == name { print $2 }' <<<"$ours"; }
field() { awk -v name="$1" '$1 == name { print $2 }' <<<"$mono_out"; }
ours_write=$(median BM_RecordSerialize)
ours_read=$(median BM_RecordParse)
mono_write=$(field serialise_ns)
mono_read=$(field parse_ns)

echo "The full record, $(field bytes) bytes, in memory (ns per operation, median of 5):"
printf '%-10s %10s %10s %14s\n' "" "ours" "Mono" "Mono / ours"
printf '%-10s %10.0f %10.0f %14.1f\n' "serialise" "$ours_write" "$mono_write" "$(awk -v m="$mono_write" -v o="$ours_write" 'BEGIN { print m / o }')"
printf '%-10s %10.0f %10.0f %14.1f\n' "parse" "$ours_read" "$mono_read" "$(awk -v m="$mono_read" -v o="$ours_read" 'BEGIN { print m / o }')"
