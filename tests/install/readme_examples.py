"""The README's library examples as written.

    readme_examples.py extract README.md DIR
        writes one project per example into DIR: DIR/<name>/CMakeLists.txt
        (the README's CMake lines for its language) and the example's source
        under the name those lines give, DIR/pkg_config.sh, the README's
        pkg-config lines, and the sample report with the parameter file it
        shows it came from (DIR/sample_params.txt, DIR/sample_report.txt);
    readme_examples.py compare REPORT OUTPUT...
        checks that every coefficient an example printed is the one of
        main_script's REPORT, and that examples printing the same quantity in
        full agree bit for bit (the C and the Fortran example).
"""

import pathlib
import re
import sys

FENCE = re.compile(r"^```(\w+)\n(.*?)^```$", re.S | re.M)
# One CMake block per language, in the README's order: C++, C, Fortran.
LANGUAGES = {"cpp": "CXX", "c": "C", "fortran": "Fortran"}
NUMBER = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"


def blocks(text):
    found = {}
    for tag, body in FENCE.findall(text):
        found.setdefault(tag, []).append(body)
    return found


def extract(readme, out):
    text = readme.read_text()
    found = blocks(text)
    cmake_of = {}
    for lines in found.get("cmake", []):
        language = re.search(r"^project\(\S+ (\w+)\)", lines, re.M)
        if language:
            cmake_of[language.group(1)] = lines
    for tag, language in LANGUAGES.items():
        examples = found.get(tag, [])
        if not examples or language not in cmake_of:
            sys.exit(f"README: no {tag} example or no CMake lines for {language}")
        cmake = cmake_of[language]
        source = re.search(r"^add_executable\(\S+ .*?(\S+\.(?:cpp|c|f90))\)", cmake, re.M).group(1)
        for k, example in enumerate(examples):
            project = out / f"{tag}{k + 1}"
            project.mkdir(parents=True)
            (project / "CMakeLists.txt").write_text(cmake)
            (project / source).write_text(example)
            print(project.name)
    # The indented lines of the pkg-config build, as a script.
    pkg = re.search(r"^    (export PKG_CONFIG_PATH=.*\n    cc .*pkg-config.*)$", text, re.M)
    if not pkg:
        sys.exit("README: no pkg-config lines")
    (out / "pkg_config.sh").write_text(pkg.group(1).replace("\n    ", "\n") + "\n")
    section = text[text.index("### Report"):text.index("### Errors and exit status")]
    indented = re.findall(r"((?:^(?:    .*)?\n)+)", section, re.M)
    shown = [b for b in ("\n".join(line[4:] for line in block.split("\n")).strip("\n") for block in indented) if b]
    if len(shown) < 2:
        sys.exit("README: no parameter file and report in the Report section")
    (out / "sample_params.txt").write_text(shown[0] + "\n")
    (out / "sample_report.txt").write_text(shown[1] + "\n")


def coefficients(text):
    """name -> (text of the number, value) for every alpha_... NUMBER printed."""
    return {m.group(1): (m.group(2), float(m.group(2)))
            for m in re.finditer(rf"\b(alpha_\w+) +({NUMBER})", text)}


def compare(report, outputs):
    expected = {name: (value, float(value))
                for value, name in re.findall(rf"^({NUMBER})\s+! (alpha_\w+)", report.read_text(), re.M)}
    assert len(expected) == 14, f"{report}: {len(expected)} coefficients"
    full = {}
    failures = []
    for output in outputs:
        text = output.read_text()
        got = coefficients(text)
        if not got:
            failures.append(f"{output}: no coefficients")
        for name, (printed, value) in got.items():
            reference = expected[name][1]
            digits = len(re.sub(r"[^0-9]", "", printed.split("e")[0].split("E")[0]).lstrip("0"))
            # As many digits as main_script prints, or more: the same text
            # in its form; fewer (C++'s default of six): the same rounded.
            if digits >= 7 and f"{value:.6e}" != expected[name][0] or abs(value - reference) > 5e-6 * abs(reference):
                failures.append(f"{output}: {name} {printed}, main_script {expected[name][0]}")
        if any(len(re.sub(r"[^0-9]", "", p.split("e")[0].split("E")[0]).lstrip("0")) >= 16 for p, _ in got.values()):
            full[output] = {name: value for name, (_, value) in got.items()} | {
                m.group(1): float(m.group(2)) for m in re.finditer(rf"^(k\(.*?\)) +({NUMBER})$", text, re.M)}
    values = list(full.values())
    if len(values) >= 2 and any(v != values[0] for v in values[1:]):
        failures.append("the examples printing 17 digits differ: " + ", ".join(str(o) for o in full))
    if failures:
        sys.exit("\n".join(failures))
    print(f"{len(outputs)} examples agree with main_script; {len(full)} bit for bit with each other")


if __name__ == "__main__":
    if sys.argv[1] == "extract":
        extract(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]))
    else:
        compare(pathlib.Path(sys.argv[2]), [pathlib.Path(p) for p in sys.argv[3:]])
