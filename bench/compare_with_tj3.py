#!/usr/bin/env python3
"""Schedules generated plans with Tarnel and with TaskJuggler (tj3) and compares the planned start and
end day of every leaf task. Each plan gets a share of its leaves' own links typed start-to-start or
finish-to-start with a lag of 0 to 3 working days, so the two schedulers check each other's link
rules, lags, inheritance, fixed starts and holidays. Exits with 1 when any leaf differs.

    bench/compare_with_tj3.py [--build build/release] [--sizes 200,2000] [--seeds 1,2,3] [--share 0.3]
                              [--milestones 0.02] [--half-days] [--keep DIR]
    bench/compare_with_tj3.py [--build build/release] [--keep DIR] PLAN.trl...

Given plans are compared as they are, without generating or changing any.
"""
import argparse
import copy
import csv
import datetime
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

# The converter sits beside this script; no bytecode folder is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import trl_to_tjp  # noqa: E402

REPORT = """
taskreport leaf_dates "leaf_dates" {
  formats csv
  timezone "UTC"
  timeformat "%Y-%m-%d %H:%M"
  columns id, start, end
  hidetask ~isleaf()
}
"""

SHOWN = 15  # disagreements listed per plan
DAY_START = trl_to_tjp.DAY_START_HOUR * 60
DAY_END = (trl_to_tjp.DAY_START_HOUR + trl_to_tjp.HOURS_PER_DAY) * 60
ONE_DAY = datetime.timedelta(days=1)


def prev_numbers(text):
    return [int(part) for part in text.split(",") if part.strip().isdigit()]


def each_row(rows, parent=None):
    for row in rows:
        yield row, parent
        yield from each_row(row["children"], row)


def prepare(base, seed, share, milestone_share, half_days):
    """The plan both schedulers get, with the random choices of one seed."""
    plan = copy.deepcopy(base)
    pick = random.Random(seed)
    # Only the planned schedule is compared, and actual dates would only move the forecast.
    # TaskJuggler's working hours are the same every week, so working weekend days go too.
    plan["dayOnMap"] = {}
    for row, parent in each_row(plan["rows"]):
        row.pop("actualStartDate", None)
        row.pop("actualEndDate", None)
        if row["children"]:
            continue
        # Whole days, rounded either way, keep every end at the end of a working day, where the
        # two tools name days differently. Half days (4 of TaskJuggler's 8 hours) can be kept;
        # fixed starts at half a day always are.
        if not half_days and row["days"] != int(row["days"]):
            row["days"] = max(1, int(row["days"]) + pick.choice((0, 1)))
        # A few zero-day tasks, whose end is a moment rather than a day in both tools.
        if pick.random() < milestone_share:
            row["days"] = 0
        # Only the leaf's own links: those it shares with its parent are the parent's, and every
        # subtask keeps the parent's link to them.
        inherited = set(prev_numbers(parent["prevTasks"])) if parent else set()
        links = []
        for number in prev_numbers(row["prevTasks"]):
            if number in inherited or pick.random() >= share:
                continue
            kind = pick.choice(("SS", "FS"))
            # A finish-to-start link without lag is a plain one, which the file keeps in prevTasks only.
            lag = pick.randint(0, 3) if kind == "SS" else pick.randint(1, 3)
            links.append({"no": number, "type": kind, "lag": lag})
        if links:
            row["prevLinks"] = links
    return plan


