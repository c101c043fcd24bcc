#!/usr/bin/env python3
"""The Win32 window's start under Wine against a bare Win32 window with the same menu, manifest
and fonts: medians of interleaved runs of each probe (bench/Win32StartupProbe.cpp), from the
process's creation to the window made and to its first idle moment as the probe reads them,
and the whole run as this script sees it, with one Wine server kept running throughout so that
none of them pays for starting it. Run it under an X server (scripts/with-x --wm). Prints
MISSED for a goal missed; asserts nothing.
Usage: win32-startup.py WIN32_STARTUP_PROBE WIN32_BARE_PROBE WINE_RUN [RUNS]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

form_probe, bare_probe, wine_run = (os.path.abspath(path) for path in sys.argv[1:4])
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 21
goal = 1.25


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def run(command, out):
    """One start: the probe's own figures and the run's wall time, in ms."""
    if os.path.exists(out):
        os.remove(out)
    start = time.perf_counter()
    subprocess.run([wine_run] + command, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    wall = (time.perf_counter() - start) * 1000
    with open(out) as f:
        figures = dict((name, float(value)) for name, value in (line.split() for line in f))
    figures["end"] = wall
    return figures


with tempfile.TemporaryDirectory() as work:
    cfg = os.path.join(work, "quorvex.cfg")
    out = os.path.join(work, "out.txt")
    form = [form_probe, "form", windows_path(cfg), windows_path(out)]
    bare = [bare_probe, "bare", windows_path(out)]
    server = subprocess.Popen(["/usr/lib/wine/wineserver", "-f", "-p"],
                              env=dict(os.environ, WINEDEBUG="-all"))
    try:
        # The first form run makes the settings file: every later one starts with it present.
        run(form, out)
        run(bare, out)
        samples = {"form": [], "bare": []}
        for _ in range(runs):
            samples["form"].append(run(form, out))
            samples["bare"].append(run(bare, out))
    finally:
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], check=False)
        server.wait()

    def median(name, figure):
        return statistics.median(sample[figure] for sample in samples[name])

    print(f"\nWin32 start-up under Wine        quorvex       bare   ratio   goal"
          f"   (medians of {runs} interleaved runs each)")
    rows = [("process created to window made", "built", 0),
            ("process created to first idle", "idle", goal),
            ("the whole run, Wine's own start in it", "end", goal)]
    for label, figure, row_goal in rows:
        a, b = median("form", figure), median("bare", figure)
        verdict = (f"{row_goal:5.2f}x {'met' if a / b <= row_goal else 'MISSED'}" if row_goal
                   else "  (for information)")
        print(f"  {label:38} {a:7.1f}ms {b:7.1f}ms {a / b:6.2f}x {verdict}")
