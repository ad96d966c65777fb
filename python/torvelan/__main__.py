"""python3 -m torvelan plot TABLE -o PICTURE [--kind branching|swarm|rates|eedf]
       [--select COLUMN=VALUE,...] [--log] [--rate TEXT]... [--eedf DIR]

Draws a table of the `torvelan table` or `swarm` command (CSV, or JSON by
extension), one panel (or line set) per E/N sweep; the picture's format
follows its extension (.png, .svg, .pdf).
"""

import argparse
import sys


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m torvelan", description="Pictures of torvelan tables.")
    commands = parser.add_subparsers(dest="command", required=True)
    plot = commands.add_parser("plot", help="draw a table: one panel or line set per E/N sweep")
    plot.add_argument("table", help="CSV (or .json) written by `torvelan table` or `torvelan swarm`")
    plot.add_argument("-o", "--output", required=True, help="picture file; .png, .svg, .pdf ...")
    plot.add_argument("--kind", choices=("branching", "swarm", "rates", "eedf"), default="branching",
                      help="energy branching (default), swarm parameters, rate coefficients (of a table written "
                           "with --columns rates) or the EEDFs written with --eedf DIR, against E/N")
    plot.add_argument("--select", metavar="COLUMN=VALUE,...",
                      help="only the rows with these point values, such as \"x_NH3=0.05,Tgas_K=300\"")
    plot.add_argument("--log", action="store_true",
                      help="branching as lines on a log axis, so that shares down to 1e-6 show")
    plot.add_argument("--rate", action="append", metavar="TEXT", dest="processes",
                      help="with --kind rates: the rate coefficients whose process holds TEXT (repeat for more; "
                           "default: the ten largest)")
    plot.add_argument("--eedf", metavar="DIR", dest="eedf_dir",
                      help="with --kind eedf: the directory the table's EEDFs were written to (--eedf DIR)")
    args = parser.parse_args(argv)

    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    from . import plot as pictures
    from .table_csv import read_table

    try:
        table = read_table(args.table)
        figure = pictures.figure(table, args.kind, select=args.select, log=args.log, processes=args.processes,
                                 eedf_dir=args.eedf_dir)
        figure.savefig(args.output, dpi=150)
    except (OSError, ValueError, KeyError, TypeError, IndexError) as failure:
        # A table of an unexpected shape ends here too, in one line: never a traceback.
        message = f"missing column {failure}" if isinstance(failure, KeyError) else str(failure)
        print(f"python3 -m torvelan plot: {message}", file=sys.stderr)
        return 2
    finally:
        plt.close("all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
