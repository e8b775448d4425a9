#!/usr/bin/env python3
"""Fails when a user-visible text of the interface has no English translation, or when a menu's
key (文件(&F)) is lost in its English text.

The texts are those lupdate finds in the sources, the message templates of the document layer,
and the prompts the document commands show (written prompt("…")); the last two reach the
translation through their own functions."""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def messages(ts_file):
    """(context, source) -> translation text, or None when it is missing or unfinished."""
    found = {}
    for context in ElementTree.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            done = translation is not None and translation.get("type") is None and translation.text
            found[(name, message.findtext("source"))] = translation.text if done else None
    return found


def unescaped(literal):
    """The text of a C++ string literal that escapes only newlines, backslashes and quotes."""
    return re.sub(r"\\(.)", lambda match: "\n" if match.group(1) == "n" else match.group(1), literal)


def document_templates(source_dir):
    pattern = re.compile(r'translated\("((?:[^"\\]|\\.)*)"')
    for path in sorted((source_dir / "src" / "document").rglob("*.cpp")):
        for literal in pattern.findall(path.read_text(encoding="utf-8")):
            yield ("tarnel::Document", unescaped(literal))


def prompts(source_dir):
    pattern = re.compile(r'\bprompt\("((?:[^"\\]|\\.)*)"\)')
    for path in sorted((source_dir / "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            for literal in pattern.findall(path.read_text(encoding="utf-8")):
                if literal:
                    yield ("tarnel::DocumentUi", unescaped(literal))


def main():
    source_dir, lupdate = Path(sys.argv[1]), sys.argv[2]
    ours = messages(source_dir / "translations" / "tarnel_en.ts")
    with tempfile.TemporaryDirectory() as scratch:
        found_ts = Path(scratch) / "found.ts"
        subprocess.run([lupdate, "-silent", str(source_dir / "src"), "-ts", str(found_ts)], check=True)
        wanted = set(messages(found_ts)) | set(document_templates(source_dir)) | set(prompts(source_dir))
    missing = sorted(key for key in wanted if not ours.get(key))
    for context, source in missing:
        print(f"no English translation: {context}: {source}")
    # A menu's key, written 文件(&F), stays a key in English: &File.
    unmarked = sorted(key for key in wanted if ours.get(key) and re.search(r"\(&.\)", key[1])
                      and not re.search(r"&[^&\s]", ours[key]))
    for context, source in unmarked:
        print(f"menu key lost in English: {context}: {source}")
    print(f"{len(wanted) - len(missing)} of {len(wanted)} texts translated")
    return 1 if missing or unmarked else 0


if __name__ == "__main__":
    sys.exit(main())
