#!/usr/bin/env bash
# Installs a build into a scratch prefix, builds a consumer program against it
# with find_package(torvelan), and checks that the consumer, installed beside
# the programs, finds the installed cross sections and computes the same
# coefficients as main_script, and so does the installed torvelan command.
# Then the shared library (its SONAME and exports), the README's C++, C and
# Fortran examples built as written against the installation and run away
# from any CS.dat, a pkg-config build, a C program compiled against the
# headers of version 0.2 and run against this library, and the Python
# package (the whole package or none). Usage: tests/install/check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/consumer" -j 2 >/dev/null
install -m 755 "$work/consumer/consumer" "$work/consumer/consumer_c" "$work/consumer/consumer_static" "$prefix/bin/"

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
[[ $("$prefix/bin/consumer_static" | sed -n 's/^alpha_heat //p') == "$expected" ]] ||
    fail "C++ consumer of the static library differs from main_script"
grep -q "^caught torvelan::Error: Invalid input: Reduced electric field is negative" <<<"$out" ||
    fail "the C++ consumer of the shared library does not catch torvelan::Error"
# The installed command beside them gives the same coefficient.
got=$("$prefix/bin/torvelan" point --en 100 --mixture air | awk '$1 == "alpha_heat" {print $2}')
[[ $got == "$expected" ]] || fail "the installed torvelan command differs from main_script: $got"
echo "install check: find_package(torvelan) consumers agree with main_script ($expected)"

# The shared library: SONAME of the major version, linked by the consumers,
# exporting the C functions and the torvelan namespace but its details.
major=$(sed -n 's/^#define TORVELAN_VERSION_MAJOR //p' "$prefix/include/torvelan/torvelan_version.h")
library=$prefix/lib/libtorvelan.so
[[ $(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p') == "libtorvelan.so.$major" ]] ||
    fail "libtorvelan.so has no SONAME libtorvelan.so.$major"
readelf -d "$prefix/bin/consumer_c" | grep -q "NEEDED.*\[libtorvelan.so.$major\]" ||
    fail "the C consumer is not linked with libtorvelan.so.$major"
exports=$(nm -D --defined-only "$library" | awk '{print $3}' | c++filt)
stray=$(grep -v -e '^torvelan_' -e '^TORVELAN_' -e '^torvelan::' -e '^typeinfo \(name \)\?for torvelan::' \
             -e '^vtable for torvelan::' <<<"$exports" | grep -v -e 'torvelan::detail::' || true)
[[ -z $stray ]] || fail "libtorvelan.so exports more than its interfaces: $(head -n 5 <<<"$stray")"
! grep -q 'torvelan::detail::' <<<"$exports" || fail "libtorvelan.so exports torvelan::detail"
private=$(grep -e '::Prepared::' -e '::solve_from(' -e '::solve_with_physics(' <<<"$exports" || true)
[[ -z $private ]] || fail "libtorvelan.so exports private members: $(head -n 3 <<<"$private")"
echo "install check: libtorvelan.so.$major exports $(wc -l <<<"$exports") symbols, all of the interfaces"

# The installed headers: the library's, each complete on its own (torvelan.h
# as C11), and none of the solver, the model or the helpers.
for header in "$prefix"/include/torvelan/*.hpp; do
    echo "#include \"torvelan/${header##*/}\"" | c++ -std=c++20 -fsyntax-only -I "$prefix/include" -x c++ - ||
        fail "the installed ${header##*/} does not compile on its own"
done
echo '#include "torvelan/torvelan.h"' | cc -std=c11 -Wall -Werror -fsyntax-only -I "$prefix/include" -x c - ||
    fail "the installed torvelan.h is not C11"
others=$(cd "$prefix/include" && find . -type f ! -path './torvelan/*' | sort | tr '\n' ' ')
[[ -z $others ]] || fail "headers beside the library's: $others"

# The README's examples as written, each in a project of its own, run from a
# directory without CS.dat, against main_script's report of the same point.
readme=$work/readme
mkdir -p "$readme" "$work/elsewhere"
python3 "$here/readme_examples.py" extract "$here/../../README.md" "$readme" >"$work/examples"
outputs=()
while read -r name; do
    cmake -S "$readme/$name" -B "$readme/$name/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
        fail "README example $name: cmake failed"
    cmake --build "$readme/$name/build" >"$readme/$name.log" 2>&1 || { cat "$readme/$name.log" >&2; fail "README example $name does not build"; }
    (cd "$work/elsewhere" && "$readme/$name/build/my_program") >"$readme/$name.out" || fail "README example $name failed"
    outputs+=("$readme/$name.out")
done <"$work/examples"
# The pkg-config lines, with the prefix for DIR, on the last C example.
last_c=$(grep '^c' "$work/examples" | tail -n 1)
(cd "$readme/$last_c" && sed "s|DIR|$prefix|g" "$readme/pkg_config.sh" | bash) || fail "the pkg-config build fails"
(cd "$work/elsewhere" && LD_LIBRARY_PATH="$prefix/lib" "$readme/$last_c/my_program") >"$readme/pkg_config.out" ||
    fail "the pkg-config build does not run"
outputs+=("$readme/pkg_config.out")
python3 "$here/readme_examples.py" compare "$work/output_coefficients.txt" "${outputs[@]}" ||
    fail "README examples differ from main_script"
echo "install check: the README's examples ($(tr '\n' ' ' <"$work/examples")and pkg-config) agree with main_script"
# The sample report is main_script's for the parameter file shown with it.
(cd "$readme" && "$prefix/bin/main_script" sample_params.txt >/dev/null) || fail "the README's parameter file fails"
diff <(sed 's/ *$//' "$readme/output_coefficients.txt") "$readme/sample_report.txt" >&2 ||
    fail "the README's sample report is not main_script's for its parameter file"

# The Fortran module beyond the README's example.
cmake -S "$here/fortran" -B "$work/fortran" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/fortran" >"$work/fortran.log" 2>&1 || { cat "$work/fortran.log" >&2; fail "the Fortran check does not build"; }
(cd "$work/elsewhere" && "$work/fortran/fortran_check") || fail "the Fortran check fails"

# A program compiled against the 0.2 headers keeps working with this library.
abi=$here/../abi
cc -std=c11 -Wall -I "$abi/include-0.2" "$abi/abi_check.c" -o "$work/abi_check" -L "$prefix/lib" -ltorvelan
got=$(LD_LIBRARY_PATH="$prefix/lib" "$work/abi_check") || fail "a program of the 0.2 headers fails: $got"
[[ $got == "headers 0.2.0, library "*", alpha_heat $expected" ]] || fail "a program of the 0.2 headers: $got"
echo "install check: $got"

# The Python package: installed whole, with the plots a plain import reaches,
# or not at all (a build that did not build it).
package=$(find "$prefix/lib" -type d -path '*-packages/torvelan')
if [[ -n $package ]]; then
    # The interpreter the package was built for.
    python=$(sed -n 's/^Python_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
    [[ -f $package/__init__.py ]] && compgen -G "$package/_torvelan*.so" >/dev/null ||
        fail "an incomplete Python package is installed: $(ls -A "$package" | tr '\n' ' ')"
    (cd "$work/elsewhere" && PYTHONPATH=$(dirname "$package") MPLBACKEND=Agg "${python:-python3}" -c \
        'import torvelan; assert callable(torvelan.plot.branching); torvelan.Calculator()') ||
        fail "the installed Python package does not work"
    echo "install check: the Python package is installed whole"
else
    echo "install check: no Python package installed (none was built)"
fi
