#!/usr/bin/env python3
"""Checks that the CTest groups of a gtest binary hold each of its tests once.

    check_groups.py <binary> <filter> [<filter>...]

Lists the binary's tests, then the tests each group's filter selects, and
fails naming every test that no group runs or that two groups run.
"""
import collections
import subprocess
import sys


def listed(binary, *arguments):
    output = subprocess.run([binary, "--gtest_list_tests", *arguments], check=True,
                            capture_output=True, text=True).stdout
    names, suite = [], ""
    for line in output.splitlines():
        if not line.strip() or line.startswith("Running main()"):
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


def main():
    binary, filters = sys.argv[1], sys.argv[2:]
    every = listed(binary)
    runs = collections.Counter()
    for pattern in filters:
        runs.update(listed(binary, "--gtest_filter=" + pattern))
    missing = [name for name in every if runs[name] == 0]
    twice = [name for name in every if runs[name] > 1]
    for name in missing:
        print("run by no group:", name)
    for name in twice:
        print("run by %d groups:" % runs[name], name)
    print("%d tests, %d groups" % (len(every), len(filters)))
    return 1 if missing or twice or not every else 0


if __name__ == "__main__":
    sys.exit(main())
