#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game need, and the
# browser test's npm packages. Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries
  nlohmann-json3-dev libglm-dev libsdl2-dev libgles-dev libegl-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev
  # the browser build and its test
  emscripten node-acorn nodejs npm chromium
  # a display for the desktop build on machines without one, and screenshots
  xvfb xauth x11-apps
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# playwright-core drives Debian's chromium in the browser test; pinned by web/test's lock file.
if [ ! -d web/test/node_modules/playwright-core ]; then
  echo "setup: installing the browser test's npm packages"
  (cd web/test && npm ci --no-audit --no-fund --silent)
fi
