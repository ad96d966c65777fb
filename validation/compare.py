#!/usr/bin/env python3
"""torvelan swarm against runs of the reference two-term solver on the same files.

For each case in validation/data (a cross-section file and the swarm
parameters computed on it by the reference solver), runs `torvelan swarm`
with its default options at the reference's E/N values, prints the
deviations in per cent and the largest of each quantity against the target
(1 % from 1 to 2000 Td; alpha/N and eta/N where they exceed 1e-23 m²), and
draws the deviations against E/N into one picture per case.

    validation/compare.py --torvelan build/torvelan --pictures build/validation [--every 10] [ARGS...]

ARGS after the options go to `torvelan swarm` as they are (--cells 1000, say).
The exit status is 1 when a quantity misses the target.
"""

import argparse
import csv
import io
import math
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
CASES = {
    "dry_air_phelps": {"mixture": "N2=0.8,O2=0.2", "title": "Dry air (N2 0.8, O2 0.2), Phelps sets"},
    "co2_ist_lisbon": {"mixture": "CO2=1", "title": "CO2, IST-Lisbon set"},
}
QUANTITIES = [
    ("mean_energy_eV", "mean energy"),
    ("mobility_N", "μN"),
    ("diffusion_N", "DN"),
    ("townsend_alpha_N", "α/N"),
    ("attachment_eta_N", "η/N"),
]
TARGET_PERCENT = 1.0
RANGE_TD = (1.0, 2000.0)
SMALLEST_COEFFICIENT = 1e-23  # m²: alpha/N and eta/N below this are not compared


def read_reference(case):
    lines = [line for line in (HERE / "data" / case / "reference.csv").read_text().splitlines()
             if not line.startswith("#")]
    return [{k: float(v) for k, v in row.items()} for row in csv.DictReader(lines)]


def run_swarm(torvelan, case, en_values, extra):
    command = [torvelan, "swarm", "--cs", str(HERE / "data" / case / "cross_sections.txt"),
               "--mixture", CASES[case]["mixture"], "--en", ",".join(repr(e) for e in en_values), "-q", *extra]
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode not in (0, 1):
        sys.exit(f"{' '.join(command)}: {done.stderr.strip()}")
    return list(csv.DictReader(io.StringIO(done.stdout)))


def deviations(reference, ours):
    """Per row: E/N, status and the deviation of each quantity in per cent (None where not compared)."""
    rows = []
    for ref, row in zip(reference, ours):
        devs = {}
        for column, _ in QUANTITIES:
            value = ref[column]
            small = column in ("townsend_alpha_N", "attachment_eta_N") and value <= SMALLEST_COEFFICIENT
            if row["status"] != "ok" or small or value == 0:
                devs[column] = None
                continue
            devs[column] = 100.0 * (float(row[column]) - value) / value
        rows.append((ref["EN_Td"], row["status"], devs))
    return rows


def report(case, rows, every):
    print(f"\n{CASES[case]['title']}: deviation from the reference, %")
    print(f"{'E/N (Td)':>9} " + " ".join(f"{label:>11}" for _, label in QUANTITIES))
    for k, (en, status, devs) in enumerate(rows):
        if k % every and k != len(rows) - 1:
            continue
        if status != "ok":
            print(f"{en:9.4g} {status}")
            continue
        print(f"{en:9.4g} " + " ".join(f"{d:11.3f}" if d is not None else f"{'-':>11}" for d in devs.values()))
    missed = False
    print(f"{'largest':>9} " + " ".join(f"{'':>11}" for _ in QUANTITIES))
    for column, label in QUANTITIES:
        inside = [(abs(d[column]), en) for en, status, d in rows
                  if RANGE_TD[0] <= en <= RANGE_TD[1] and d[column] is not None]
        failed = [en for en, status, _ in rows if RANGE_TD[0] <= en <= RANGE_TD[1] and status != "ok"]
        worst, at = max(inside, default=(0.0, math.nan))
        ok = worst <= TARGET_PERCENT and not failed
        missed |= not ok
        print(f"  {label:>12}: {worst:6.3f} % at {at:.4g} Td{'' if ok else '  (misses the 1 % target)'}"
              + (f"; {len(failed)} points failed" if failed else ""))
    return missed


def draw(case, rows, pictures):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, axes = plt.subplots(figsize=(7.5, 4.2))
    for column, label in QUANTITIES:
        points = [(en, d[column]) for en, status, d in rows if d[column] is not None]
        if points:
            axes.plot(*zip(*points), label=label)
    axes.axhspan(-TARGET_PERCENT, TARGET_PERCENT, color="0.9", zorder=0, label="±1 %")
    axes.set_xscale("log")
    axes.set_xlabel("E/N (Td)")
    axes.set_ylabel("deviation from the reference (%)")
    axes.set_title(CASES[case]["title"])
    axes.grid(True, which="both", alpha=0.3)
    axes.legend(ncol=3, fontsize="small")
    figure.tight_layout()
    pictures.mkdir(parents=True, exist_ok=True)
    path = pictures / f"validation_{case}.png"
    figure.savefig(path, dpi=110)
    plt.close(figure)
    print(f"  picture: {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--torvelan", required=True, help="the torvelan program")
    parser.add_argument("--pictures", type=pathlib.Path, help="directory for one PNG per case")
    parser.add_argument("--every", type=int, default=10, help="print every Nth row (default 10)")
    parser.add_argument("--case", action="append", choices=sorted(CASES), help="only these cases")
    args, extra = parser.parse_known_args()
    missed = False
    for case in args.case or CASES:
        reference = read_reference(case)
        ours = run_swarm(args.torvelan, case, [r["EN_Td"] for r in reference], extra)
        rows = deviations(reference, ours)
        missed |= report(case, rows, args.every)
        if args.pictures:
            draw(case, rows, args.pictures)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
