"""python3 -m torvelan plot TABLE -o PICTURE [--kind branching|swarm]

Draws a table of the `torvelan table` command (CSV, or JSON by extension);
the picture's format follows its extension (.png, .svg, .pdf).
"""

import argparse
import sys


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m torvelan", description="Pictures of torvelan tables.")
    commands = parser.add_subparsers(dest="command", required=True)
    plot = commands.add_parser("plot", help="draw a table of one E/N sweep")
    plot.add_argument("table", help="CSV (or .json) written by `torvelan table`")
    plot.add_argument("-o", "--output", required=True, help="picture file; .png, .svg, .pdf ...")
    plot.add_argument("--kind", choices=("branching", "swarm"), default="branching",
                      help="energy branching (default) or swarm parameters against E/N")
    args = parser.parse_args(argv)

    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    from . import plot as pictures
    from .table_csv import read_table

    try:
        table = read_table(args.table)
        if args.kind == "branching":
            figure = pictures.branching(table).figure
        else:
            figure = pictures.swarm(table)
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
