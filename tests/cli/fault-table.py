#!/usr/bin/env python3
"""quorvex-cli itself, as scripts run it, where writing or reading goes wrong: for each row its
exit status and its exact message, the pilot files unchanged (bytes and time), an earlier
--output file unchanged when the run failed, and no temporary file left behind.
Usage: fault-table.py QUORVEX_CLI MAKE_SAMPLE_PILOT"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

cli, make_pilot = os.path.abspath(sys.argv[1]), sys.argv[2]
HINT = "Run 'quorvex-cli --help' for more.\n"
failures = []


def check(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


def snapshot(paths):
    return {p: (open(p, "rb").read(), os.stat(p).st_mtime_ns) for p in paths}


def leftovers(folder):
    return [n for n in os.listdir(folder) if n.startswith(".quorvex-cli-")]


with tempfile.TemporaryDirectory() as work:
    os.chmod(work, 0o755)
    pilot = os.path.join(work, "kyla.plt")
    other = os.path.join(work, "other.plt")
    subprocess.run([make_pilot, pilot], check=True)
    shutil.copy(pilot, other)
    short = os.path.join(work, "short.plt")
    with open(short, "wb") as f:
        f.write(open(pilot, "rb").read()[:9000])
    folder = os.path.join(work, "folder.plt")
    os.mkdir(folder)
    link = os.path.join(work, "link.plt")
    os.symlink(pilot, link)
    hard = os.path.join(work, "hard.plt")
    os.link(other, hard)
    # Pilots of another user (root), readable by all: a squadron leader's view of them.
    for path in (pilot, other, short):
        os.chmod(path, 0o644)
    previous = os.path.join(work, "scores.csv")
    many = [pilot] * 400
    expected_line = subprocess.run([cli, "show", pilot], check=True,
                                   capture_output=True).stdout

    def run(args, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, as_player=False,
            limit=None, shell_prefix=None):
        command = [cli] + args
        if as_player:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command

        def prepare():
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        return subprocess.run(command, stdout=stdout, stderr=subprocess.PIPE, stdin=stdin,
                              preexec_fn=prepare, cwd=work)

    # label, how to run, status, standard error, whether an earlier --output must stay
    rows = [
        ("standard output is full", lambda: run(["show", pilot], stdout=open("/dev/full", "wb")),
         1, "quorvex-cli: standard output: Disk full\n", False),
        ("standard output is closed",
         lambda: subprocess.run(f"exec {cli} show {pilot} >&-", shell=True, cwd=work,
                                stderr=subprocess.PIPE, stdout=subprocess.PIPE),
         1, "quorvex-cli: standard output: I/O error 9\n", False),
        ("--output in a missing folder",
         lambda: run(["report", pilot, "--format", "csv", "--output",
                      os.path.join(work, "nodir", "sub", "out.csv")]),
         1, f"quorvex-cli: {work}/nodir/sub/out.csv: Invalid filename\n", True),
        ("--output onto a folder", lambda: run(["show", pilot, "--output", folder]),
         1, f"quorvex-cli: {folder}: Is a directory\n", True),
        ("--output onto a full device",
         lambda: run(["report", pilot, "--format", "csv", "--output", "/dev/full"]),
         1, "quorvex-cli: /dev/full: Disk full\n", True),
        ("--output cut by a file size limit",
         lambda: run(["report"] + many + ["--format", "csv", "--output", previous],
                     limit=200000),
         1, f"quorvex-cli: {previous}: I/O error 27\n", True),
        ("--output onto an input", lambda: run(["show", pilot, "--output", pilot]),
         2, f"quorvex-cli: --output {pilot} is one of the input files\n" + HINT, True),
        ("--output onto an input by a link", lambda: run(["show", pilot, "--output", link]),
         2, f"quorvex-cli: --output {link} is one of the input files\n" + HINT, True),
        ("--output onto an input by a hard link",
         lambda: run(["show", pilot, other, "--output", hard]),
         2, f"quorvex-cli: --output {hard} is one of the input files\n" + HINT, True),
        ("another user's pilot is read", lambda: run(["show", pilot], as_player=True),
         0, "", True),
        ("another user's pilot is reported",
         lambda: run(["report", pilot, "--category", "rebel-melee"], as_player=True),
         0, "", True),
        ("another user's pilot is not written",
         lambda: run(["set", pilot, "--rating", "3"], as_player=True),
         1, f"quorvex-cli: {pilot}: File access denied\n", True),
        ("a folder as a pilot", lambda: run(["show", folder]),
         1, f"quorvex-cli: {folder}: Is a directory\n", True),
        ("a short file", lambda: run(["report", short]),
         1, f"quorvex-cli: {short}: not a complete pilot file (9000 bytes, 98507 needed)\n",
         True),
        ("a pilot from a pipe", lambda: run(["show", "-"], stdin=open(pilot, "rb")),
         0, "", True),
    ]
    for label, start, status, message, keeps_output in rows:
        with open(previous, "wb") as f:
            f.write(b"earlier scores\r\n")
        before = snapshot([pilot, other, short, previous])
        done = start()
        check(label, done.returncode == status, f"status {done.returncode}, not {status}")
        check(label, done.stderr.decode("utf-8", "replace") == message,
              f"said {done.stderr!r}, not {message!r}")
        after = snapshot([pilot, other, short, previous])
        for path in (pilot, other, short):
            check(label, after[path] == before[path], f"{path} changed")
        if keeps_output and status != 0:
            check(label, after[previous] == before[previous], "the earlier output changed")
        check(label, not leftovers(work), f"left {leftovers(work)}")

    # What the rows above read is the pilot's own line.
    piped = run(["show", "-"], stdin=open(pilot, "rb"))
    check("a pilot from a pipe", piped.stdout == b"-" + expected_line[len(pilot):],
          f"printed {piped.stdout!r}")

    # A signal while the output is being made: the earlier file stays, the new one goes. The
    # program waits on standard input, its output file already made.
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        with open(previous, "wb") as f:
            f.write(b"earlier scores\r\n")
        feeder_read, feeder_write = os.pipe()
        process = subprocess.Popen([cli, "report", "-", "--format", "csv", "--output", previous],
                                   stdin=feeder_read, stderr=subprocess.PIPE, cwd=work)
        os.close(feeder_read)
        for _ in range(200):
            if leftovers(work):
                break
            time.sleep(0.01)
        made = leftovers(work)
        process.send_signal(sig)
        process.wait()
        os.close(feeder_write)
        label = f"ended by signal {sig}"
        check(label, made, "no temporary file while writing")
        check(label, process.returncode == -sig, f"status {process.returncode}")
        check(label, open(previous, "rb").read() == b"earlier scores\r\n", "the earlier output changed")
        check(label, not leftovers(work), f"left {leftovers(work)}")

    # --output through a link writes the file it points to, and the link stays a link.
    target = os.path.join(work, "target.csv")
    with open(target, "wb") as f:
        f.write(b"old")
    pointer = os.path.join(work, "pointer.csv")
    os.symlink(target, pointer)
    done = run(["show", pilot, "--output", pointer])
    check("--output through a link", done.returncode == 0, f"status {done.returncode}")
    check("--output through a link", os.path.islink(pointer), "the link was replaced")
    check("--output through a link", open(target, "rb").read() == expected_line,
          "the file it points to does not hold the output")

    # A reader that goes away ends the program as the pipe's signal does, and quietly.
    reader, writer = os.pipe()
    os.close(reader)
    done = subprocess.run([cli, "report"] + many + ["--format", "csv"], stdout=writer,
                          stderr=subprocess.PIPE, cwd=work)
    os.close(writer)
    check("a closed pipe", done.returncode == -signal.SIGPIPE, f"status {done.returncode}")
    check("a closed pipe", done.stderr == b"", f"said {done.stderr!r}")

if failures:
    print("fault table:", *failures, sep="\n  ", file=sys.stderr)
    sys.exit(1)
print("fault table: passed")
