#!/usr/bin/env bash
# Whole-process speed of `torvelan table`: 100 dry-air points from 1 to
# 1000 Td on one worker thread and on two, the median of repeated runs
# (alternating, so that a changing load of the machine hits both alike).
# Reports points per second per core and the speed-up of two threads.
# Usage: bench/time_table.sh TORVELAN [RUNS]
set -euo pipefail
program=$(realpath "$1")
runs=${2:-5}
points=100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall time in microseconds of one table with `threads` workers.
time_us() {
    local start end
    start=${EPOCHREALTIME/[.,]/}
    "$program" table --en 1:1000:$points --mixture N2=0.8,O2=0.2 -j "$1" -q -o "$work/table.csv"
    end=${EPOCHREALTIME/[.,]/}
    echo $((end - start))
}

for _ in $(seq "$runs"); do
    echo "1 $(time_us 1)"
    echo "2 $(time_us 2)"
done | awk -v n="$points" -v runs="$runs" '
    { t[$1, ++count[$1]] = $2 }
    function median(j,    k, m, v, i, tmp) {
        m = count[j]
        for (k = 1; k <= m; k++) v[k] = t[j, k]
        for (k = 2; k <= m; k++) { tmp = v[k]; for (i = k - 1; i >= 1 && v[i] > tmp; i--) v[i + 1] = v[i]; v[i + 1] = tmp }
        return v[int(m / 2) + 1]
    }
    END {
        one = median(1); two = median(2)
        printf "torvelan table, %d dry-air points 1-1000 Td (median of %d runs each)\n", n, runs
        printf "  -j 1: %7.1f ms  %6.1f points/s per core\n", one / 1000, n / (one / 1e6)
        printf "  -j 2: %7.1f ms  %6.1f points/s per core, speed-up %.2f\n", two / 1000, n / (two / 1e6) / 2, one / two
    }'
