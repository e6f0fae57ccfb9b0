#!/usr/bin/env bash
# Installs what is missing, checks that no engine module below the runtime includes it and
# that every C++ file matches .clang-format,
# builds the native game and its tests and runs them, runs them
# again under AddressSanitizer, UndefinedBehaviorSanitizer and leak checking with assertions
# on, gives each file loader's fuzzer a bounded time, then builds the browser bundle and
# tests it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check_layers.sh
scripts/format_check.sh
# The folders of the game, the entry points, the tools and the engine include one another
# without loops.
scripts/check_folder_loops.sh src app tools engine
jobs=$(nproc)

cmake --preset desktop >/dev/null
cmake --build --preset desktop -j "$jobs"
ctest --preset desktop -j "$jobs"

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

# 30 seconds each on the committed seeds; scripts/fuzz.sh with no argument runs 10 minutes.
scripts/fuzz.sh 30

# The desktop build above already holds the native tools that make the bundle's assets.
TOVENRA_NATIVE_PRESET=desktop scripts/build-web.sh
node web/test/browser_test.mjs
