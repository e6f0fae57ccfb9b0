#!/usr/bin/env bash
# Builds the browser bundle with Debian's emscripten into build/web/dist: the page, the game
# (tovenra.js, tovenra.wasm, tovenra.data), the service worker and manifest, the rules,
# privacy and card-sheet pages, the printable cards. Any static HTTPS host can serve the
# folder as it is; node web/test/serve.mjs serves it locally. Ends with the bundle's sizes,
# raw and compressed, also kept in build/web/size-report.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
# The link's optimiser needs acorn, which Debian installs where node does not look.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# The portrait atlas, the font, the sound clips, the printable cards and the icons are made by
# native tools, into that build's assets/ and web-generated/ (cmake/AssetTree.cmake): by the
# headless build, or by the native build that TOVENRA_NATIVE_PRESET names when one is already
# built (the test command's desktop). The web build packs them from there.
native=${TOVENRA_NATIVE_PRESET:-headless}
cmake --preset "$native" >/dev/null
cmake --build --preset "$native" --target generated_assets -j "$(nproc)"
cmake --preset web -DTOVENRA_NATIVE_BUILD_DIR="$PWD/build/$native" >/dev/null
cmake --build --preset web -j "$(nproc)"

# What a player downloads: every file raw and gzip-compressed (as hosts send them), and
# brotli too where the command exists.
dist=build/web/dist
report=build/web/size-report.txt
has_brotli=0
command -v brotli >/dev/null 2>&1 && has_brotli=1
{
  if ((has_brotli)); then
    printf '%-44s %10s %10s %10s\n' file raw gzip brotli
  else
    printf '%-44s %10s %10s\n' file raw gzip
  fi
  total_raw=0 total_gzip=0 total_brotli=0
  while IFS= read -r file; do
    raw=$(stat -c %s "$file")
    gz=$(gzip -9 -c "$file" | wc -c)
    # A host sends a file as it is when compressing would not help (PDF, PNG).
    ((gz < raw)) || gz=$raw
    total_raw=$((total_raw + raw)) total_gzip=$((total_gzip + gz))
    if ((has_brotli)); then
      br=$(brotli -q 11 -c "$file" | wc -c)
      ((br < raw)) || br=$raw
      total_brotli=$((total_brotli + br))
      printf '%-44s %10d %10d %10d\n' "${file#"$dist"/}" "$raw" "$gz" "$br"
    else
      printf '%-44s %10d %10d\n' "${file#"$dist"/}" "$raw" "$gz"
    fi
  done < <(find "$dist" -type f | sort)
  if ((has_brotli)); then
    printf '%-44s %10d %10d %10d\n' total "$total_raw" "$total_gzip" "$total_brotli"
  else
    printf '%-44s %10d %10d\n' total "$total_raw" "$total_gzip"
  fi
  awk -v bytes="$total_gzip" 'BEGIN { printf "compressed in all: %.2f MB (goal: under 2 MB)\n", bytes / 1e6 }'
} | tee "$report"
echo "build-web: the bundle is in $dist"
