#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, from a copy of its
# seed corpus. A crash, leak, sanitizer report or timeout ends the run with
# a failure; the reproducer stays in BUILD/artifacts/.
# Usage: fuzz/run.sh BUILD SECONDS
set -euo pipefail
build=$(realpath "$1")
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/artifacts"
status=0
for target in cross_sections parameter_file command_inputs resume swarm_options; do
    corpus=$build/corpus/$target
    mkdir -p "$corpus"
    cp -n "$here/corpus/$target/"* "$corpus/" 2>/dev/null || true
    echo "== $target: ${seconds} s"
    dict=()
    [[ -f $here/$target.dict ]] && dict=(-dict="$here/$target.dict")
    # One input of swarm_options is a whole EEDF iteration, up to 1000 steps
    # under the sanitizers on an odd gas: it gets a minute.
    per_input=10
    [[ $target == swarm_options ]] && per_input=60
    if ! "$build/fuzz/${target}_fuzz" "$corpus" "${dict[@]}" -max_total_time="$seconds" \
            -timeout="$per_input" -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$build/artifacts/$target-" >"$build/$target.log" 2>&1; then
        echo "fuzz: $target found a failure; reproducer and log in $build/artifacts/ and $build/$target.log" >&2
        tail -n 40 "$build/$target.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^Done' "$build/$target.log" || true
    fi
done
exit $status