class Calendar:
    """The plan's calendar as TaskJuggler is given it, and where the two tools' dates meet.

    TaskJuggler gives moments: a task following one that ends on a Friday starts at that Friday's
    17:00 (the end of its working hours), a task of whole days ends at 17:00 of its last working
    day, and a zero-day task sits at the moment it follows. Tarnel names days with a fraction of
    the working day: a start at the end of a day becomes 0 on the next calendar day, even when
    that is a Saturday; a task with work ends on the working day its work ends; and a zero-day
    task ends at its start, named as the end of the calendar day before, or of the start day
    itself when that is a day off, since laying no work still steps over that one day off (after
    a Friday's end it starts and ends on "Saturday", and a task linked to its end starts on
    "Sunday"). Days named on days off thus depend on the road each tool took, while the working
    time does not. So both tools' dates are read as working days: a start as the working day on
    which the work begins, an end as the last working day whose work is done by then."""

    def __init__(self, plan):
        self.holidays = {datetime.date(*map(int, d.split("/"))) for d in plan["holidayMap"]}

    def is_working(self, d):
        return d.weekday() < 5 and d not in self.holidays

    def first_working(self, d):
        while not self.is_working(d):
            d += ONE_DAY
        return d

    def last_working(self, d):
        while not self.is_working(d):
            d -= ONE_DAY
        return d

    @staticmethod
    def parse(text):
        date_text, time_text = text.split()
        hour, minute = map(int, time_text.split(":"))
        return datetime.date.fromisoformat(date_text), hour * 60 + minute

    def tj3_work_start(self, text):
        """A start at or after the end of the working hours begins work on a later day."""
        d, minutes = self.parse(text)
        return self.first_working(d + ONE_DAY if minutes >= DAY_END else d)

    def tj3_work_end(self, text):
        """An end at or before the start of the working hours (00:00 included, TaskJuggler's
        exclusive end of the day before) finishes no work on its own day."""
        d, minutes = self.parse(text)
        return self.last_working(d - ONE_DAY if minutes <= DAY_START else d)


def tarnel_day(text):
    return datetime.date(*map(int, text.split("/")))


def run_tarnel(tarnel, trl, calendar):
    """Each task's (first working day, last working day, the planned dates as Tarnel names them);
    none for a task it could not place."""
    result = subprocess.run([tarnel, "--schedule-json", trl], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"tarnel failed on {trl}: {result.stderr.strip()}")
    dates = {}
    for row in json.loads(result.stdout)["rows"]:
        if row.get("planningRealStartDate") and row.get("planningRealEndDate"):
            start, end = tarnel_day(row["planningRealStartDate"]), tarnel_day(row["planningRealEndDate"])
            # A start fraction is below 1 (one at the very end of a day is the next day's 0), so
            # work begins on the start day unless that is a day off.
            dates[row["no"]] = (calendar.first_working(start), calendar.last_working(end),
                                f"{start:%Y/%m/%d} to {end:%Y/%m/%d}")
    return dates


def run_tj3(tjp, out_dir, calendar):
    """Each task's (first working day, last working day, the dates as TaskJuggler gives them)."""
    result = subprocess.run(["tj3", "--silent", "--no-color", "-o", out_dir, tjp],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"tj3 failed on {tjp}:\n{result.stdout}{result.stderr}")
    dates = {}
    with open(os.path.join(out_dir, "leaf_dates.csv"), encoding="utf-8") as f:
        rows = csv.reader(f, delimiter=";")
        next(rows)
        for ident, start, end in rows:
            # Ids are absolute ("t1.t2.t5"); the milestones standing for fixed starts and parents'
            # starts are not the plan's tasks.
            own = ident.rsplit(".", 1)[-1]
            if own.startswith("t") and own[1:].isdigit():
                number = int(own[1:])
                dates[number] = (calendar.tj3_work_start(start), calendar.tj3_work_end(end),
                                 f"{start} to {end}")
    return dates


def links_text(row):
    """The leaf's links as the predecessor cell shows them, and its fixed start."""
    typed = {link["no"]: link for link in row.get("prevLinks", [])}
    parts = []
    for number in prev_numbers(row["prevTasks"]):
        link = typed.get(number)
        parts.append(f"{number}{link['type']}{link['lag']:+g}" if link else str(number))
    text = ",".join(parts) or "none"
    if row.get("planningStartDate"):
        text += f"; fixed start {row['planningStartDate']} at {row.get('planningStartTime') or 0:g}"
    return text


