#!/usr/bin/env python3
"""quorvex-cli over 10,000 game-size pilot files (in the page cache), as a squadron leader runs
it, against its floors: the same bytes made with the least work (per file one open, one read of
the bytes the fields lie in, one close; rows formatted straight from those bytes into a 64 KiB
buffer written whenever it fills). Checks first that each floor writes the program's bytes;
then medians of interleaved runs of report csv and json against their floors, to /dev/null and
to a new file in memory (/dev/shm; against a floor that writes beside it and renames, as the
program must, and one that writes in place), report's text against a floor writing the same
text, json against csv and show's json against its text, peak memory from 100 to 50,000 files
and from 100 to 80,000 arguments, and the time to the first byte on a pipe. Then review's csv
over 10,000 pilots of a club's battle (a renamed and an identical copy in each hundred)
against its floor, and its peak memory from 100 to 50,000 distinct pilots, which may grow by
the few bytes a file kept to name copies. Prints MISSED for a goal missed; asserts nothing.
Usage: cli-compare.py QUORVEX_CLI CLI_FLOOR MAKE_SAMPLE_PILOT REVIEW_FLOOR [RUNS]"""
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

cli, floor, make_pilot, review_floor = (os.path.abspath(path) for path in sys.argv[1:5])
runs = int(sys.argv[5]) if len(sys.argv) > 5 else 9
count = 10000
floor_goal, format_goal, memory_goal_kb = 1.15, 1.50, 2 * 1024
# Review keeps a few bytes a file to name the copies among them.
review_bytes_a_file = 100


def peak_kb(command, cwd=None):
    """The peak resident memory of a command, in KiB, as GNU time reads it from wait4. (A
    child of this Python would count Python's own pages from before its exec.)"""
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, check=True, cwd=cwd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(done.stderr.strip().splitlines()[-1])


def timed(command, gone=None):
    """Seconds a command takes; `gone`, a file removed first, untimed."""
    if gone and os.path.exists(gone):
        os.remove(gone)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def compare(label, first, second, goal, first_name, second_name, beside=None, beside_label="",
            gone=None):
    """Medians of interleaved runs of two commands, the first against the second; `beside`, a
    third command run in the same rounds, is printed against the first without a goal. `gone`
    is removed before each run."""
    a_times, b_times, c_times = [], [], []
    for _ in range(runs):
        a_times.append(timed(first, gone))
        b_times.append(timed(second, gone))
        if beside:
            c_times.append(timed(beside, gone))
    a, b = statistics.median(a_times), statistics.median(b_times)
    verdict = "met" if a / b <= goal else "MISSED"
    print(f"  {label:34} {first_name} {a * 1000:7.1f} ms  {second_name} {b * 1000:7.1f} ms"
          f"  {a / b:5.2f}x  goal <= {goal:.2f}x  {verdict}")
    if beside:
        c = statistics.median(c_times)
        print(f"  {beside_label:34} {'':{len(first_name)}} {'':7}    {second_name} {c * 1000:7.1f} ms"
              f"  {a / c:5.2f}x")


