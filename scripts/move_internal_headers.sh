#!/usr/bin/env bash
# Moves the engine's internal headers into a detail/ folder of their module, so the tree
# shows each module's public interface.
#
# A header engine/M/X.h is internal when no file outside engine/M/ and its tests
# (tests/engine/M/) includes it. It moves to engine/M/detail/X.h, its source engine/M/X.cpp
# (if any) beside it, and every reference to the old paths is rewritten: includes, the
# engine's CMake source lists and paths named in the docs.
#
# Idempotent: headers already in a detail/ folder are left alone, so a second run moves
# nothing. Prints each move; with --dry-run it prints them and changes nothing.
#
#   scripts/move_internal_headers.sh [--dry-run]
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"

dry_run=0
if [[ "${1:-}" == "--dry-run" ]]; then dry_run=1; fi

# Files outside engine/M/ and tests/engine/M/ that include "$header".
outside_includers() {
  local header=$1 module=$2
  local pattern="#[[:space:]]*include[[:space:]]*\"${header//./\\.}\""
  git grep -lE "$pattern" -- ':!engine/'"$module"'/' ':!tests/engine/'"$module"'/' || true
}

# Rewrites every tracked text file naming "$from" to name "$to" instead.
rewrite_references() {
  local from=$1 to=$2
  local files
  files=$(git grep -lF "$from" || true)
  if [[ -n "$files" ]]; then
    xargs sed -i "s#${from//./\\.}#${to}#g" <<<"$files"
  fi
}

internal=()
for header in $(git ls-files 'engine/*/*.h'); do
  rest=${header#engine/}
  [[ "$rest" == */*/* ]] && continue  # already in a sub-folder (detail/)
  module=${rest%%/*}
  if [[ -z "$(outside_includers "$header" "$module")" ]]; then
    internal+=("$header")
  fi
done

for header in "${internal[@]}"; do
  rest=${header#engine/}
  module=${rest%%/*}
  name=$(basename "$header" .h)
  moved_header="engine/$module/detail/$name.h"
  echo "$header -> $moved_header"
  source="engine/$module/$name.cpp"
  if [[ -f "$source" ]]; then echo "$source -> engine/$module/detail/$name.cpp"; fi
  ((dry_run)) && continue

  mkdir -p "engine/$module/detail"
  git mv "$header" "$moved_header"
  rewrite_references "$header" "$moved_header"
  if [[ -f "$source" ]]; then
    git mv "$source" "engine/$module/detail/$name.cpp"
    rewrite_references "$source" "engine/$module/detail/$name.cpp"
    # engine/CMakeLists.txt lists its sources relative to engine/.
    sed -i -E "s#(^|[[:space:](\"])$module/$name\\.cpp#\\1$module/detail/$name.cpp#g" \
      engine/CMakeLists.txt
  fi
done

if ((${#internal[@]} == 0)); then echo "no internal header outside a detail/ folder"; fi
