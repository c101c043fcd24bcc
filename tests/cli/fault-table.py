#!/usr/bin/env python3
"""quorvex-cli itself, as scripts run it, where writing or reading goes wrong: for each row its
exit status and its exact message, the pilot files unchanged (bytes and time), an earlier
--output file unchanged when the run failed, and no temporary file left behind.
Usage: fault-table.py QUORVEX_CLI MAKE_SAMPLE_PILOT"""
import errno
import os
import resource
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import threading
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
    return [n for n in os.listdir(folder) if n.startswith(".quorvex-")]


class BusyCores:
    """Every core kept busy while it lives, so that races show as they would under load."""

    def __enter__(self):
        self.spinners = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                         for _ in range(os.cpu_count() or 2)]
        return self

    def __exit__(self, *exc):
        for spinner in self.spinners:
            spinner.kill()
            spinner.wait()


def is_char_device(path):
    try:
        return stat.S_ISCHR(os.stat(path).st_mode)
    except OSError:
        return False


def full_device(work):
    """A device where every write fails for want of space: one of the table's own where it may
    make one, so that a regression that replaced the device it was given by a file would
    replace that one and not the machine's, else /dev/full."""
    own = os.path.join(work, "full")
    try:
        os.mknod(own, 0o666 | stat.S_IFCHR, os.makedev(1, 7))
        with open(own, "wb") as f:
            f.write(b"x")
    except OSError as error:
        if error.errno == errno.ENOSPC:
            return own
    # No right to make devices, or a file system that does not open them.
    if os.path.lexists(own):
        os.unlink(own)
    return "/dev/full"


def backup_folder_name(path):
    """The folder of a pilot's backups: its file name and the FNV-1a hash of its path."""
    value = 2166136261
    for byte in path.encode():
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return f"{os.path.basename(path)} {value:08x}"


