#!/usr/bin/env python3
"""Finds an element in the layout the program writes (e2e/hook/LayoutProbe.cpp)
and prints its centre as "X Y".

    layout.py LAYOUT_FILE TERM...

Each term is FIELD=VALUE (equal) or FIELD~REGEX (search), and all must hold.
Fields: window, class, name (object name), access (accessible name), text,
tip (tooltip), desc (accessible description), any (name, accessible name, text or tooltip). A term "#N" takes
the N-th match (from 0) instead of the first. Exits 1 when nothing matches.
"""
import re
import sys

FIELDS = ["x", "y", "w", "h", "window", "class", "name", "access", "text", "tip", "desc"]


def rows(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == len(FIELDS):
                row = dict(zip(FIELDS, parts))
                row["any"] = [row["name"], row["access"], row["text"], row["tip"]]
                yield row


def holds(row, term):
    m = re.match(r"^(\w+)([=~])(.*)$", term, re.S)
    if not m:
        raise SystemExit("bad term: " + term)
    field, op, value = m.groups()
    values = row[field] if field == "any" else [row[field]]
    if op == "=":
        return value in values
    return any(re.search(value, v) for v in values)


def main():
    path, terms = sys.argv[1], sys.argv[2:]
    index = 0
    if terms and terms[-1].startswith("#"):
        index = int(terms.pop()[1:])
    try:
        found = [r for r in rows(path) if int(r["w"]) > 0 and all(holds(r, t) for t in terms)]
    except FileNotFoundError:
        return 1
    if len(found) <= index:
        return 1
    r = found[index]
    print(int(r["x"]) + int(r["w"]) // 2, int(r["y"]) + int(r["h"]) // 2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
