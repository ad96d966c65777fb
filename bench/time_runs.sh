#!/usr/bin/env bash
# Whole-process wall time of the calculator: median, fastest and slowest of
# repeated runs on each parameter file (start-up and report writing included).
# Usage: bench/time_runs.sh [--switches] PROGRAM RUNS FILE...
# With --switches each file is also run with each faster form switched off
# (the heap in huge pages, the batched expm1), which shows what each gains.
set -euo pipefail
switches=(none)
if [[ ${1:-} == --switches ]]; then
    switches=(none LARGE_PAGES BATCHED_EXPM1)
    shift
fi
program=$(realpath "$1")
runs=$2
shift 2
files=()
for params in "$@"; do files+=("$(realpath "$params")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for params in "${files[@]}"; do
    for switch in "${switches[@]}"; do
        label=$(basename "$params")
        environment=()
        if [[ $switch != none ]]; then
            label+=" without $switch"
            environment=("TORVELAN_NO_$switch=1")
        fi
        for _ in $(seq "$runs"); do
            # EPOCHREALTIME is read without starting a process, so only the run is timed.
            start=${EPOCHREALTIME/[.,]/}
            env "${environment[@]}" "$program" "$params" >/dev/null
            end=${EPOCHREALTIME/[.,]/}
            echo $((end - start))
        done | sort -n | awk -v name="$label" '
            { t[NR] = $1 / 1000 }
            END { printf "%-48s median %6.1f ms   min %6.1f ms   max %6.1f ms   (%d runs)\n",
                         name, t[int(NR / 2) + 1], t[1], t[NR], NR }'
    done
done
