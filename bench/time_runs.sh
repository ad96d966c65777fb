#!/usr/bin/env bash
# Whole-process wall time of the calculator: median, fastest and slowest of
# repeated runs on each parameter file (start-up and report writing included).
# Usage: bench/time_runs.sh PROGRAM RUNS FILE...
set -euo pipefail
program=$(realpath "$1")
runs=$2
shift 2
files=()
for params in "$@"; do files+=("$(realpath "$params")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for params in "${files[@]}"; do
    for _ in $(seq "$runs"); do
        # EPOCHREALTIME is read without starting a process, so only the run is timed.
        start=${EPOCHREALTIME/[.,]/}
        "$program" "$params" >/dev/null
        end=${EPOCHREALTIME/[.,]/}
        echo $((end - start))
    done | sort -n | awk -v name="$(basename "$params")" '
        { t[NR] = $1 / 1000 }
        END { printf "%-28s median %6.1f ms   min %6.1f ms   max %6.1f ms   (%d runs)\n",
                     name, t[int(NR / 2) + 1], t[1], t[NR], NR }'
done
