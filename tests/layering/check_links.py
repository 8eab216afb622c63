#!/usr/bin/env python3
"""Fails when a library uses a symbol that only a library above it defines.

The include check (check_layering.py) cannot see a member of a lower folder's
class defined in a higher folder, or a function declared by hand: both link
a lower library to a higher one. This check reads the libraries themselves.
Each argument names one library, lowest first, as <folder>=<path of the
static library>; for every library, each undefined symbol that no library at
or below its place defines but a library above it does is a fault.

Usage: check_links.py <folder>=<library> ...
"""
import subprocess
import sys


def symbols(library):
    """(defined, undefined) global symbol names of a static library."""
    output = subprocess.run(["nm", "-g", "--format=posix", library], check=True,
                            capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in output.splitlines():
        fields = line.split()
        # "name type [value size]"; member headers ("lib.a[x.o]:") have one field.
        if len(fields) < 2 or fields[0].endswith(":"):
            continue
        name, kind = fields[0], fields[1]
        if kind == "U":
            undefined.add(name)
        elif kind not in ("w", "v"):
            defined.add(name)
    return defined, undefined


def demangled(name):
    result = subprocess.run(["c++filt", name], capture_output=True, text=True)
    return result.stdout.strip() or name


def check(libraries):
    tables = [(folder, path) + symbols(path) for folder, path in libraries]
    faults = []
    below = set()
    for rank, (folder, _path, defined, undefined) in enumerate(tables):
        below |= defined
        for name in sorted(undefined - below):
            owners = [other for other, _p, theirs, _u in tables[rank + 1:] if name in theirs]
            if owners:
                faults.append("%s uses %s, defined in %s above it" %
                              (folder, demangled(name), ", ".join(owners)))
    return faults


def main(arguments):
    libraries = []
    for argument in arguments:
        folder, separator, path = argument.partition("=")
        if not separator:
            print("not <folder>=<library>: %s" % argument)
            return 2
        libraries.append((folder, path))
    faults = check(libraries)
    for fault in faults:
        print(fault)
    if faults:
        print("%d upward link(s)" % len(faults))
        return 1
    print("%d libraries link only downwards" % len(libraries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
