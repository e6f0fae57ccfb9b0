#!/usr/bin/env bash
# Checks every C++ file in the repository against .clang-format without changing any, lists
# the files whose layout drifts from it, and fails if there is one. `clang-format -i FILE`
# puts a listed file right.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing: run scripts/setup.sh" >&2; exit 2; }
drifting=()
while IFS= read -r -d '' file; do
  if ! report=$(clang-format --dry-run -Werror "$file" 2>&1); then
    if [[ $report != *"[-Wclang-format-violations]"* ]]; then
      echo "clang-format could not check $file:" >&2
      echo "$report" >&2
      exit 2
    fi
    drifting+=("$file")
  fi
done < <(git ls-files -z -- '*.h' '*.cpp')
if ((${#drifting[@]})); then
  echo "${#drifting[@]} file(s) differ from .clang-format:"
  printf '  %s\n' "${drifting[@]}"
  exit 1
fi
echo "every C++ file matches .clang-format"
