#!/usr/bin/env bash
# Builds the browser bundle with Debian's emscripten into build/web/dist: index.html,
# tovenra.js, tovenra.wasm and tovenra.data (the assets). Any static host can serve it;
# node web/test/serve.mjs serves it locally.
set -euo pipefail
cd "$(dirname "$0")/.."
# The link's optimiser needs acorn, which Debian installs where node does not look.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "build-web: the bundle is in build/web/dist"
