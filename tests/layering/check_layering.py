#!/usr/bin/env python3
"""Fails when a source file includes a folder that lies above its own.

The folders, lowest first: foundation, helpviewer (the help viewer program,
which uses only foundation-level code), twaindsm (the TWAIN data-source
manager library over SANE), catalog/xbase, catalog, sqlstore, app,
the window modules (admin, browser, editor with editor/operations, intake,
textio), program. A file may include headers of its own folder and of folders
below it; resources/ holds pictures that any folder may include. A test folder
tests/<folder> follows the rules of <folder>, and may also include program/
(its binary may start the whole program) and headers of the shared test
folders. No file of the project (benchmarks and shared test folders included)
includes a header by an absolute path: it would build only on the machine that
has that file.

Usage: check_layering.py <project root>
"""
import os
import re
import sys

ORDER = ["foundation", "helpviewer", "twaindsm", "catalog/xbase", "catalog", "sqlstore", "app",
         "admin", "browser", "editor", "intake", "textio", "program"]
RANK = {name: rank for rank, name in enumerate(ORDER)}
SOURCE_SUFFIXES = (".h", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(relative):
    """The layered folder a path ("catalog/xbase/dbf.h") belongs to, or None."""
    parts = relative.split("/")
    if len(parts) >= 2 and "/".join(parts[:2]) in RANK:
        return "/".join(parts[:2])
    if parts[0] in RANK:
        return parts[0]
    return None


def check(root):
    faults = []
    for top in ORDER + ["tests", "bench"]:
        if "/" in top:
            continue
        base = os.path.join(root, top)
        for folder, _dirs, files in os.walk(base):
            for name in files:
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                is_test = relative.startswith("tests/")
                # Benchmarks may measure any layer; shared test folders
                # (tests/common, ...) belong to none.
                own = None
                if not relative.startswith("bench/"):
                    own = folder_of(relative[len("tests/"):] if is_test else relative)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        if match.group(1).startswith("/"):
                            faults.append("%s:%d: includes %s by an absolute path"
                                          % (relative, number, match.group(1)))
                            continue
                        if own is None:
                            continue
                        target = folder_of(match.group(1))
                        if target is None:
                            continue
                        if is_test and target == "program":
                            continue
                        if RANK[target] > RANK[own]:
                            faults.append("%s:%d: %s includes %s, which lies above it"
                                          % (relative, number, own, match.group(1)))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = check(root)
    for fault in faults:
        print(fault)
    print("%d layering faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
