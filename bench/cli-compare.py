#!/usr/bin/env python3
"""quorvex-cli report over 10,000 game-size pilot files (in the page cache), as a squadron
leader runs it, against its floor: the same csv with the least work (per file one open, one
read of the bytes the fields lie in, one close; rows into a 64 KiB buffer written whenever it
fills). Checks first that both write the same bytes; then medians of interleaved runs, to a
file and to /dev/null, the floor's system calls, the peak memory of each format, and the time
to the first byte on a pipe. Prints MISSED for a goal missed; asserts nothing.
Usage: cli-compare.py QUORVEX_CLI CLI_FLOOR MAKE_SAMPLE_PILOT [RUNS]"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

cli, floor, make_pilot = sys.argv[1:4]
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 9
count = 10000
time_goal, memory_goal_kb = 1.30, 16 * 1024


def peak_kb(command):
    """The peak resident memory of a command, in KiB, as GNU time reads it from wait4. (A
    child of this Python would count Python's own pages from before its exec.)"""
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, check=True,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(done.stderr.strip().splitlines()[-1])


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


with tempfile.TemporaryDirectory() as work:
    sample = os.path.join(work, "sample.plt")
    subprocess.run([make_pilot, sample], check=True)
    files = []
    for i in range(count):
        path = os.path.join(work, f"p{i:05}.plt")
        shutil.copyfile(sample, path)
        files.append(path)
    for path in files:
        with open(path, "rb") as f:
            f.read()

    out_cli, out_floor = os.path.join(work, "cli.csv"), os.path.join(work, "floor.csv")
    report = [cli, "report"] + files + ["--format", "csv", "--output"]
    subprocess.run(report + [out_cli], check=True)
    subprocess.run([floor, out_floor] + files, check=True)
    if open(out_cli, "rb").read() != open(out_floor, "rb").read():
        sys.exit("cli-compare: the floor writes other bytes")
    size = os.path.getsize(out_cli)

    print(f"\nquorvex-cli report --format csv, {count:,} game-size pilot files, {size:,} bytes out,"
          f" medians of {runs} interleaved runs")
    for target in (out_cli, "/dev/null"):
        cli_times, floor_times = [], []
        for _ in range(runs):
            cli_times.append(timed(report + [target]))
            floor_times.append(timed([floor, target if target == "/dev/null" else out_floor] + files))
        c, f = statistics.median(cli_times), statistics.median(floor_times)
        verdict = "met" if c / f <= time_goal else "MISSED"
        where = "a file" if target != "/dev/null" else "/dev/null"
        print(f"  to {where:10} quorvex-cli {c * 1000:8.1f} ms   floor {f * 1000:8.1f} ms"
              f"   {c / f:5.2f}x  goal <= {time_goal:.2f}x  {verdict}")

    if shutil.which("strace"):
        counted = subprocess.run(["strace", "-f", "-c", "-o", os.path.join(work, "calls"), floor,
                                  "/dev/null"] + files[:100], check=True)
        lines = open(os.path.join(work, "calls")).read().splitlines()
        calls = {row.split()[-1]: int(row.split()[3]) for row in lines[2:-2]
                 if len(row.split()) >= 5 and row.split()[3].isdigit()}
        wanted = {k: calls.get(k, 0) for k in ("openat", "read", "close", "write")}
        print("  the floor's system calls for 100 files:",
              ", ".join(f"{v} {k}" for k, v in wanted.items()))

    print(f"  peak memory, the floor         {peak_kb([floor, '/dev/null'] + files) / 1024:8.1f} MB")
    for fmt in ("csv", "json", "text"):
        kb = peak_kb([cli, "report"] + files + ["--format", fmt, "--output", "/dev/null"])
        verdict = "met" if kb <= memory_goal_kb else "MISSED"
        print(f"  peak memory, --format {fmt:5}   {kb / 1024:8.1f} MB   goal <= 16 MB  {verdict}")

    start = time.perf_counter()
    process = subprocess.Popen([cli, "report"] + files + ["--format", "csv"],
                               stdout=subprocess.PIPE)
    process.stdout.read(1)
    first = time.perf_counter() - start
    process.stdout.read()
    process.wait()
    print(f"  time to the first byte on a pipe: {first * 1000:.1f} ms")
