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
folders.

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
                if relative.startswith("bench/"):
                    continue  # benchmarks may measure any layer
                own = folder_of(relative[len("tests/"):] if is_test else relative)
                if own is None:
                    continue  # shared test folders (tests/common, ...)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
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
