#!/usr/bin/env bash
# What the browser bundle costs a player: every file raw, gzip -9 and brotli -q 11 (as hosts
# send them), the total of the files a first visit needs before the game's first frame, the
# total of the offline set (what the service worker keeps), and the same for the floor, an
# empty program linked with the game's flags, with every total as a ratio to it.
#   scripts/bundle-sizes.sh DIST FLOOR_DIR
# The browser test counts what a first visit really transfers, as the server sends it.
set -euo pipefail
if (($# != 2)); then
  echo "usage: scripts/bundle-sizes.sh DIST FLOOR_DIR" >&2
  exit 2
fi
dist=$1 floor=$2
for tool in gzip brotli; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bundle-sizes: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
for file in "$dist/sw.js" "$floor/tovenra_floor.js" "$floor/tovenra_floor.wasm"; do
  [ -f "$file" ] || { echo "bundle-sizes: $file is missing; build the web preset first" >&2; exit 1; }
done

# The worker's lists name each file once, a folder's index page by its folder: what the game
# starts with (cStartFiles), then the rest, kept once the game draws.
list_files() { grep -oE '^  \["[^"]*"' | sed -E 's/^  \["//; s/"$//; s#^\./$#index.html#; s#/$#/index.html#'; }
offline_files=$(list_files <"$dist/sw.js")
# Before the game's first frame: the worker and what it keeps as it installs.
first_files=$(printf 'sw.js\n'; awk '/^const cStartFiles/ { on = 1; next } on && /^\]/ { exit } on' "$dist/sw.js" | list_files)

# raw gzip brotli of a file; compressing does not help a PNG or a PDF, and a host then
# sends it as it is.
sizes() {
  local raw gz br
  raw=$(stat -c %s "$1")
  gz=$(gzip -9 -c "$1" | wc -c)
  br=$(brotli -q 11 -c "$1" | wc -c)
  ((gz < raw)) || gz=$raw
  ((br < raw)) || br=$raw
  echo "$raw $gz $br"
}

row() { printf '%-44s %10s %10s %10s %s\n' "$@"; }
kb() { awk -v b="$1" 'BEGIN { printf "%.0f KB", b / 1000 }'; }

floor_raw=0 floor_gz=0 floor_br=0
for file in "$floor/tovenra_floor.js" "$floor/tovenra_floor.wasm"; do
  read -r raw gz br < <(sizes "$file")
  floor_raw=$((floor_raw + raw)) floor_gz=$((floor_gz + gz)) floor_br=$((floor_br + br))
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", a / b }'; }

row file raw gzip brotli "(f: before the first frame, o: offline set)"
first_raw=0 first_gz=0 first_br=0 off_raw=0 off_gz=0 off_br=0 all_raw=0 all_gz=0 all_br=0
while IFS= read -r path; do
  rel=${path#"$dist"/}
  read -r raw gz br < <(sizes "$path")
  all_raw=$((all_raw + raw)) all_gz=$((all_gz + gz)) all_br=$((all_br + br))
  marks=""
  if grep -qxF "$rel" <<<"$first_files"; then
    marks+="f"
    first_raw=$((first_raw + raw)) first_gz=$((first_gz + gz)) first_br=$((first_br + br))
  fi
  if grep -qxF "$rel" <<<"$offline_files"; then
    marks+="o"
    off_raw=$((off_raw + raw)) off_gz=$((off_gz + gz)) off_br=$((off_br + br))
  fi
  row "$rel" "$raw" "$gz" "$br" "$marks"
done < <(find "$dist" -type f | sort)
row "all files" "$all_raw" "$all_gz" "$all_br"
row "before the first frame (f)" "$first_raw" "$first_gz" "$first_br"
row "offline set (o)" "$off_raw" "$off_gz" "$off_br"
row "floor: empty program (js + wasm)" "$floor_raw" "$floor_gz" "$floor_br"
echo "before the first frame: $(kb "$first_gz") gzip, $(ratio "$first_gz" "$floor_gz") the floor (goal: at most 900 KB);" \
  "brotli $(kb "$first_br"), $(ratio "$first_br" "$floor_br")"
echo "offline set: $(kb "$off_gz") gzip, $(ratio "$off_gz" "$floor_gz") the floor (goal: at most 1200 KB);" \
  "brotli $(kb "$off_br"), $(ratio "$off_br" "$floor_br")"
