#!/usr/bin/env python3
"""Fails when an include of a project header names anything but its path from
the repository root: "framework/core/time/Timer.h", never "time/Timer.h" or
"Timer.h". The include path holds the repository root only, so a path from
it says which library a header belongs to and cannot be shadowed.

  tools/includes/check_includes.py      (exit 1 and one line per fault)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TOP = ("platform", "framework", "game", "services", "adclient", "app", "bench", "tools")
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s*<([^>]+)>')


def faults(path):
    for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        where = f"{path.relative_to(ROOT)}:{n}"
        m = QUOTED.match(line)
        if m:
            name = m.group(1)
            target = ROOT / name
            if name.split("/")[0] not in TOP or ".." in name.split("/"):
                yield f"{where}: \"{name}\" is not a path from the repository root"
            elif not target.is_file():
                yield f"{where}: \"{name}\" names no file"
            elif (path.parent / name).is_file() and (path.parent / name).resolve() != target.resolve():
                yield f"{where}: \"{name}\" is shadowed by a file beside the includer"
            continue
        m = ANGLED.match(line)
        if m and m.group(1).split("/")[0] in TOP and (ROOT / m.group(1)).is_file():
            yield f"{where}: <{m.group(1)}> is a project header: include it in quotes"


def main():
    found = []
    for top in TOP:
        for path in sorted((ROOT / top).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                found.extend(faults(path))
    for f in found:
        print(f)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
