# SPDX-License-Identifier: GPL-3.0-or-later
"""The start-up benchmarks' figures (bench/startup, bench/win32/startup).
Each line of a results file is a program's name and bench/map_watch.cpp's
output for one start: "NAME MS-TO-MAP RSS-KiB MS-TO-DRAWN"; a start that
timed out reads "NAME timeout -1 -1" and is left out."""
import statistics

FIGURES = ("map", "rss", "drawn")


def read(path):
    """{name: {"map": [ms], "rss": [MiB], "drawn": [ms]}}, in the order the
    programs first appear."""
    figures = {}
    with open(path) as results:
        for line in results:
            fields = line.split()
            if len(fields) != 4 or fields[1] == "timeout":
                continue
            name, map_ms, rss_kib, drawn_ms = fields
            program = figures.setdefault(name, {figure: [] for figure in FIGURES})
            program["map"].append(float(map_ms))
            program["rss"].append(int(rss_kib) / 1024)
            program["drawn"].append(float(drawn_ms))
    return figures


def median(figures, name, figure):
    return statistics.median(figures[name][figure])


def print_table(heading, figures):
    width = max([len("program")] + [len(name) for name in figures])
    print(heading + "\n")
    print("%-*s %9s %8s %8s %10s %14s" % (width, "program", "median ms", "min", "max",
                                          "RSS MiB", "drawn ms (med)"))
    for name, program in figures.items():
        times = program["map"]
        print("%-*s %9.1f %8.1f %8.1f %10.1f %14.1f"
              % (width, name, statistics.median(times), min(times), max(times),
                 median(figures, name, "rss"), median(figures, name, "drawn")))
