#!/usr/bin/env python3
"""Writes a project file as a TaskJuggler project with the same tasks, durations in working days,
links (finish-to-start and start-to-start, with their lags), fixed starts and holidays, to time the
two schedulers side by side on one plan and to compare their dates.

    bench/trl_to_tjp.py plan.trl plan.tjp && tj3 --no-reports plan.tjp
"""
import json
import sys

# TaskJuggler's working day: 8 hours, Monday to Friday. A day fraction of the plan is that share
# of these hours, so a fixed start at 0.5 is 13:00.
DAY_START_HOUR = 9
HOURS_PER_DAY = 8


def day(text):
    y, m, d = (int(part) for part in text.split("/"))
    return f"{y:04d}-{m:02d}-{d:02d}"


def name(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def moment(date_text, fraction):
    """A plan's day and day fraction as a TaskJuggler date. TaskJuggler schedules in whole hours
    by default, so the fraction is taken to the nearest hour."""
    minutes = round(fraction * HOURS_PER_DAY) * 60 + DAY_START_HOUR * 60
    return f"{day(date_text)}-{minutes // 60:02d}:{minutes % 60:02d}"


def prev_numbers(text):
    return [int(part) for part in text.split(",") if part.strip().isdigit()]


def gap(days):
    return f"{days:g}d"


class Converter:
    """Turns the rows of one plan into TaskJuggler task lines."""

    def __init__(self, project):
        self.project = project
        self.rows = {}     # task number -> row
        self.ids = {}      # task number -> absolute TaskJuggler id
        self.parents = {}  # task number -> the numbers of its ancestors
        self.fixed_ids = {}  # fixed start moment -> id of the milestone standing for it
        self.start_ids = {}  # parent's number -> id of the milestone at its own start
        self.needs = {}      # task number -> what placing it waits for
        self.shared = {}     # task number -> what it and every task below it wait for
        self.unexpressed = 0  # links TaskJuggler has no form for, written as plain ones
        self._collect(project["rows"], "", frozenset())

    def _collect(self, rows, prefix, ancestors):
        for row in rows:
            self.rows[row["no"]] = row
            self.ids[row["no"]] = f"{prefix}t{row['no']}"
            self.parents[row["no"]] = ancestors
            self._collect(row["children"], self.ids[row["no"]] + ".", ancestors | {row["no"]})

    def _may_wait_for(self, row, other):
        # A task may wait for any task but itself, its own ancestors and its descendants; Tarnel
        # drops the others when it opens the plan, and TaskJuggler refuses them.
        return other in self.ids and other != row["no"] and other not in self.parents[row["no"]] \
            and row["no"] not in self.parents[other]

    def _dependency(self, number, link):
        """The depends entry for a link given as (type, lag in working days)."""
        kind, lag = link
        if kind not in ("FS", "SS") or lag < 0:
            # TaskJuggler measures a gap only forwards and only to the dependent task's start.
            self.unexpressed += 1
            kind, lag = "FS", 0
        target = self.ids[number]
        onstart = kind == "SS"
        if onstart and self.rows[number]["children"]:
            # A parent starts where its own links and fixed start put it, even when all its
            # subtasks start later; a TaskJuggler container starts with its earliest subtask.
            # A milestone placed as the parent itself is placed stands for that start.
            target = self.start_ids.setdefault(number, f"start_of_t{number}")
            onstart = False
        elif onstart and self.rows[number]["days"] <= 0:
            # A zero-day task ends where it starts (in working time), and TaskJuggler 3.7 takes a
            # start link between two milestones of one container for a dependency loop.
            onstart = False
        attributes = (["onstart"] if onstart else []) + ([f"gaplength {gap(lag)}"] if lag > 0 else [])
        return f"{target} {{ {' '.join(attributes)} }}" if attributes else target

    def _fixed_start(self, date_text, fraction):
        key = moment(date_text, fraction)
        if key not in self.fixed_ids:
            self.fixed_ids[key] = f"fixed{len(self.fixed_ids) + 1}"
        return self.fixed_ids[key]

    def _needs(self, row, inherited_links, inherited_fixed):
        """What placing the task waits for: every link it holds or inherits, each number with the
        link the task itself gives it, else the nearest ancestor's; and the nearest fixed start
        (its own, else its nearest ancestor's), which is a lower bound of its start."""
        own = {entry["no"]: (entry["type"], entry["lag"]) for entry in row.get("prevLinks", [])}
        links = dict(inherited_links)
        for number in prev_numbers(row["prevTasks"]):
            if self._may_wait_for(row, number):
                links[number] = own.get(number, ("FS", 0))
        fixed = inherited_fixed
        if row.get("planningStartDate"):
            fixed = (row["planningStartDate"], row.get("planningStartTime") or 0)
        return links, fixed

    def _shared(self, row, inherited_links, inherited_fixed):
        """Computes, for the task and each of its descendants, what it waits for, and returns what
        the whole subtree shares: TaskJuggler passes a container's dependencies to every subtask
        and cannot take one back, so a container may hold only those."""
        links, fixed = self._needs(row, inherited_links, inherited_fixed)
        needs = {("link", n, link) for n, link in links.items()}
        if fixed:
            needs.add(("fixed", fixed))
        self.needs[row["no"]] = needs
        shared = set(needs)
        for child in row["children"]:
            shared &= self._shared(child, links, fixed)
        self.shared[row["no"]] = shared
        return shared

    def lines(self):
        project = self.project
        for row in project["rows"]:
            self._shared(row, {}, None)

        out = [f'project plan "plan" {day(project["projStartDate"])} +30y {{',
               '  timezone "UTC"',
               f"  dailyworkinghours {HOURS_PER_DAY}",
               f"  workinghours mon - fri {DAY_START_HOUR}:00 - {DAY_START_HOUR + HOURS_PER_DAY}:00",
               "  workinghours sat, sun off",
               "}"]
        out += [f'leaves holiday "{name(memo) or "holiday"}" {day(d)}'
                for d, memo in sorted(project["holidayMap"].items())]

        tasks = []

        def depends(needs):
            entries = [self._dependency(need[1], need[2])
                       for need in sorted(need for need in needs if need[0] == "link")]
            return entries + [self._fixed_start(*need[1]) for need in needs if need[0] == "fixed"]

        def write(rows, indent, written):
            for row in rows:
                pad = "  " * indent
                tasks.append(f'{pad}task t{row["no"]} "{name(row["task"])}" {{')
                # What every task below holds is written once here and inherited from here on.
                mine = self.shared[row["no"]] - written
                if mine:
                    tasks.append(f'{pad}  depends {", ".join(depends(mine))}')
                if not row["children"]:
                    tasks.append(f'{pad}  length {gap(row["days"])}' if row["days"] > 0
                                 else f"{pad}  milestone")
                write(row["children"], indent + 1, written | mine)
                tasks.append(f"{pad}}}")

        write(project["rows"], 0, frozenset())
        # Written after the tasks, whose links name the parents that need one; a parent's own
        # start may in turn wait for another parent's start.
        done = set()
        while len(done) < len(self.start_ids):
            number = min(set(self.start_ids) - done)
            done.add(number)
            needs = depends(self.needs[number])
            at = f'depends {", ".join(needs)}' if needs else f'start {day(project["projStartDate"])}'
            out.append(f'task {self.start_ids[number]} "start of t{number}" {{ {at} milestone }}')
        # A fixed start is a lower bound, not a date the task must keep: TaskJuggler's own start
        # attribute is hard once a task has predecessors, so a task waits for a milestone there.
        for at, ident in sorted(self.fixed_ids.items(), key=lambda item: int(item[1][len("fixed"):])):
            out.append(f'task {ident} "fixed start {at}" {{ start {at} milestone }}')
        return out + tasks


def convert(project):
    """The TaskJuggler project text of a plan, with a warning on standard error for what it cannot
    carry over."""
    converter = Converter(project)
    text = "\n".join(converter.lines()) + "\n"
    if converter.unexpressed:
        print(f"trl_to_tjp: {converter.unexpressed} links are finish-to-finish, start-to-finish or "
              "have a lead, which TaskJuggler cannot express; written as plain links", file=sys.stderr)
    if project.get("dayOnMap"):
        print(f"trl_to_tjp: {len(project['dayOnMap'])} working weekend days left out; TaskJuggler's "
              "working hours are the same every week", file=sys.stderr)
    return text


def main(source, target):
    with open(source, encoding="utf-8") as f:
        project = json.load(f)
    with open(target, "w", encoding="utf-8") as f:
        f.write(convert(project))


if __name__ == "__main__":
    main(*sys.argv[1:3])
