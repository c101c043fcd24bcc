#!/usr/bin/env python3
"""quorvex-cli review --format html read back by a parser: one page whose every element is
closed where it was opened, with no script and nothing fetched from the network, a section per
pilot, and what a pilot named (markup characters, the game's set) read back as it was.
Usage: html-check.py QUORVEX_CLI WRITE_FUZZ_SEEDS"""
import html.parser
import os
import subprocess
import sys
import tempfile

cli, write_seeds = sys.argv[1:3]
failures = []
VOID = {"meta", "br", "hr", "img", "link", "input", "wbr"}


class Strict(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.seen, self.text = [], [], {}
        self.current = None

    def handle_starttag(self, tag, attrs):
        self.seen.append(tag)
        for name, value in attrs:
            if name in ("src", "href", "action", "srcset") or name.startswith("on"):
                failures.append(f"<{tag}> has {name}={value!r}")
        if tag == "script" or tag == "link" or tag == "iframe":
            failures.append(f"a <{tag}> element")
        if tag not in VOID:
            self.stack.append(tag)
        if tag in ("h2", "td", "th", "li"):
            self.current = tag
            self.text.setdefault(tag, []).append("")

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            failures.append(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
            return
        self.stack.pop()
        if tag == self.current:
            self.current = None

    def handle_data(self, data):
        if self.current:
            self.text[self.current][-1] += data
        if "url(" in data or "@import" in data:
            failures.append(f"a style that fetches: {data.strip()[:60]!r}")


with tempfile.TemporaryDirectory() as work:
    subprocess.run([write_seeds, work], check=True)
    club = os.path.join(work, "review", "club-battle")
    wide = os.path.join(work, "review", "wide-names")
    marked = os.path.join(work, "a&b<c>.plt")
    data = bytearray(open(club, "rb").read())
    data[0:14] = b'<b>&"\xe9</b>'.ljust(14, b'\0')
    open(marked, "wb").write(data)
    done = subprocess.run([cli, "review", club, wide, marked, "--format", "html", "--once"],
                          capture_output=True)
    if done.returncode != 5:
        failures.append(f"status {done.returncode}: {done.stderr!r}")
    page = done.stdout.decode("utf-8")
    parser = Strict()
    parser.feed(page)
    parser.close()
    if parser.stack:
        failures.append(f"left open: {parser.stack}")
    for tag in ("html", "head", "body", "title", "style"):
        if parser.seen.count(tag) != 1:
            failures.append(f"{parser.seen.count(tag)} <{tag}> elements")
    if not page.startswith("<!DOCTYPE html>\n<html lang=\"en\">"):
        failures.append("no doctype and language first")
    if parser.seen.count("section") != 3:
        failures.append(f"{parser.seen.count('section')} sections for 3 pilots")
    if parser.text.get("h2") != [club, wide, marked]:
        failures.append(f"headings {parser.text.get('h2')}")
    cells = parser.text.get("td", [])
    for name in ("XvTTC10", "\u00e9" * 13, '<b>&"\u00e9</b>'):
        if name not in cells:
            failures.append(f"no cell of the name {name!r}")
    if "\u20ac" * 31 not in " ".join(cells):
        failures.append("the rank name of the game's set is not read back")
    if not any(item.startswith("FAIL") for item in parser.text.get("li", [])):
        failures.append("no FAIL rule in the lists")

if failures:
    print("html check:", *failures, sep="\n  ", file=sys.stderr)
    sys.exit(1)
print("html check: passed")
