#!/usr/bin/env python3
"""Reads a delimited text file with Python's csv module, as an independent
check of the export: read_csv.py FILE DELIMITER QUOTE ESCAPE (each a decimal
byte value, 0 for none). Prints one line per record, each value as the hex of
its UTF-8 bytes, values separated by blanks ("-" for an empty value)."""
import csv
import sys


def main():
    path, delimiter, quote, escape = sys.argv[1], *map(int, sys.argv[2:5])
    options = {"delimiter": chr(delimiter), "doublequote": False, "strict": True}
    if quote:
        options["quotechar"] = chr(quote)
    else:
        options["quoting"] = csv.QUOTE_NONE
    if escape:
        options["escapechar"] = chr(escape)
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.reader(f, **options):
            print(" ".join(v.encode("utf-8").hex() or "-" for v in row))


main()
