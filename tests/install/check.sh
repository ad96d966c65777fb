#!/usr/bin/env bash
# Installs a build into a scratch prefix, builds a consumer program against it
# with find_package(torvelan), and checks that the consumer, installed beside
# the programs, finds the installed cross sections and computes the same
# coefficients as main_script, and so does the installed torvelan command. Usage: tests/install/check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/consumer" -j 2 >/dev/null
install -m 755 "$work/consumer/consumer" "$work/consumer/consumer_c" "$prefix/bin/"

fail() { echo "install check: $*" >&2; exit 1; }
out=$("$prefix/bin/consumer")
[[ $(head -n 1 <<<"$out") == "$prefix/bin/CS.dat" ]] || fail "the consumer did not find CS.dat beside it: $(head -n 1 <<<"$out")"
rm "$prefix/bin/CS.dat"
out=$("$prefix/bin/consumer")
[[ $(head -n 1 <<<"$out") == "$prefix/share/torvelan/CS.dat" ]] || fail "the consumer did not find the installed data: $(head -n 1 <<<"$out")"

# The same numbers as the installed main_script, which needs CS.dat beside it again.
cp "$prefix/share/torvelan/CS.dat" "$prefix/bin/CS.dat"
printf '100 300 101325 0.79 0.21 0 0 0\n' >"$work/air.txt"
(cd "$work" && "$prefix/bin/main_script" air.txt)
expected=$(awk '/alpha_heat/ {print $1}' "$work/output_coefficients.txt")
[[ $(sed -n 's/^alpha_heat //p' <<<"$out") == "$expected" ]] || fail "C++ consumer differs from main_script"
[[ $("$prefix/bin/consumer_c") == "alpha_heat $expected" ]] || fail "C consumer differs from main_script"
# The installed command beside them gives the same coefficient.
got=$("$prefix/bin/torvelan" point --en 100 --mixture air | awk '$1 == "alpha_heat" {print $2}')
[[ $got == "$expected" ]] || fail "the installed torvelan command differs from main_script: $got"
echo "install check: find_package(torvelan) consumers agree with main_script ($expected)"
