#!/usr/bin/env python3
"""Rewrites every quoted include of a project header to its path from the
repository root, as the compiler resolved it before: the including file's own
folder first, then the library roots that were on the include path.

  tools/includes/root_includes.py [--dry-run]
  tools/includes/root_includes.py --deps BUILD_DIR OUT.json

--deps writes, for every translation unit of a configured build, the project
headers the compiler opens; the same file taken before and after the rewrite
shows that no include resolves differently.

An include that two roots could answer is reported and left alone: the old
search order decided it, and a reader must now say which one is meant. Kept
for later readers of the history; tools/includes/check_includes.py is what CI
runs.
"""
import argparse
import json
import shlex
import subprocess
from concurrent.futures import ThreadPoolExecutor
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The folders that were on the include path, one per library target.
LIBRARY_ROOTS = [
    "platform", "framework/core", "framework/data", "framework/ui",
    "framework/guide", "services/platform", "services/analytics", "adclient",
    "game/flow", "game/battle", "tools/pack",
]
SOURCE_DIRS = LIBRARY_ROOTS + ["app", "bench", "tools"]
INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(".*)$')


def project_files():
    seen = set()
    for d in SOURCE_DIRS:
        for p in sorted((ROOT / d).rglob("*")):
            if p.suffix in (".h", ".cpp") and p not in seen:
                seen.add(p)
                yield p


def resolve(including, name):
    """Every file the quoted name could mean from `including`, in search order."""
    found = []
    for base in [including.parent] + [ROOT / r for r in LIBRARY_ROOTS] + [ROOT]:
        cand = (base / name).resolve()
        if cand.is_file() and cand not in found:
            found.append(cand)
    return found


def headers_opened(entry):
    argv = shlex.split(entry["command"])
    # Drop the object output and ask for the dependency list instead.
    i = argv.index("-o")
    del argv[i:i + 2]
    argv[argv.index("-c")] = "-M"
    out = subprocess.run(argv, cwd=entry["directory"], capture_output=True,
                         text=True, check=True).stdout
    deps = out.replace("\\\n", " ").split(":", 1)[1].split()
    root = str(ROOT) + "/"
    return sorted(str(pathlib.Path(d).resolve()) .removeprefix(root)
                  for d in deps if str(pathlib.Path(d).resolve()).startswith(root))


def write_deps(build_dir, out_path):
    entries = json.loads((pathlib.Path(build_dir) / "compile_commands.json").read_text())
    with ThreadPoolExecutor() as pool:
        sets = list(pool.map(headers_opened, entries))
    table = {str(pathlib.Path(e["file"]).resolve().relative_to(ROOT)): s
             for e, s in zip(entries, sets)}
    pathlib.Path(out_path).write_text(json.dumps(table, indent=1, sort_keys=True))
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dry-run", action="store_true")
    ap.add_argument("--deps", nargs=2, metavar=("BUILD_DIR", "OUT"))
    args = ap.parse_args()
    if args.deps:
        return write_deps(*args.deps)
    ambiguous = []
    changed = 0
    for path in project_files():
        lines = path.read_text().splitlines(keepends=True)
        out = []
        for n, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                out.append(line)
                continue
            found = resolve(path, m.group(2))
            # The including file's own folder wins, as it did for the compiler.
            local = (path.parent / m.group(2)).resolve()
            if local.is_file():
                target = local
            elif len(found) == 1:
                target = found[0]
            else:
                if found:
                    ambiguous.append(f"{path.relative_to(ROOT)}:{n}: {m.group(2)} -> "
                                     + ", ".join(str(f.relative_to(ROOT)) for f in found))
                out.append(line)
                continue
            rel = target.relative_to(ROOT).as_posix()
            if rel != m.group(2):
                changed += 1
            out.append(f"{m.group(1)}{rel}{m.group(3)}\n" if line.endswith("\n")
                       else f"{m.group(1)}{rel}{m.group(3)}")
        if not args.dry_run:
            text = "".join(out)
            if text != "".join(lines):
                path.write_text(text)
    for a in ambiguous:
        print("ambiguous:", a, file=sys.stderr)
    print(f"{changed} include lines rewritten", file=sys.stderr)
    return 1 if ambiguous else 0


if __name__ == "__main__":
    sys.exit(main())
