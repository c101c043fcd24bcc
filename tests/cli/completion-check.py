#!/usr/bin/env python3
"""quorvex-cli's completions in their own shells, as a player types: bash and zsh driven through
a terminal (a word typed, Tab, then the line printed word by word as the shell splits it), fish
through its own completion query. Names hold spaces, quotes and $; pilots are *.plt in any
letter case and folders; --output takes every file.
The options and values offered are those the program's own --help lists, command by command.
Usage: completion-check.py COMPLETIONS_FOLDER QUORVEX_CLI"""
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

folder = os.path.abspath(sys.argv[1])
cli = os.path.abspath(sys.argv[2])
failures = []


def check(label, got, want):
    if got != want:
        failures.append(f"{label}: got {got!r}, not {want!r}")


class Terminal:
    """A shell on a terminal of its own."""

    def __init__(self, argv, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe(argv[0], argv, env)
        self.seen = b""

    def send(self, text):
        os.write(self.fd, text.encode())

    def wait_for(self, pattern, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            match = re.search(pattern, self.seen)
            if match:
                self.seen = self.seen[match.end():]
                return match
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    self.seen += os.read(self.fd, 4096)
                except OSError:
                    break
        return None

    def close(self):
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


# The prompt the shells are given, written in two pieces so that the line that sets it, echoed,
# is not taken for it.
PROMPT = "QVX-READY> "
PROMPT_SETTING = "'QVX''-READY> '"


def words_after_tab(shell, typed):
    """The words of the line once `typed` and a Tab have gone in, as the shell splits them. The
    shell takes its input in order: the Tab's completion is done before the next key."""
    shell.send(typed + "\t")
    # To the line's start, and a command that prints each word between [ and ].
    shell.send("\x01printf '[%s]' \r")
    match = shell.wait_for(rb"\n\[([^\r\n]*)\]")
    return re.findall(r"\[([^\]]*)\]", "[" + match.group(1).decode() + "]") if match else None


with tempfile.TemporaryDirectory() as work:
    for name in ("sp ace.plt", "do$llar.plt", "quo'te.plt", "KYLA.PLT", "notes.txt",
                 "out file.csv"):
        open(os.path.join(work, name), "w").close()
    os.mkdir(os.path.join(work, "squad dir"))
    env = {"PATH": os.path.dirname(cli) + ":/usr/bin:/bin", "HOME": work, "TERM": "dumb",
           "LANG": "C.UTF-8"}
    cases = [
        ("a name with a space", "quorvex-cli show sp", ["quorvex-cli", "show", "sp ace.plt"]),
        ("a name with $", "quorvex-cli show do", ["quorvex-cli", "show", "do$llar.plt"]),
        ("a name with a quote", "quorvex-cli show quo", ["quorvex-cli", "show", "quo'te.plt"]),
        ("an escaped space typed", "quorvex-cli show sp\\ a", ["quorvex-cli", "show", "sp ace.plt"]),
        ("a space in double quotes", 'quorvex-cli show "sp a', ["quorvex-cli", "show", "sp ace.plt"]),
        ("a space in single quotes", "quorvex-cli show 'sp a", ["quorvex-cli", "show", "sp ace.plt"]),
        ("a quote in double quotes", 'quorvex-cli show "quo\'t', ["quorvex-cli", "show", "quo'te.plt"]),
        ("an escaped quote", "quorvex-cli show quo\\'t", ["quorvex-cli", "show", "quo'te.plt"]),
        # zsh leaves the quote open after a folder, for the name to go on.
        ("a folder with a space, quoted", 'quorvex-cli show "squad d',
         {"bash": ["quorvex-cli", "show", "squad dir/"]}),
        ("a pilot in capitals", "quorvex-cli report KY", ["quorvex-cli", "report", "KYLA.PLT"]),
        ("no file that is no pilot", "quorvex-cli show not", ["quorvex-cli", "show", "not"]),
        # zsh's slash after a folder goes again once the line is left.
        ("a folder with a space", "quorvex-cli show squ",
         {"bash": ["quorvex-cli", "show", "squad dir/"], "zsh": ["quorvex-cli", "show", "squad dir"]}),
        ("--output takes any file", "quorvex-cli report KYLA.PLT --output ou",
         ["quorvex-cli", "report", "KYLA.PLT", "--output", "out file.csv"]),
        ("a rating's name", "quorvex-cli set KYLA.PLT --rating jedi\\ m",
         ["quorvex-cli", "set", "KYLA.PLT", "--rating", "Jedi Master"]),
        ("a rating's name in double quotes", 'quorvex-cli set KYLA.PLT --rating "jedi m',
         ["quorvex-cli", "set", "KYLA.PLT", "--rating", "Jedi Master"]),
        ("a rating's name in single quotes", "quorvex-cli set KYLA.PLT --rating 'Top Ace 2",
         ["quorvex-cli", "set", "KYLA.PLT", "--rating", "Top Ace 2nd Order"]),
        ("a format", "quorvex-cli report KYLA.PLT --format cs",
         ["quorvex-cli", "report", "KYLA.PLT", "--format", "csv"]),
        ("a command", "quorvex-cli rep", ["quorvex-cli", "report"]),
        ("a second pilot", "quorvex-cli backups KYLA.PLT sp",
         ["quorvex-cli", "backups", "KYLA.PLT", "sp ace.plt"]),
        ("a repeated option again", "quorvex-cli report KYLA.PLT --category all --cat",
         ["quorvex-cli", "report", "KYLA.PLT", "--category", "all", "--category"]),
        ("no pilot after locate", "quorvex-cli locate KY", ["quorvex-cli", "locate", "KY"]),
    ]
    shells = {
        "bash": (["bash", "--norc", "--noprofile", "-i"],
                 f"PS1={PROMPT_SETTING}; source '{folder}/quorvex-cli.bash'; cd '{work}'\r"),
        "zsh": (["zsh", "-f", "-i"],
                f"PROMPT={PROMPT_SETTING}; fpath=('{folder}' $fpath); autoload -Uz compinit; "
                f"compinit -u -D; cd '{work}'\r"),
    }
    for shell_name, (argv, setup) in shells.items():
        if shutil.which(argv[0]) is None:
            failures.append(f"{shell_name} is not installed")
            continue
        for label, typed, want in cases:
            if isinstance(want, dict) and shell_name not in want:
                continue
            shell = Terminal(argv, env)
            shell.send(setup)
            # Ready once the prompt the setup gives is up.
            if shell.wait_for(PROMPT.encode()) is None:
                failures.append(f"{shell_name}: {label}: no prompt after the setup")
            else:
                check(f"{shell_name}: {label}", words_after_tab(shell, typed),
                      want[shell_name] if isinstance(want, dict) else want)
            shell.close()

    # fish tells what it would offer for a line; each candidate is one line, escaped by fish
    # itself when it goes in.
    def fish_offers(line):
        done = subprocess.run(["fish", "--no-config", "-c",
                               f"source '{folder}/quorvex-cli.fish'; cd '{work}'; complete -C{line!r}"],
                              capture_output=True, text=True, env=env)
        return sorted(entry.split("\t")[0] for entry in done.stdout.splitlines())

    if shutil.which("fish") is None:
        failures.append("fish is not installed")
    else:
        check("fish: pilots and folders", fish_offers("quorvex-cli show "),
              ["KYLA.PLT", "do$llar.plt", "quo'te.plt", "sp ace.plt", "squad dir/"])
        check("fish: a name with a space", fish_offers("quorvex-cli show sp"), ["sp ace.plt"])
        # What was typed, its escapes and quotes taken away.
        for typed in ("sp\\ a", '"sp a', "'sp a"):
            check(f"fish: {typed}", fish_offers(f"quorvex-cli show {typed}"), ["sp ace.plt"])
        for typed in ('"quo\'t', "quo\\'t"):
            check(f"fish: {typed}", fish_offers(f"quorvex-cli show {typed}"), ["quo'te.plt"])
        check("fish: a folder, quoted", fish_offers('quorvex-cli show "squad d'), ["squad dir/"])
        check("fish: a rating in quotes", fish_offers('quorvex-cli set KYLA.PLT --rating "jedi m'),
              ["Jedi Master"])
        check("fish: --output takes any file", fish_offers("quorvex-cli report KYLA.PLT --output ou"),
              ["out file.csv"])
        check("fish: a rating's name", fish_offers("quorvex-cli set KYLA.PLT --rating Jedi\\ M"),
              ["Jedi Master"])
        check("fish: the commands", fish_offers("quorvex-cli "),
              ["backups", "locate", "report", "restore", "review", "set", "show"])
        check("fish: locate takes no file", fish_offers("quorvex-cli locate "), [])

    # Against the program's own help: each command's options, and each option's values.
    def bash_offers(*words):
        done = subprocess.run(["bash", "--norc", "--noprofile", "-c", 'source "$0"; '
                               'COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); '
                               '_quorvex_cli; printf "%s\\n" "${COMPREPLY[@]}"',
                               f"{folder}/quorvex-cli.bash"] + list(words),
                              capture_output=True, text=True, cwd=work)
        return sorted(line for line in done.stdout.splitlines() if line)

    commands = ["backups", "locate", "report", "restore", "review", "set", "show"]
    valued = 0
    check("bash: the commands", bash_offers("quorvex-cli", ""),
          sorted(commands + ["--help", "--version", "-h"]))
    for command in commands:
        helped = subprocess.run([cli, command, "--help"], capture_output=True, text=True).stdout
        options = sorted(set(re.findall(r"^  (?:-h,)?(--[a-z-]+)", helped, re.M)))
        check(f"bash: {command}'s options", bash_offers("quorvex-cli", command, "--"), options)
        for option, values in re.findall(r"^  (--[a-z-]+) [A-Z]+:\{([^}]*)\}", helped, re.M):
            check(f"bash: {command} {option}", bash_offers("quorvex-cli", command, option, ""),
                  sorted(values.split(",")))
            valued += 1
    check("options with values read from the help", valued, 6)
    check("bash: locate takes no file", bash_offers("quorvex-cli", "locate", ""), [])

if failures:
    print("completion check:", *failures, sep="\n  ", file=sys.stderr)
    sys.exit(1)
print("completion check: passed")
