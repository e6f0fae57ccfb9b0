#!/usr/bin/env bash
# Installs what is missing, builds the native game and its tests and runs them, then builds
# the browser bundle and tests it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

cmake --preset desktop >/dev/null
cmake --build --preset desktop -j "$jobs"
ctest --preset desktop -j "$jobs"

scripts/build-web.sh
node web/test/browser_test.mjs
