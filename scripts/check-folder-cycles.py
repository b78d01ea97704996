#!/usr/bin/env python3
"""Refuses an include cycle between source folders. The module order already keeps modules
apart, but a folder can hold a file outside its module (an executable's main()), and a cycle
through such a file would still build."""
import os
import re
import sys

ROOTS = ["engine", "framework", "analytics", "game", "backends", "app", "support"]
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+/[^"]+)"')


def folder_includes():
    edges = {}
    for root in ROOTS:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                with open(os.path.join(folder, name), errors="replace") as source:
                    for line in source:
                        match = INCLUDE.match(line)
                        if match and os.path.dirname(match.group(1)) != folder:
                            edges.setdefault(folder, set()).add(os.path.dirname(match.group(1)))
    return edges


def find_cycle(edges):
    state = {}
    path = []

    def visit(folder):
        state[folder] = "open"
        path.append(folder)
        for used in sorted(edges.get(folder, ())):
            if state.get(used) == "open":
                return path[path.index(used):] + [used]
            if used not in state:
                found = visit(used)
                if found:
                    return found
        path.pop()
        state[folder] = "done"
        return None

    for folder in sorted(edges):
        if folder not in state:
            found = visit(folder)
            if found:
                return found
    return None


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    cycle = find_cycle(folder_includes())
    if cycle:
        print("check-folder-cycles: these folders include each other: " + " -> ".join(cycle))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
