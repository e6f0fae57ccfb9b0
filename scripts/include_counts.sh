#!/usr/bin/env bash
# How many of the build's translation units include each given header, directly or
# through other headers: the number of files that recompile when that header changes.
# Counts above a fifth of all translation units are flagged.
#
# Reads the compiler's dependency records that ninja keeps, so build the tree first
# (cmake --preset desktop && cmake --build --preset desktop); a partly built tree is
# refused, since its counts would be too low.
#
#   scripts/include_counts.sh                     the headers that most of the tree sees
#   scripts/include_counts.sh engine/ui/text.h    these headers (paths from the source root)
#   scripts/include_counts.sh --all               every engine header, most included first
#   scripts/include_counts.sh --build build/debug ...   another build folder (from the source root)
set -euo pipefail
cd "$(dirname "$0")/.."
source_root=$(pwd -P)

usage() {
  sed -n '2,14s/^# \{0,1\}//p' "$0"
  exit "$1"
}

build_dir=build/desktop
all=0
headers=()
while (($#)); do
  case "$1" in
    --all) all=1 ;;
    --build)
      (($# >= 2)) || { echo "include_counts.sh: --build needs a folder" >&2; exit 2; }
      build_dir=$2
      shift
      ;;
    -h | --help) usage 0 ;;
    -*) echo "include_counts.sh: unknown option $1" >&2; usage 2 >&2 ;;
    *) headers+=("$1") ;;
  esac
  shift
done

if [[ ! -f "$build_dir/build.ninja" ]]; then
  echo "include_counts.sh: no ninja build in $build_dir; configure and build it first" >&2
  exit 1
fi
build_abs=$(cd "$build_dir" && pwd -P)
# The source folder as the build names it (it may differ from ours through links).
build_root=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build_dir/CMakeCache.txt" 2>/dev/null)

if ((all)); then
  mapfile -t headers < <(find engine -name '*.h' | sort)
elif ((${#headers[@]} == 0)); then
  headers=(engine/gui/gui.h engine/scene/component.h engine/scene/game_object.h engine/runtime/runtime.h)
fi
for h in "${headers[@]}"; do
  [[ -f "$h" ]] || { echo "include_counts.sh: no such header: $h" >&2; exit 1; }
done

# Every object file ninja would compile, and the dependency records of those compiled
# (records of objects no longer in the build are ignored).
units=$(ninja -C "$build_dir" -t targets all | sed -nE 's/^(.*\.o): C(XX)?_COMPILER.*/\1/p' | sort -u)
objects=$(grep -c . <<<"$units" || true)
if ((objects == 0)); then
  echo "include_counts.sh: $build_dir compiles nothing" >&2
  exit 1
fi

# One line per translation unit and header it includes, with paths from the source root;
# headers outside the tree are dropped.
pairs=$(ninja -C "$build_dir" -t deps | awk -v root="${build_root:-$source_root}/" -v build="$build_abs" \
  -v units="$units" '
  BEGIN { n = split(units, list, "\n"); for (i = 1; i <= n; i++) wanted[list[i]] = 1 }
  /^[^ ].*\.o: #deps / { sub(/: #deps .*/, ""); unit = ($0 in wanted) ? $0 : ""; next }
  /^    / && unit != "" {
    path = substr($0, 5)
    if (path !~ /^\//) path = build "/" path
    if (index(path, root) != 1) next
    print unit "\t" substr(path, length(root) + 1)
  }' | sort -u)

recorded=$(cut -f1 <<<"$pairs" | sort -u | grep -c . || true)
if ((recorded < objects)); then
  echo "include_counts.sh: $build_dir has dependency records for $recorded of $objects" \
    "translation units; build it fully first" >&2
  exit 1
fi

printf '%-48s %6s %7s\n' header units share
for h in "${headers[@]}"; do
  count=$(awk -F'\t' -v h="$h" '$2 == h' <<<"$pairs" | wc -l)
  flag=""
  ((count * 5 > objects)) && flag="  above a fifth"
  printf '%-48s %6d %6d%%%s\n' "$h" "$count" $((count * 100 / objects)) "$flag"
done | if ((all)); then sort -k2,2nr -k1,1; else cat; fi
echo "translation units: $objects (a fifth: $((objects / 5)))"
