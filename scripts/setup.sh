#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game need, and the
# browser test's npm packages. Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries
  nlohmann-json3-dev libglm-dev libsdl2-dev libgles-dev libegl-dev libstb-dev
  # sound: OpenAL (desktop output; stb_vorbis in libstb-dev decodes Ogg Vorbis)
  libopenal-dev
  # the debug panels' immediate-mode GUI on the desktop (Dear ImGui with its SDL2 and OpenGL 3 backends)
  libimgui-dev
  # headless drawing: Mesa's EGL (surfaceless) and its software rasteriser
  libegl-mesa0 libgl1-mesa-dri
  # build-time asset generators (portrait art rasteriser; the packer uses libstb-dev; the
  # UI font and the tool that cuts it down to the game's characters; Ogg clips of the
  # browser bundle; the printable cards, drawn with cairo from the SVGs)
  librsvg2-bin fonts-mplus python3 python3-fonttools libvorbis-dev libcairo2-dev librsvg2-dev fonts-dejavu-core
  # tests and benchmarks (pdftoppm renders the printed cards back to pixels)
  # clang with its libFuzzer and sanitizer runtimes for the fuzzers
  libgtest-dev libbenchmark-dev poppler-utils clang libclang-rt-14-dev
  # the browser build and its test
  emscripten node-acorn chromium
  # a display for the desktop build on machines without one
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Node.js with npm may come from Debian (two packages) or from another packaging that
# bundles npm and conflicts with Debian's; only ask for them when the commands are missing.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
fi

# playwright-core drives Debian's chromium in the browser test; pinned by web/test's lock file.
if [ ! -d web/test/node_modules/playwright-core ]; then
  echo "setup: installing the browser test's npm packages"
  (cd web/test && npm ci --no-audit --no-fund --silent)
fi
