#!/usr/bin/env bash
# Whole-process speed of `torvelan table`: 100 dry-air points from 1 to
# 1000 Td on one worker thread and on two, the median of repeated runs.
# Reports points per second per core and the speed-up of two threads.
# Usage: bench/time_table.sh TORVELAN [RUNS]
set -euo pipefail
program=$(realpath "$1")
runs=${2:-5}
points=100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median wall time in microseconds of `runs` runs with `threads` workers.
median_us() {
    local threads=$1
    for _ in $(seq "$runs"); do
        start=${EPOCHREALTIME/[.,]/}
        "$program" table --en 1:1000:$points --mixture N2=0.8,O2=0.2 -j "$threads" -q -o "$work/table.csv"
        end=${EPOCHREALTIME/[.,]/}
        echo $((end - start))
    done | sort -n | awk '{ t[NR] = $1 } END { print t[int(NR / 2) + 1] }'
}

one=$(median_us 1)
two=$(median_us 2)
awk -v one="$one" -v two="$two" -v n="$points" -v runs="$runs" 'BEGIN {
    printf "torvelan table, %d dry-air points 1-1000 Td (median of %d runs)\n", n, runs
    printf "  -j 1: %7.1f ms  %6.1f points/s per core\n", one / 1000, n / (one / 1e6)
    printf "  -j 2: %7.1f ms  %6.1f points/s per core, speed-up %.2f\n", two / 1000, n / (two / 1e6) / 2, one / two
}'