with tempfile.TemporaryDirectory() as work:
    os.chmod(work, 0o755)
    # set's backups go here, never to the user's own folder.
    os.environ["XDG_DATA_HOME"] = os.path.join(work, "data")
    full = full_device(work)
    check("the full device before the rows", is_char_device(full), f"{full} is no device")
    pilot = os.path.join(work, "kyla.plt")
    other = os.path.join(work, "other.plt")
    subprocess.run([make_pilot, pilot], check=True)
    shutil.copy(pilot, other)
    # Written by the rows that must write.
    spare = os.path.join(work, "spare.plt")
    shutil.copy(pilot, spare)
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
            limit=None, shell_prefix=None, env=None):
        command = [cli] + args
        if as_player:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command

        def prepare():
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        return subprocess.run(command, stdout=stdout, stderr=subprocess.PIPE, stdin=stdin,
                              preexec_fn=prepare, cwd=work, env=env)

    # A stand-in for the game: a program that waits, under the game's name.
    game = os.path.join(work, "z_xvt__.exe")
    shutil.copy("/bin/sleep", game)

    # How Wine shows a game: its first argument the Windows path of its image, while the
    # process's own name is the loader's.
    wine_game = "C:\\GOG Games\\XvT\\z_xvt__.exe"

    def while_the_game_runs(start, user=None, as_wine=False):
        prefix = [] if user is None else ["setpriv", f"--reuid={user}", "--regid=nogroup",
                                          "--clear-groups"]
        if as_wine:
            stand_in = subprocess.Popen([wine_game, "600"], executable="/bin/sleep")
            ready = lambda: open(f"/proc/{stand_in.pid}/cmdline", "rb").read().startswith(
                wine_game.encode() + b"\0")
        else:
            stand_in = subprocess.Popen(prefix + [game, "600"])
            ready = lambda: os.readlink(f"/proc/{stand_in.pid}/exe") == game
        try:
            # The stand-in runs as the game's image before the program looks.
            for _ in range(500):
                try:
                    if ready():
                        break
                except OSError:
                    pass
                time.sleep(0.01)
            return start()
        finally:
            stand_in.kill()
            stand_in.wait()

    # A file where the backups' folder would go.
    blocked = os.path.join(work, "blocked")
    with open(blocked, "wb") as f:
        f.write(b"x")
    blocked_env = dict(os.environ, XDG_DATA_HOME=blocked)
    # A home whose Wine prefix holds the game, for locate to find.
    home = os.path.join(work, "home")
    os.makedirs(os.path.join(home, ".wine", "drive_c", "GOG Games", "XvT"))
    with open(os.path.join(home, ".wine", "drive_c", "GOG Games", "XvT", "z_xvt__.exe"), "wb") as f:
        f.write(b"MZ")
    home_env = dict(os.environ, HOME=home)
    blocked_folder = os.path.join(blocked, "quorvex", "backups", backup_folder_name(other))

    # label, how to run, status, standard error, whether an earlier --output must stay
    rows = [
        ("standard output is full", lambda: run(["show", pilot], stdout=open(full, "wb")),
         1, "quorvex-cli: standard output: Disk full\n", False),
        ("standard output is closed",
         lambda: subprocess.run(f"exec {cli} show {pilot} >&-", shell=True, cwd=work,
                                stderr=subprocess.PIPE, stdout=subprocess.PIPE),
         1, "quorvex-cli: standard output: Bad file descriptor\n", False),
        ("--output in a missing folder",
         lambda: run(["report", pilot, "--format", "csv", "--output",
                      os.path.join(work, "nodir", "sub", "out.csv")]),
         1, f"quorvex-cli: {work}/nodir/sub/out.csv: No such folder\n", True),
        ("--output onto a folder", lambda: run(["show", pilot, "--output", folder]),
         1, f"quorvex-cli: {folder}: Is a directory\n", True),
        ("--output onto a full device",
         lambda: run(["report", pilot, "--format", "csv", "--output", full]),
         1, f"quorvex-cli: {full}: Disk full\n", True),
        ("locate's --output onto a full device",
         lambda: run(["locate", "--output", full], env=home_env),
         1, f"quorvex-cli: {full}: Disk full\n", True),
        ("--output cut by a file size limit",
         lambda: run(["report"] + many + ["--format", "csv", "--output", previous],
                     limit=200000),
         1, f"quorvex-cli: {previous}: File too large\n", True),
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
        ("set while the game runs",
         lambda: while_the_game_runs(lambda: run(["set", other, "--rating", "3"])),
         3, f"quorvex-cli: {other}: XvT is running, and writes its pilot files again when it "
            "ends, which may undo this change; nothing written (--force writes anyway)\n", True),
        ("set while the game runs under Wine",
         lambda: while_the_game_runs(lambda: run(["set", other, "--rating", "3"]), as_wine=True),
         3, f"quorvex-cli: {other}: XvT is running, and writes its pilot files again when it "
            "ends, which may undo this change; nothing written (--force writes anyway)\n", True),
        # Another user's game writes only that user's pilots.
        ("set while another user's game runs",
         lambda: while_the_game_runs(lambda: run(["set", spare, "--rating", "3"]),
                                     user="nobody"),
         0, "", True),
        ("set with no place for its backup",
         lambda: run(["set", other, "--rating", "3"], env=blocked_env),
         4, f"quorvex-cli: {other}: no backup could be made (Not a directory: {blocked_folder}); "
            "nothing written (--no-backup writes without one)\n", True),
        ("a short file for set", lambda: run(["set", short, "--rating", "3"]),
         1, f"quorvex-cli: {short}: not a complete pilot file (9000 bytes, 98507 needed)\n", True),
        ("a FIFO for set", lambda: run(["set", os.path.join(work, "waiting.fifo"), "--rating", "3"]),
         1, f"quorvex-cli: {work}/waiting.fifo: not a regular file\n", True),
        ("a backup that is not there",
         lambda: run(["restore", "./nothere.plt", other]),
         1, "quorvex-cli: ./nothere.plt: File not found\n", True),
        # One message a line, whatever the name holds.
        ("a name with a line feed",
         lambda: run(["show", os.path.join(work, "two\nlines.plt")]),
         1, f"quorvex-cli: {work}/two\\nlines.plt: File not found\n", True),
        ("a failed input among good ones",
         lambda: run(["report", pilot, short, other, "--format", "csv", "--output", previous]),
         1, f"quorvex-cli: {short}: not a complete pilot file (9000 bytes, 98507 needed)\n"
            f"quorvex-cli: {previous}: not written, since a file failed\n", True),
        ("an option where a file goes", lambda: run(["show", "-x.plt"]),
         2, "quorvex-cli: '-x.plt' is no option of show; a file whose name begins with '-' goes "
            "after '--', or as './-x.plt'\n" + HINT, True),
        ("--output with no name", lambda: run(["show", pilot, "--output", ""]),
         2, "quorvex-cli: --output needs a file name (- for standard output)\n" + HINT, True),
        ("--output through a link to nothing",
         lambda: run(["show", pilot, "--output", os.path.join(work, "dangling.csv")]),
         1, f"quorvex-cli: {work}/dangling.csv: a symbolic link to a file that is not there\n",
         True),
    ]
    os.symlink(os.path.join(work, "nothing.csv"), os.path.join(work, "dangling.csv"))
    os.mkfifo(os.path.join(work, "waiting.fifo"))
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
        # Whatever this script was started with ignoring (a background job ignores SIGINT),
        # the program starts with each signal's own end.
        process = subprocess.Popen([cli, "report", "-", "--format", "csv", "--output", previous],
                                   stdin=feeder_read, stderr=subprocess.PIPE, cwd=work,
                                   preexec_fn=lambda: signal.signal(sig, signal.SIG_DFL))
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

    check("--output through a link to nothing", not os.path.exists(os.path.join(work, "nothing.csv")),
          "a file was made where the link points")
    check("--output through a link to nothing", os.path.islink(os.path.join(work, "dangling.csv")),
          "the link was replaced")

    def shell(script, **extra):
        return subprocess.run(["bash", "-c", script, "shell", cli, pilot] + list(extra.get("args", [])),
                              capture_output=True, cwd=work)

    # --output naming what the shell has made standard output: written as it stands, after
    # what came before it and before what follows, appending where the shell appends.
    report = subprocess.run([cli, "report", pilot, "--category", "rebel-melee", "--skip-empty"],
                            check=True, capture_output=True).stdout
    log = os.path.join(work, "log.txt")
    with open(log, "wb") as f:
        f.write(b"header\n")
    done = shell('"$1" report "$2" --category rebel-melee --skip-empty --output /dev/stdout >> log.txt')
    check("--output /dev/stdout onto >>", done.returncode == 0, f"status {done.returncode} {done.stderr!r}")
    check("--output /dev/stdout onto >>", open(log, "rb").read() == b"header\n" + report,
          f"the log holds {open(log, 'rb').read()!r}")
    done = shell('{ echo header; "$1" report "$2" --category rebel-melee --skip-empty '
                 '--output /dev/stdout; echo footer; } > log.txt')
    check("--output /dev/stdout between others", open(log, "rb").read() == b"header\n" + report + b"footer\n",
          f"the file holds {open(log, 'rb').read()!r}")
    done = shell('"$1" report "$2" --category rebel-melee --skip-empty --output log.txt >> log.txt')
    check("--output naming the file >> appends to", open(log, "rb").read() == b"header\n" + report + b"footer\n" + report,
          f"the file holds {open(log, 'rb').read()!r}")
    check("no temporary file beside the log", not leftovers(work), f"left {leftovers(work)}")
    # Standard output a socket, as a service manager or an inetd gives it, which no path opens:
    # /dev/stdout is written as the stream it is.
    ours, theirs = socket.socketpair()
    with ours, theirs:
        done = subprocess.run([cli, "report", pilot, "--category", "rebel-melee", "--skip-empty",
                               "--output", "/dev/stdout"], stdout=theirs, stderr=subprocess.PIPE,
                              cwd=work)
        theirs.close()
        got = b""
        while chunk := ours.recv(65536):
            got += chunk
    check("--output /dev/stdout on a socket", done.returncode == 0 and got == report,
          f"status {done.returncode} {done.stderr!r}, {len(got)} bytes")

    # Pipes as inputs: a process substitution, a FIFO, /dev/stdin on a pipe.
    for label, script in (("<(cat FILE)", '"$1" show <(cat "$2")'),
                          ("/dev/stdin on a pipe", 'cat "$2" | "$1" show /dev/stdin')):
        done = shell(script)
        check(label, done.returncode == 0, f"status {done.returncode} {done.stderr!r}")
        check(label, done.stdout.endswith(expected_line[len(pilot):]), f"printed {done.stdout!r}")
    fifo = os.path.join(work, "pilot.fifo")
    os.mkfifo(fifo)
    writer = subprocess.Popen(["bash", "-c", 'cat "$0" > "$1"', pilot, fifo])
    done = run(["show", fifo])
    writer.wait()
    check("a FIFO as input", done.returncode == 0 and done.stdout == fifo.encode() + expected_line[len(pilot):],
          f"status {done.returncode} printed {done.stdout!r} {done.stderr!r}")

    # Output streams: the second input comes only once the first file's row has been read.
    second = os.path.join(work, "second.fifo")
    os.mkfifo(second)
    process = subprocess.Popen([cli, "show", pilot, second], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, cwd=work)
    # A program that holds its first row back would wait here for ever: it is ended instead.
    watchdog = threading.Timer(30, process.kill)
    watchdog.start()
    first_line = process.stdout.readline()
    # The program waits for the FIFO's writer by now, or is about to: this open waits for it.
    with open(second, "wb") as end:
        end.write(open(pilot, "rb").read())
    rest, said = process.communicate(timeout=30)
    watchdog.cancel()
    check("output streams", first_line == expected_line, f"first line {first_line!r}")
    check("output streams", rest == second.encode() + expected_line[len(pilot):] and process.returncode == 0,
          f"then {rest!r} {said!r} status {process.returncode}")

    # A FIFO's writer may connect at any moment, before the program opens it or while it does:
    # every byte is read and nothing waits for ever, with every core busy.
    pilot_bytes = open(pilot, "rb").read()
    hangs, wrong = 0, 0
    with BusyCores():
        for attempt in range(200):
            process = subprocess.Popen([cli, "show", second], stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, cwd=work)
            if attempt % 2:
                time.sleep(0.001 * (attempt % 7))
            with open(second, "wb") as end:
                end.write(pilot_bytes)
            try:
                out, _ = process.communicate(timeout=20)
            except subprocess.TimeoutExpired:
                hangs += 1
                process.kill()
                process.communicate()
                continue
            if out != second.encode() + expected_line[len(pilot):] or process.returncode != 0:
                wrong += 1
    check("a FIFO's writer at any moment", hangs == 0 and wrong == 0,
          f"{hangs} hangs and {wrong} wrong answers in 200 runs")

    # Two set runs on one pilot at once: one writes after the other, each the file as the other
    # left it, so that both changes stay; with and without their backups.
    for extra in ([], ["--no-backup"]):
        lost = []
        with BusyCores():
            for pair in range(20):
                shutil.copy(pilot, spare)
                name = f"Pair {pair}"
                rating = str(pair % 25)
                first = subprocess.Popen([cli, "set", spare, "--name", name] + extra,
                                         stderr=subprocess.PIPE, cwd=work)
                second_run = subprocess.Popen([cli, "set", spare, "--rating", rating] + extra,
                                              stderr=subprocess.PIPE, cwd=work)
                said = first.communicate()[1] + second_run.communicate()[1]
                shown = subprocess.run([cli, "show", spare], capture_output=True).stdout.decode()
                fields = shown.split("\t")
                if (first.returncode, second_run.returncode) != (0, 0) or fields[1:3] != [name, rating]:
                    lost.append(f"pair {pair}: {first.returncode} {second_run.returncode} "
                                f"{fields[1:3]} {said!r}")
        check(f"two set runs at once {extra}", not lost, "; ".join(lost))
    check("two set runs at once", not leftovers(work), f"left {leftovers(work)}")

    # A writer of the pilot holds it past the wait: set gives up after five seconds and says why.
    holder = subprocess.Popen([sys.executable, "-c",
                               "import fcntl, sys; f = open(sys.argv[1], 'rb'); "
                               "fcntl.flock(f, fcntl.LOCK_EX); print('held', flush=True); "
                               "sys.stdin.read()", spare],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    holder.stdout.readline()
    before = snapshot([spare])
    done = run(["set", spare, "--rating", "5"])
    holder.stdin.close()
    holder.wait()
    check("a pilot another program writes", done.returncode == 1, f"status {done.returncode}")
    check("a pilot another program writes",
          done.stderr == f"quorvex-cli: another program is writing {spare}\n".encode(),
          f"said {done.stderr!r}")
    check("a pilot another program writes", snapshot([spare]) == before, "the pilot changed")

    # A run that was killed leaves its temporary: the next write beside it takes it away once it
    # is over a minute old and nobody holds it; one that is younger, or held, stays.
    old_temporary = os.path.join(work, ".quorvex-0badf00d.tmp")
    young_temporary = os.path.join(work, ".quorvex-cli-12345.tmp")
    held_temporary = os.path.join(work, ".quorvex-c0ffee00.tmp")
    for path in (old_temporary, young_temporary, held_temporary):
        with open(path, "wb") as f:
            f.write(b"cut")
    an_hour_ago = time.time() - 3600
    os.utime(old_temporary, (an_hour_ago, an_hour_ago))
    os.utime(held_temporary, (an_hour_ago, an_hour_ago))
    holder = subprocess.Popen([sys.executable, "-c",
                               "import fcntl, sys; f = open(sys.argv[1], 'rb'); "
                               "fcntl.flock(f, fcntl.LOCK_EX); print('held', flush=True); "
                               "sys.stdin.read()", held_temporary],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    holder.stdout.readline()
    done = run(["show", pilot, "--output", previous])
    holder.stdin.close()
    holder.wait()
    check("a killed run's temporary", done.returncode == 0, f"status {done.returncode}")
    check("a killed run's temporary", sorted(leftovers(work)) ==
          sorted([os.path.basename(young_temporary), os.path.basename(held_temporary)]),
          f"left {leftovers(work)}")
    for path in (young_temporary, held_temporary):
        os.remove(path)
    # And in the backups' folders, by --prune.
    backups_root = os.path.join(work, "data", "quorvex", "backups")
    folder = os.path.join(backups_root, backup_folder_name(os.path.realpath(spare)))
    left_by_a_kill = os.path.join(folder, ".partial spare 2026-12-26 101500.plt")
    with open(left_by_a_kill, "wb") as f:
        f.write(b"cut")
    os.utime(left_by_a_kill, (an_hour_ago, an_hour_ago))
    done = run(["backups", "--prune"])
    check("--prune and a killed run's temporary", done.returncode == 0 and
          not os.path.exists(left_by_a_kill), f"status {done.returncode} {done.stderr!r}")

    # No backup before a write that cannot happen, though the player could make one.
    player_data = os.path.join(work, "player data")
    os.mkdir(player_data)
    os.chmod(player_data, 0o777)
    done = run(["set", pilot, "--rating", "3"], as_player=True,
               env=dict(os.environ, XDG_DATA_HOME=player_data))
    check("another user's pilot is not backed up", done.returncode == 1 and
          not os.path.exists(os.path.join(player_data, "quorvex", "backups",
                                          backup_folder_name(pilot))),
          f"status {done.returncode}: a backup was made of a pilot that cannot be written")

    # A closed pipe while a temporary file is being written: the pipe's signal ends the program,
    # which first removes it; the earlier output stays.
    with open(previous, "wb") as f:
        f.write(b"earlier scores\r\n")
    done = shell('"$1" report ' + " ".join([short] * 2000 + [pilot]) +
                 ' --format csv --output scores.csv 2>&1 | head -c 10 >/dev/null; '
                 'exit "${PIPESTATUS[0]}"')
    check("a closed pipe on standard error", done.returncode == 141, f"status {done.returncode}")
    check("a closed pipe on standard error", open(previous, "rb").read() == b"earlier scores\r\n",
          "the earlier output changed")
    check("a closed pipe on standard error", not leftovers(work), f"left {leftovers(work)}")
    # The pipe's signal ignored by the shell stays ignored while a temporary is written: the
    # write error ends the run with 1, the temporary gone and the earlier output kept.
    done = shell("trap '' PIPE; \"$1\" report " + " ".join([short] * 2000 + [pilot]) +
                 ' --format csv --output scores.csv 2>&1 | head -c 10 >/dev/null; '
                 'exit "${PIPESTATUS[0]}"')
    check("a closed pipe on standard error, its signal ignored", done.returncode == 1,
          f"status {done.returncode}")
    check("a closed pipe on standard error, its signal ignored",
          open(previous, "rb").read() == b"earlier scores\r\n", "the earlier output changed")
    check("a closed pipe on standard error, its signal ignored", not leftovers(work),
          f"left {leftovers(work)}")
    # With the pipe's signal ignored, the program says so, and ends with 1.
    done = shell("trap '' PIPE; \"$1\" report " + " ".join([pilot] * 200) +
                 ' --format csv 2>err.txt | head -c 10 >/dev/null; exit "${PIPESTATUS[0]}"')
    said = open(os.path.join(work, "err.txt"), "rb").read()
    check("a closed pipe, its signal ignored", done.returncode == 1, f"status {done.returncode}")
    check("a closed pipe, its signal ignored", said == b"quorvex-cli: write error: Broken pipe\n",
          f"said {said!r}")

    # A file another user owns, replaced by root: the new file is still that user's.
    owned = os.path.join(work, "owned.csv")
    with open(owned, "wb") as f:
        f.write(b"old")
    os.chown(owned, 65534, 65534)
    os.chmod(owned, 0o640)
    done = run(["show", pilot, "--output", owned])
    info = os.stat(owned)
    check("replacing another user's file", done.returncode == 0, f"status {done.returncode}")
    check("replacing another user's file", (info.st_uid, info.st_gid, info.st_mode & 0o7777) ==
          (65534, 65534, 0o640), f"owner {info.st_uid}:{info.st_gid} mode {oct(info.st_mode)}")

    check("the full device after the rows", is_char_device(full),
          f"{full} was replaced by {'nothing' if not os.path.lexists(full) else 'a file'}")
    check("the machine's full device after the rows", is_char_device("/dev/full"),
          "/dev/full is no device")

if failures:
    print("fault table:", *failures, sep="\n  ", file=sys.stderr)
    sys.exit(1)
print("fault table: passed")
