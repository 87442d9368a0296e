#!/usr/bin/env python3
"""Fails on an #include "..." that reaches a higher layer than the file's own.

The layers, from the ground up, are those of src/; tests/, bench/ and tools/ mirror them
(tools are programs on top, like app). control stands beside the program and may use
platform and core alone.
"""
import os
import re
import sys

LAYERS = ["platform", "core", "widgets", "skin", "document", "render", "editor", "midi", "shell", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
ALLOWED_BY_CONTROL = {"platform", "core", "control"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    parts = path.split("/")
    top = parts[0]
    if top == "tools":
        return "app"
    if top in ("tests", "bench"):
        if len(parts) > 2 and (parts[1] in RANK or parts[1] == "control"):
            return parts[1]
        return "app"  # shared test and benchmark support
    if top == "src" and len(parts) > 2:
        return parts[1]
    return None


def check(root):
    faults = []
    for top in ("src", "tests", "bench", "tools"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".hpp", ".cc")):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root)
                own = layer_of(rel)
                if own is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1).split("/")[0]
                        if target != "control" and target not in RANK:
                            continue
                        if own == "control":
                            ok = target in ALLOWED_BY_CONTROL
                        elif target == "control":
                            ok = own in ("control", "app")
                        else:
                            ok = own in RANK and RANK[target] <= RANK[own]
                        if not ok:
                            faults.append(f"{rel}:{number}: {own} includes {m.group(1)} of the higher layer {target}")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
