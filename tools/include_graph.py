#!/usr/bin/env python3
"""Prints which top folders of the game include which, and fails on a cycle.

Usage: tools/include_graph.py [--detail FROM TO] [ROOT]

Every `#include "folder/..."` in a .h or .cpp file of a top folder is an edge
from that folder to `folder`. The graph is printed one folder a line with the
folders it includes and how many includes each edge has. The exit status is
1 when the folders form a cycle (the cycle is printed), else 0. With
`--detail FROM TO` the includes making that one edge are listed.
"""
import os
import re
import sys

FOLDERS = ["platform", "sqlite", "engine", "standins", "server", "net", "core", "presentation", "farm",
           "gacha", "costume", "collection", "economy", "services", "title", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def edges(root):
    graph = {f: {} for f in FOLDERS}
    where = {}
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    if target == folder or target not in graph:
                        continue
                    graph[folder][target] = graph[folder].get(target, 0) + 1
                    where.setdefault((folder, target), []).append(
                        os.path.relpath(path, root))
    return graph, where


def find_cycle(graph):
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in FOLDERS:
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(argv):
    detail = None
    if len(argv) >= 3 and argv[0] == "--detail":
        detail = (argv[1], argv[2])
        argv = argv[3:]
    root = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..")
    graph, where = edges(root)
    if detail:
        for path in sorted(set(where.get(detail, []))):
            print(path)
        return 0
    for folder in FOLDERS:
        targets = ", ".join(f"{t} ({n})" for t, n in sorted(graph[folder].items()))
        print(f"{folder:13} -> {targets or '-'}")
    cycle = find_cycle(graph)
    if cycle:
        print("cycle: " + " -> ".join(cycle))
        return 1
    print("no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
