#!/usr/bin/env python3
"""Writes a project file as a TaskJuggler project with the same tasks, durations in working days,
predecessors and holidays, and the fixed starts of tasks without predecessors, to time the two
schedulers side by side on one plan.

    bench/trl_to_tjp.py plan.trl plan.tjp && tj3 --no-reports plan.tjp
"""
import json
import sys


def main(source, target):
    with open(source, encoding="utf-8") as f:
        project = json.load(f)
    ids = {}      # task number -> absolute TaskJuggler id
    parents = {}  # task number -> the numbers of its ancestors

    def collect(rows, prefix, ancestors):
        for row in rows:
            ids[row["no"]] = f"{prefix}t{row['no']}"
            parents[row["no"]] = ancestors
            collect(row["children"], ids[row["no"]] + ".", ancestors | {row["no"]})

    collect(project["rows"], "", frozenset())

    def day(text):
        y, m, d = (int(part) for part in text.split("/"))
        return f"{y:04d}-{m:02d}-{d:02d}"

    def name(text):
        return text.replace("\\", "\\\\").replace('"', '\\"')

    lines = [f'project plan "plan" {day(project["projStartDate"])} +30y {{ timezone "UTC" }}']
    lines += [f'leaves holiday "{name(memo) or "holiday"}" {day(d)}'
              for d, memo in sorted(project["holidayMap"].items())]

    # A task inherits its ancestors' dependencies, and TaskJuggler refuses one given twice.
    def write(rows, indent, inherited):
        for row in rows:
            pad = "  " * indent
            lines.append(f'{pad}task t{row["no"]} "{name(row["task"])}" {{')
            # A task may wait for any task but its own ancestors and descendants.
            depends = []
            for part in row["prevTasks"].split(","):
                if not part.strip().isdigit():
                    continue
                other = int(part)
                if other in ids and other != row["no"] and other not in parents[row["no"]] \
                        and row["no"] not in parents[other] and ids[other] not in inherited \
                        and ids[other] not in depends:
                    depends.append(ids[other])
            if depends:
                lines.append(f'{pad}  depends {", ".join(depends)}')
            # TaskJuggler takes a fixed start as a hard bound that predecessors may not push.
            if row.get("planningStartDate") and not depends and not inherited:
                lines.append(f'{pad}  start {day(row["planningStartDate"])}')
            if not row["children"]:
                lines.append(f'{pad}  length {row["days"]}d' if row["days"] > 0 else f"{pad}  milestone")
            write(row["children"], indent + 1, inherited | set(depends))
            lines.append(f"{pad}}}")

    write(project["rows"], 0, frozenset())
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:3])
