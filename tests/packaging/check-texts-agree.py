#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""`tovan --help`, the man page and the README's "Command line" section name the same options
and the same exit statuses, and say alike when NO_COLOR and TERM turn the colours off.
Usage: check-texts-agree.py TOVAN MAN_PAGE README"""

import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(-h|--[a-z][a-z-]*[a-z])")


def man_text(path):
    """The man page's source with the escapes and font changes that split words taken out."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("\\-", "-").replace("\\(dq", '"')
    return re.sub(r"^\.(?:B|I|BR|RB|BI|IR|RI)\s+", "", text, flags=re.M)


def section(text, start, end):
    """The text from the first match of `start` to the next match of `end` after it."""
    begin = re.search(start, text, flags=re.M)
    if not begin:
        return ""
    rest = text[begin.end():]
    stop = re.search(end, rest, flags=re.M)
    return rest[: stop.start()] if stop else rest


def words(text):
    return " ".join(text.split())


def main(tovan, man_path, readme_path):
    helptext = subprocess.run([tovan, "--help"], capture_output=True, text=True,
                              check=True).stdout
    man = man_text(man_path)
    with open(readme_path, encoding="utf-8") as f:
        readme = section(f.read(), r"^## Command line$", r"^## ")

    texts = {
        "tovan --help": {
            "options": set(OPTION.findall(helptext)),
            "statuses": set(re.findall(r"^  (\d)  ", section(helptext, "^Exit status:", r"\n\s*\n"),
                                       flags=re.M)),
            "prose": words(helptext),
        },
        "man page": {
            "options": set(OPTION.findall(man)),
            "statuses": set(re.findall(r"^(\d)$", section(man, r"^\.SH EXIT STATUS", r"^\.SH"),
                                       flags=re.M)),
            "prose": words(man),
        },
        "README": {
            "options": set(OPTION.findall(readme)),
            "statuses": set(re.findall(r"\bwith (\d)\b",
                                       section(readme, r"\*\*Exit status\.\*\*", r"\n\s*\n"),
                                       flags=re.I)),
            "prose": words(readme),
        },
    }
    failures = []
    for key in ("options", "statuses"):
        reference = texts["tovan --help"][key]
        if not reference:
            failures.append(f"tovan --help names no {key}")
        for name, text in texts.items():
            if text[key] != reference:
                failures.append(f"{name} {key}: {sorted(text[key])}, "
                                f"tovan --help: {sorted(reference)}")
    for name, text in texts.items():
        if not re.search(r"NO_COLOR`? (is set|set) and not empty", text["prose"]):
            failures.append(f"{name}: no 'NO_COLOR ... set and not empty'")
        if not re.search(r"TERM`? is `?dumb", text["prose"]):
            failures.append(f"{name}: no 'TERM is dumb'")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
