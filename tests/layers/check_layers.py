#!/usr/bin/env python3
"""Fails when a source, a test or a build file reaches a layer it must not.

The layers point downward: engine <- document <- platform <- table, diagram <- shell. A file of a
layer (src/LAYER or tests/LAYER) includes only files of its own layer and the layers below; a
library or test executable of a layer links only those; engine and document use no Qt.

Inside the document layer the rooms have directions too: the plain text helpers (text/) need no
other room; reading and writing project files (file/) and the recovery copies (recovery/) never
reach the editing commands (editing/) or the exchange formats (exchange/); exchange/ and editing/
never reach each other; nothing but the command line itself includes commandline/. Tests may
bring rooms together."""
import re
import sys
from pathlib import Path

BELOW = {
    "engine": set(),
    "document": {"engine"},
    "platform": {"engine", "document"},
    "table": {"engine", "document", "platform"},
    "diagram": {"engine", "document", "platform"},
    "shell": {"engine", "document", "platform", "table", "diagram"},
}
WITHOUT_QT = {"engine", "document"}
# The rooms of the document layer ("" is the document itself) and the rooms each may include.
ROOMS = {
    "": {"", "file", "exchange", "editing", "text"},
    "text": {"text"},
    "file": {"", "file", "text"},
    "recovery": {"", "file", "recovery", "text"},
    "exchange": {"", "exchange", "file", "text"},
    "editing": {"", "editing", "file", "text"},
    "commandline": {"", "commandline", "exchange", "editing", "file", "recovery", "text"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
LIBRARY = re.compile(r"\btarnel_(" + "|".join(BELOW) + r")\b")


def layer_of(path, root):
    """The layer a file under src/ or tests/ belongs to, or None."""
    parts = path.resolve().relative_to(root).parts
    if len(parts) > 1 and parts[0] in ("src", "tests") and parts[1] in BELOW:
        return parts[1]
    return None


def room_of(path, root):
    """The room of a source file of the document layer, else None (tests may bring rooms together)."""
    parts = path.resolve().relative_to(root).parts
    if len(parts) > 2 and parts[0] == "src" and parts[1] == "document":
        return parts[2] if len(parts) > 3 and parts[2] in ROOMS else ""
    return None


def included_file(including, name, root):
    """A quoted include, found beside the including file, then under tests/ and src/."""
    for folder in (including.parent, root / "tests", root / "src"):
        candidate = folder / name
        if candidate.is_file():
            return candidate
    return None


def included_layer(including, name, root):
    """The layer of a quoted include."""
    found = included_file(including, name, root)
    if found:
        return layer_of(found, root)
    first = Path(name).parts[0]
    return first if first in BELOW else None


def problems(root):
    for top in ("src", "tests"):
        for layer in BELOW:
            folder = root / top / layer
            allowed = BELOW[layer] | {layer}
            for path in sorted(folder.rglob("*")):
                where = path.relative_to(root)
                if path.suffix in (".h", ".cpp"):
                    text = path.read_text(encoding="utf-8")
                    for match in INCLUDE.finditer(text):
                        line = text.count("\n", 0, match.start()) + 1
                        kind, name = match.groups()
                        if kind == "<":
                            if layer in WITHOUT_QT and name.startswith("Q"):
                                yield f"{where}:{line}: {layer} uses Qt: <{name}>"
                            continue
                        target = included_layer(path, name, root)
                        if target and target not in allowed:
                            yield f"{where}:{line}: {layer} includes {target}: \"{name}\""
                        room = room_of(path, root)
                        found = included_file(path, name, root)
                        target_room = room_of(found, root) if found else None
                        if room is not None and target_room is not None and target_room not in ROOMS[room]:
                            yield (f"{where}:{line}: document/{room or '.'} includes "
                                   f"document/{target_room or '.'}: \"{name}\"")
                elif path.name == "CMakeLists.txt":
                    text = path.read_text(encoding="utf-8")
                    for match in LIBRARY.finditer(text):
                        line = text.count("\n", 0, match.start()) + 1
                        if match.group(1) not in allowed:
                            yield f"{where}:{line}: {layer} links tarnel_{match.group(1)}"
                    if layer in WITHOUT_QT and "Qt6" in text:
                        yield f"{where}: {layer} links Qt"


def main():
    root = Path(sys.argv[1]).resolve()
    found = list(problems(root))
    for problem in found:
        print(problem)
    print(f"{len(found)} places reach a layer they must not" if found else "every layer points downward")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