def verdict(kb):
    return "met" if kb <= memory_goal_kb else "MISSED"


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
    shm = tempfile.mkdtemp(dir="/dev/shm") if os.path.isdir("/dev/shm") else work

    for form in ("csv", "json", "text"):
        out_cli, out_floor = os.path.join(work, f"cli.{form}"), os.path.join(work, f"floor.{form}")
        subprocess.run([cli, "report"] + files + ["--format", form, "--output", out_cli], check=True)
        for replace in ([], ["--replace"]):
            subprocess.run([floor] + replace + [form, out_floor] + files, check=True)
            if not filecmp.cmp(out_cli, out_floor, shallow=False):
                sys.exit(f"cli-compare: the {' '.join(replace + [form])} floor writes other bytes")
        os.remove(out_cli)
        os.remove(out_floor)
    # The pilots just made are still being written back to the disk: that would slow whichever
    # run it fell in.
    os.sync()

    print(f"\nquorvex-cli over {count:,} game-size pilot files, medians of {runs} interleaved runs")
    for form in ("csv", "json"):
        report = [cli, "report"] + files + ["--format", form, "--output"]
        compare(f"report {form} to /dev/null", report + ["/dev/null"],
                [floor, form, "/dev/null"] + files, floor_goal, "cli", "floor")
        # A new file each run: freeing the pages of a file replaced or truncated is the
        # kernel's, done in part after the run that dropped it, so it would be charged to the
        # next. The program makes a new file beside the target and renames it (a run that
        # fails keeps the old one): the floor that binds does the same; the one that writes in
        # place is printed beside it.
        target = os.path.join(shm, f"out.{form}")
        compare(f"report {form} to /dev/shm", report + [target],
                [floor, "--replace", form, target] + files, floor_goal, "cli", "floor",
                [floor, form, target] + files, "  against a floor writing in place", target)
    compare("report text to /dev/null", [cli, "report"] + files + ["--output", "/dev/null"],
            [floor, "text", "/dev/null"] + files, floor_goal, "cli", "floor")
    compare("report json against csv", [cli, "report"] + files + ["--format", "json", "--output", "/dev/null"],
            [cli, "report"] + files + ["--format", "csv", "--output", "/dev/null"], format_goal, "json", "csv ")
    compare("show json against its text", [cli, "show"] + files + ["--format", "json", "--output", "/dev/null"],
            [cli, "show"] + files + ["--output", "/dev/null"], format_goal, "json", "text")
    if shm != work:
        shutil.rmtree(shm)

    if shutil.which("strace"):
        subprocess.run(["strace", "-f", "-c", "-o", os.path.join(work, "calls"), floor, "csv",
                        "/dev/null"] + files[:100], check=True)
        lines = open(os.path.join(work, "calls")).read().splitlines()
        calls = {row.split()[-1]: int(row.split()[3]) for row in lines[2:-2]
                 if len(row.split()) >= 5 and row.split()[3].isdigit()}
        wanted = {k: calls.get(k, 0) for k in ("openat", "read", "close", "write")}
        print("  the floor's system calls for 100 files:",
              ", ".join(f"{v} {k}" for k, v in wanted.items()))

    # Memory against the number of files and of arguments: hard links to one pilot, named
    # short, so that the arguments themselves weigh little.
    links = os.path.join(work, "links")
    os.mkdir(links)
    for i in range(80000):
        # A file system holds some 65,000 names of one file: a few files, then.
        os.link(files[i // 20000], os.path.join(links, str(i)))
    names = [str(i) for i in range(80000)]
    print(f"  peak memory, report csv, the floor at 100 files {peak_kb([floor, 'csv', '/dev/null'] + names[:100], links) / 1024:5.1f} MB")
    for form in ("csv", "json", "text"):
        small = peak_kb([cli, "report"] + names[:100] + ["--format", form, "--output", "/dev/null"], links)
        large = peak_kb([cli, "report"] + names[:50000] + ["--format", form, "--output", "/dev/null"], links)
        print(f"  peak memory, report {form:4}: 100 files {small / 1024:5.1f} MB, 50,000 files "
              f"{large / 1024:5.1f} MB, {(large - small) / 1024:+5.2f} MB  goal <= +2 MB  {verdict(large - small)}")
    small = peak_kb([cli, "show"] + names[:100] + ["--output", "/dev/null"], links)
    large = peak_kb([cli, "show"] + names + ["--output", "/dev/null"], links)
    print(f"  peak memory, show: 100 arguments {small / 1024:5.1f} MB, 80,000 arguments "
          f"{large / 1024:5.1f} MB, {(large - small) / 1024:+5.2f} MB  goal <= +2 MB  {verdict(large - small)}")

    start = time.perf_counter()
    process = subprocess.Popen([cli, "report"] + files + ["--format", "csv"], stdout=subprocess.PIPE)
    process.stdout.read(1)
    first = time.perf_counter() - start
    process.stdout.read()
    process.wait()
    print(f"  time to the first byte on a pipe: {first * 1000:.1f} ms")

    # Review: pilots of a club's battle, each distinct but for the copies a club looks for.
    club = os.path.join(work, "club")
    os.mkdir(club)
    subprocess.run([review_floor, "pilots", club, str(count)], check=True)
    pilots = sorted(os.path.join(club, name) for name in os.listdir(club))
    out_cli, out_floor = os.path.join(work, "review-cli.csv"), os.path.join(work, "review-floor.csv")
    subprocess.run([cli, "review"] + pilots + ["--format", "csv", "--output", out_cli], check=True)
    subprocess.run([review_floor, "csv", out_floor] + pilots, check=True)
    if not filecmp.cmp(out_cli, out_floor, shallow=False):
        sys.exit("cli-compare: the review floor writes other bytes")
    os.sync()
    print(f"\nquorvex-cli review over {count:,} pilots of a club's battle, medians of {runs} interleaved runs")
    compare("review csv to /dev/null", [cli, "review"] + pilots + ["--format", "csv", "--output", "/dev/null"],
            [review_floor, "csv", "/dev/null"] + pilots, floor_goal, "cli", "floor")
    compare("review text against csv", [cli, "review"] + pilots + ["--output", "/dev/null"],
            [cli, "review"] + pilots + ["--format", "csv", "--output", "/dev/null"], format_goal, "text", "csv ")
    shutil.rmtree(club)

    # Memory against distinct pilots, so that the copies' tables hold one entry a file; sparse,
    # their zeros left as holes, since 50,000 whole ones would fill some 12 GB.
    subprocess.run([review_floor, "pilots", links, "50000", "--sparse"], check=True)
    names = sorted(name for name in os.listdir(links) if name.endswith(".plt"))
    goal_kb = memory_goal_kb + review_bytes_a_file * (len(names) - 100) / 1024
    for form in ("csv", "json", "text"):
        small = peak_kb([cli, "review"] + names[:100] + ["--format", form, "--output", "/dev/null"], links)
        large = peak_kb([cli, "review"] + names + ["--format", form, "--output", "/dev/null"], links)
        per_file = (large - small) * 1024 / (len(names) - 100)
        print(f"  peak memory, review {form:4}: 100 files {small / 1024:5.1f} MB, {len(names):,} files "
              f"{large / 1024:5.1f} MB, {(large - small) / 1024:+5.2f} MB ({per_file:.0f} bytes a file)"
              f"  goal <= +2 MB + {review_bytes_a_file} bytes a file  {'met' if large - small <= goal_kb else 'MISSED'}")
