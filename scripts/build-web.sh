#!/usr/bin/env bash
# Builds the browser bundle with Debian's emscripten into build/web/dist: the page, the game
# (tovenra.js, tovenra.wasm, tovenra.data), the service worker and manifest, the rules,
# privacy and card-sheet pages, the printable cards. Any static HTTPS host can serve the
# folder as it is; node web/test/serve.mjs serves it locally. Ends with the bundle's sizes,
# raw, gzip and brotli, against an empty program's (scripts/bundle-sizes.sh), also kept in
# build/web/size-report.txt. TOVENRA_JOBS=N caps the compile jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
# The link's optimiser needs acorn, which Debian installs where node does not look.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# The portrait atlas, the font, the sound clips, the printable cards and the icons are made by
# native tools, into that build's assets/ and web-generated/ (cmake/AssetTree.cmake): by the
# headless build, or by the native build that TOVENRA_NATIVE_PRESET names when one is already
# built (the test command's desktop). The web build packs them from there.
native=${TOVENRA_NATIVE_PRESET:-headless}
jobs=${TOVENRA_JOBS:-$(nproc)}
cmake --preset "$native" >/dev/null
cmake --build --preset "$native" --target generated_assets -j "$jobs"
cmake --preset web -DTOVENRA_NATIVE_BUILD_DIR="$PWD/build/$native" >/dev/null
cmake --build --preset web -j "$jobs"

# What a player downloads, per file and in total, against the empty program's floor.
dist=build/web/dist
report=build/web/size-report.txt
scripts/bundle-sizes.sh "$dist" build/web/floor | tee "$report"
echo "build-web: the bundle is in $dist"
