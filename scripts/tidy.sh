#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source file of the desktop
# build (the game, the engine, the app, the tools, the tests and benchmarks; the headers
# through them), printing each finding, and fails if there is one. It reads the desktop
# build's compile_commands.json, so it configures that build first; it compiles nothing.
#   scripts/tidy.sh             the whole tree
#   scripts/tidy.sh PATH...     only these source files
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-tidy >/dev/null || { echo "clang-tidy is missing: run scripts/setup.sh" >&2; exit 2; }
cmake --preset desktop >/dev/null
if (($#)); then
  files=("$@")
else
  # Our own sources only: generated files under build/ are left out.
  mapfile -t files < <(python3 -c '
import json, os, sys
root = os.getcwd() + "/"
seen = set()
for entry in json.load(open("build/desktop/compile_commands.json")):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and not path.startswith(root + "build/") and path not in seen:
        seen.add(path)
        print(os.path.relpath(path, root))
')
fi
jobs=${TOVENRA_TIDY_JOBS:-$(nproc)}
# clang-tidy's own "N warnings generated" lines go; findings and errors stay.
if printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" clang-tidy --quiet -p build/desktop 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2); then
  echo "clang-tidy: no findings in ${#files[@]} file(s)"
else
  echo "clang-tidy: findings above" >&2
  exit 1
fi