def run_both(tarnel, plan, stem, label):
    """Schedules one plan with both tools, files beside `stem`, and gives how many leaves differ."""
    with open(stem + ".trl", "w", encoding="utf-8") as f:
        json.dump(plan, f, ensure_ascii=False)
    with open(stem + ".tjp", "w", encoding="utf-8") as f:
        f.write(trl_to_tjp.convert(plan) + REPORT)
    report_dir = stem + "-report"
    os.makedirs(report_dir, exist_ok=True)

    calendar = Calendar(plan)
    ours = run_tarnel(tarnel, stem + ".trl", calendar)
    theirs = run_tj3(stem + ".tjp", report_dir, calendar)

    def work(number, dates, part):
        return dates[number][part] if number in dates else None

    def shown(dates):
        return f"{dates[2]} (works {dates[0]:%Y/%m/%d} to {dates[1]:%Y/%m/%d})" if dates else "not placed"

    leaves = [row for row, _ in each_row(plan["rows"]) if not row["children"]]
    typed = sum(len(row.get("prevLinks", [])) for row in leaves)
    zero_days = sum(1 for row in leaves if row["days"] == 0)
    differing = [row for row in leaves
                 if any(work(row["no"], ours, part) != work(row["no"], theirs, part) for part in (0, 1))]
    ends_differing = sum(1 for row in differing if work(row["no"], ours, 1) != work(row["no"], theirs, 1))
    print(f"{label}: {len(leaves) - len(differing)} of {len(leaves)} leaves agree; {ends_differing} end on "
          f"another day, {len(differing) - ends_differing} only start on another day "
          f"({typed} typed links, {zero_days} zero-day leaves)")
    for row in differing[:SHOWN]:
        print(f"  task {row['no']} ({row['days']:g} days): tarnel {shown(ours.get(row['no']))}; "
              f"tj3 {shown(theirs.get(row['no']))}; links {links_text(row)}")
    if len(differing) > SHOWN:
        print(f"  ... and {len(differing) - SHOWN} more")
    return len(differing)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(
        description="Compares the planned dates of Tarnel and TaskJuggler (tj3) leaf by leaf.")
    parser.add_argument("--build", default=os.path.join(root, "build", "release"),
                        help="build folder holding bench/make_project_file and src/shell/tarnel")
    parser.add_argument("--sizes", default="200,2000", help="task counts of the generated plans")
    parser.add_argument("--seeds", default="1,2,3", help="one plan per size and seed")
    parser.add_argument("--share", type=float, default=0.3, help="share of the leaves' own links typed")
    parser.add_argument("--milestones", type=float, default=0.02, help="share of leaves made zero-day")
    parser.add_argument("--half-days", action="store_true", help="keep the generated half-day durations")
    parser.add_argument("--keep", help="folder to keep the plans, TaskJuggler files and reports in")
    parser.add_argument("plans", nargs="*", help="plans to compare as they are instead of generated ones")
    args = parser.parse_args()

    generator = os.path.join(args.build, "bench", "make_project_file")
    tarnel = os.path.join(args.build, "src", "shell", "tarnel")
    for program in (generator, tarnel):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build the targets make_project_file and tarnel")

    work = args.keep or tempfile.mkdtemp(prefix="tarnel-tj3-")
    os.makedirs(work, exist_ok=True)
    differing = 0
    for path in args.plans:
        with open(path, encoding="utf-8") as f:
            plan = json.load(f)
        stem = os.path.join(work, "given-" + os.path.splitext(os.path.basename(path))[0])
        differing += run_both(tarnel, plan, stem, path)
    for size in ([] if args.plans else (int(s) for s in args.sizes.split(","))):
        base_file = os.path.join(work, f"generated{size}.trl")
        subprocess.run([generator, str(size), base_file], check=True)
        with open(base_file, encoding="utf-8") as f:
            base = json.load(f)
        for seed in (int(s) for s in args.seeds.split(",")):
            plan = prepare(base, seed, args.share, args.milestones, args.half_days)
            differing += run_both(tarnel, plan, os.path.join(work, f"plan{size}-{seed}"),
                                  f"{size} tasks, seed {seed}")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
