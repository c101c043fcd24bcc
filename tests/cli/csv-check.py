#!/usr/bin/env python3
"""quorvex-cli's CSV read back by Python's csv module: the sample pilot's Rebel Melee report,
with a name that needs quoting set through the program itself."""
import csv
import io
import os
import subprocess
import sys
import tempfile

cli, make_pilot = sys.argv[1], sys.argv[2]
with tempfile.TemporaryDirectory() as folder:
    # set's backups go here, never to the user's own folder.
    os.environ["XDG_DATA_HOME"] = folder + "/data"
    pilot = folder + "/kyla.plt"
    subprocess.run([make_pilot, pilot], check=True)
    subprocess.run([cli, "set", pilot, "--name", 'Kyla, "K"'], check=True)
    done = subprocess.run([cli, "report", pilot, "--category", "rebel-melee", "--skip-empty",
                           "--format", "csv"], check=True, capture_output=True)
    text = done.stdout.decode("utf-8")
    assert "\r\n" in text and "\n" not in text.replace("\r\n", ""), "CR LF line ends"
    rows = list(csv.reader(io.StringIO(text, newline="")))
    expected = [
        ["file", "name", "category", "mission", "score", "best_time_seconds", "best_time"],
        [pilot, 'Kyla, "K"', "rebel-melee", "1", "5600", "601", "10:01"],
        [pilot, 'Kyla, "K"', "rebel-melee", "4", "7240", "845", "14:05"],
        [pilot, 'Kyla, "K"', "rebel-melee", "12", "990", "95", "1:35"],
        [pilot, 'Kyla, "K"', "rebel-melee", "13", "0", "1204", "20:04"],
    ]
    if rows != expected:
        print("rows:", rows, file=sys.stderr)
        sys.exit(1)
print("csv check: passed")
