#!/usr/bin/env python3
"""Reads the includes of src/ and fails on one that points up a layer, or on a cycle
between folders (a folder is a layer's first-level folder: engine/render, world/Units).

Layers, lowest first; a file may include its own layer and those below:
  engine <- framework <- world <- gameplay <- presentation <- screens <- meta <- services
The backends engine/headless and engine/sdl sit on the engine; only executables pick
one, so nothing else in src/ includes them.

Usage: tools/check_layers.py [SRC_DIR]   (default: src/ beside tools/)
"""
import os
import re
import sys
from collections import defaultdict

LAYERS = ["engine", "framework", "world", "gameplay", "presentation", "screens", "meta", "services"]
BACKENDS = ["engine/headless", "engine/sdl"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """engine/render/gl/GLRenderer.cpp -> engine/render; gameplay/X.h -> gameplay."""
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def backend_of(path):
    for b in BACKENDS:
        if path.startswith(b + "/"):
            return b
    return None


def read_includes(src):
    """(file, line number, text, included path) for every quoted include of a file in src."""
    found = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if m and m.group(1).split("/")[0] in LAYERS:
                        found.append((rel, number, text.strip(), m.group(1)))
    return found


def upward(includes):
    problems = []
    for rel, number, text, target in includes:
        own, other = rel.split("/")[0], target.split("/")[0]
        if own not in LAYERS:
            continue
        if LAYERS.index(other) > LAYERS.index(own):
            problems.append(f"src/{rel}:{number}: {text}  ({own} includes the higher layer {other})")
        elif backend_of(target) and backend_of(target) != backend_of(rel):
            problems.append(f"src/{rel}:{number}: {text}  (only executables choose a backend)")
    return problems


def cycles(includes):
    """Strongly connected groups of folders (Tarjan), each with the includes inside it."""
    edges = defaultdict(list)  # (from folder, to folder) -> include lines
    graph = defaultdict(set)
    for rel, number, text, target in includes:
        a, b = folder_of(rel), folder_of(target)
        if a != b:
            edges[(a, b)].append(f"src/{rel}:{number}: {text}")
            graph[a].add(b)
            graph.setdefault(b, set())

    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)

    problems = []
    for group in sorted(groups):
        lines = [f"cycle between folders: {' <-> '.join(group)}"]
        for a in group:
            for b in group:
                for line in edges.get((a, b), []):
                    lines.append(f"  {a} -> {b}  {line}")
        problems.append("\n".join(lines))
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src")
    if not os.path.isdir(src):
        print(f"check_layers: no folder {src}", file=sys.stderr)
        return 2
    includes = read_includes(src)
    problems = upward(includes) + cycles(includes)
    for p in problems:
        print(p)
    if problems:
        print(f"check_layers: {len(problems)} problem(s) in {len(includes)} includes", file=sys.stderr)
        return 1
    print(f"check_layers: {len(includes)} includes follow the layers, no folder cycles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
