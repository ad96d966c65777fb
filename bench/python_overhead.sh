#!/usr/bin/env bash
# The Python package's cost per point beyond the computation itself, in
# instructions (callgrind counts them the same whatever else the machine
# does): a table of 200 dry-air points from 1 to 1000 Td on one thread,
# less the same program without the table, less what table_row executes.
# Takes about ten minutes. Usage: bench/python_overhead.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/sweep.py" <<'PY'
import sys
import torvelan
calculator = torvelan.Calculator()
if sys.argv[1] == "table":
    en = [10.0 ** (3.0 * k / 199) for k in range(200)]
    table = calculator.table(en=en, mixture={"N2": 0.79, "O2": 0.21}, threads=1)
    assert table["status"] == ["ok"] * 200
PY
count() {  # instructions of one run: count OUT [callgrind options] -- ARG
    local out=$1; shift
    PYTHONPATH="$build/python" valgrind --tool=callgrind --callgrind-out-file="$work/$out" "$@" >/dev/null 2>&1
    awk '/^totals:/ {print $2}' "$work/$out"
}
base=$(count base /usr/bin/python3 "$work/sweep.py" none)
whole=$(count whole /usr/bin/python3 "$work/sweep.py" table)
rows=$(count rows --toggle-collect='torvelan::table_row*' /usr/bin/python3 "$work/sweep.py" table)
awk -v b="$base" -v w="$whole" -v r="$rows" 'BEGIN {
    printf "per point: %.0f instructions computing, %.0f around it (%.3f %%)\n", r / 200, (w - b - r) / 200, 100 * (w - b - r) / r }'
