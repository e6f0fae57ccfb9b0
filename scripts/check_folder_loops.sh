#!/usr/bin/env bash
# Fails when folders include one another in a loop: scripts/check_folder_loops.sh [ROOT...]
# checks the loops that reach into the given roots (default: src engine). A folder is the
# first level below src/, engine/, app/ or tools/ (src/ui, engine/render, tools/atlas); files
# directly in src/ form the folder "src", those in app/ "app". The includes of all four roots
# make the graph, so a loop through app/ or tools/ is found too. Each loop is printed with
# one include for each of its steps.
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 - "$@" <<'EOF'
import pathlib
import re
import sys

include = re.compile(r'^\s*#\s*include\s+"((?:src|engine|app|tools)/[^"]+)"')
checked = sys.argv[1:] or ["src", "engine"]


def folder(path):
    parts = pathlib.PurePosixPath(path).parts
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


edges = {}  # folder -> {included folder: "file:line"}
for root in ("src", "engine", "app", "tools"):
    for path in sorted(pathlib.Path(root).rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        source = folder(path.as_posix())
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = include.match(line)
            if not match:
                continue
            target = folder(match.group(1))
            if target != source:
                edges.setdefault(source, {}).setdefault(target, f"{path}:{number} includes {match.group(1)}")

# Strongly connected components (Tarjan); each one of more than one folder is a loop.
index, low, stack, on_stack, loops = {}, {}, [], set(), []


def visit(node):
    index[node] = low[node] = len(index)
    stack.append(node)
    on_stack.add(node)
    for succ in sorted(edges.get(node, {})):
        if succ not in index:
            visit(succ)
            low[node] = min(low[node], low[succ])
        elif succ in on_stack:
            low[node] = min(low[node], index[succ])
    if low[node] == index[node]:
        component = []
        while True:
            member = stack.pop()
            on_stack.discard(member)
            component.append(member)
            if member == node:
                break
        if len(component) > 1 and any(m.split("/")[0] in checked for m in component):
            loops.append(sorted(component))


sys.setrecursionlimit(10000)
for node in sorted(edges):
    if node not in index:
        visit(node)

for component in loops:
    members = set(component)
    print("folder loop: " + " <-> ".join(component), file=sys.stderr)
    for source in component:
        for target, where in sorted(edges[source].items()):
            if target in members:
                print(f"  {source} -> {target}: {where}", file=sys.stderr)
if loops:
    sys.exit(1)
print("check_folder_loops: no include loops between the folders of " + ", ".join(r + "/" for r in checked))
EOF
