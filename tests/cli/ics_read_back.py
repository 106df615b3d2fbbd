#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The calendar of `tovan --export-ics`, read back by an independent reader (python3-icalendar)
and its recurrences expanded by python3-dateutil, event by event.

Usage: ics_read_back.py TOVAN-PROGRAM TEST-DATA-FOLDER"""
import datetime
import os
import subprocess
import sys
import tempfile

import icalendar
from dateutil import rrule

TOVAN, DATA = sys.argv[1], sys.argv[2]
HEADER = ("!This file is generated automatically.\r\n"
          "!You can add birthdays manually as well though.\r\n"
          "!Look at the rest to see how it works\r\n")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(home, *args):
    env = dict(os.environ, TOVAN_HOME=home, XDG_RUNTIME_DIR=home, TMPDIR=home)
    done = subprocess.run([TOVAN, *args], env=env, capture_output=True, timeout=20)
    if done.returncode != 0:
        sys.exit(f"tovan {' '.join(args)}: status {done.returncode}: {done.stderr.decode()}")
    return done.stdout


def read_calendar(raw):
    check(raw.endswith(b"\r\n"), "the file ends with CR LF")
    for line in raw.split(b"\r\n")[:-1]:
        check(b"\n" not in line and b"\r" not in line, f"bare line break in {line!r}")
        check(len(line) <= 75, f"line longer than 75 octets: {line!r}")
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            failures.append(f"a fold splits a character: {line!r}")
    calendar = icalendar.Calendar.from_ical(raw)
    check(str(calendar["VERSION"]) == "2.0", "VERSION:2.0")
    check(str(calendar["PRODID"]).startswith("-//Tovan//"), "PRODID")
    return calendar.walk("VEVENT")


def occurrences(event, first, last):
    start = event.decoded("DTSTART")
    check(type(start) is datetime.date, f"{event['SUMMARY']}: DTSTART is a date, not a time")
    rule = rrule.rrulestr(event["RRULE"].to_ical().decode(),
                          dtstart=datetime.datetime.combine(start, datetime.time()))
    return [d.date() for d in rule.between(datetime.datetime(first, 1, 1),
                                           datetime.datetime(last, 12, 31, 23, 59), inc=True)]


# Every birthday, 29 February in common and leap years among them, as the database holds them.
with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as elsewhere:
    long_name = "Γιώργος Παπαδόπουλος-Αλεξανδρόπουλος Κωνσταντινίδης"
    with open(os.path.join(home, "tovan.tvd"), "w", encoding="utf-8", newline="") as f:
        f.write(HEADER + "12;25;Anna;1980\r\n3;7;Bert\r\n2;29;Dora\r\n2;29;Eve;2004\r\n"
                "1;31;Smith, John \\ Jr.\r\n7;14;" + long_name + ";1955\r\n12;25;Anna;1980\r\n")
    out = os.path.join(elsewhere, "birthdays.ics")
    run(home, "--export-ics", out)
    with open(out, "rb") as f:
        events = read_calendar(f.read())

    expected = {  # summary: (month, day, description)
        "Anna's birthday": (12, 25, "Born in 1980"),
        "Bert's birthday": (3, 7, None),
        "Dora's birthday": (2, 29, None),
        "Eve's birthday": (2, 29, "Born in 2004"),
        "Smith, John \\ Jr.'s birthday": (1, 31, None),
        long_name + "'s birthday": (7, 14, "Born in 1955"),
    }
    summaries = [str(e["SUMMARY"]) for e in events]
    check(sorted(summaries) == sorted(expected), f"one event per person: {summaries}")
    check(len({str(e["UID"]) for e in events}) == len(events), "every UID differs")
    for event in events:
        summary = str(event["SUMMARY"])
        if summary not in expected:
            continue
        month, day, description = expected[summary]
        check(str(event.get("DESCRIPTION")) == str(description) if description else
              "DESCRIPTION" not in event, f"{summary}: description {event.get('DESCRIPTION')}")
        check("DTSTAMP" in event, f"{summary}: DTSTAMP")
        check(event["RRULE"]["FREQ"] == ["YEARLY"], f"{summary}: yearly")
        days = occurrences(event, 2023, 2030)
        if (month, day) == (2, 29):
            want = [datetime.date(y, 2, 29 if y % 4 == 0 else 28) for y in range(2023, 2031)]
        else:
            want = [datetime.date(y, month, day) for y in range(2023, 2031)]
        check(days == want, f"{summary}: once every year on its day: {days}")

    # Exporting again gives the same UIDs: a subscribed calendar updates, it does not double.
    again = read_calendar(run(home, "--export-ics", "-"))
    check({str(e["UID"]) for e in again} == {str(e["UID"]) for e in events}, "stable UIDs")

# With "leap day" on 1 March, a calendar shows 29 February birthdays there in common years, as
# the window does.
with tempfile.TemporaryDirectory() as home:
    with open(os.path.join(home, "tovan.tvd"), "w", encoding="utf-8", newline="") as f:
        f.write(HEADER + "2;29;Dora\r\n2;29;Eve;2004\r\n3;1;Finn;1990\r\n")
    with open(os.path.join(home, "tovan.ini"), "w", encoding="utf-8", newline="") as f:
        f.write("[look]\r\nleap day=2\r\n")
    events = read_calendar(run(home, "--export-ics", "-"))
    check(len(events) == 3, f"three events, not {len(events)}")
    for event in events:
        summary = str(event["SUMMARY"])
        leap = summary != "Finn's birthday"
        want = [datetime.date(y, 2, 29) if leap and y % 4 == 0 else datetime.date(y, 3, 1)
                for y in range(2023, 2031)]
        days = occurrences(event, 2023, 2030)
        check(days == want, f"{summary} with leap day on 1 March: {days}")

# The three address book shapes, imported and exported: every birthday comes through.
with tempfile.TemporaryDirectory() as home:
    for name in ("contacts-phone-2.1.vcf", "contacts-web-3.0.vcf", "contacts-desktop-4.0.vcf"):
        run(home, "--import", os.path.join(DATA, name))
    events = read_calendar(run(home, "--export-ics", "-"))
    starts = {str(e["SUMMARY"]): e.decoded("DTSTART") for e in events}
    for summary, start in [("Jürgen Müller's birthday", datetime.date(1975, 11, 2)),
                           ("Renée Lefèvre's birthday", datetime.date(1968, 2, 29)),
                           ("O'Brien, Siobhan's birthday", datetime.date(1990, 7, 4)),
                           ("Yuki Tanaka's birthday", datetime.date(2000, 12, 24)),
                           ("Dora's birthday", datetime.date(2000, 2, 29)),
                           ("Γιώργος Παπαδόπουλος's birthday", datetime.date(1964, 8, 9))]:
        check(starts.get(summary) == start, f"{summary}: starts {starts.get(summary)}")
    check(len(events) == 15, f"15 events from the three files, not {len(events)}")

for failure in failures:
    print("FAILED:", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
