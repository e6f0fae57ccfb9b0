#!/usr/bin/env bash
# Installs the Debian packages the game needs. Safe to run again: it installs only what is
# missing.
#   scripts/setup.sh play   what building and playing the desktop game need
#   scripts/setup.sh        everything: also the test libraries, the fuzzing compiler, the
#                           browser build and its test (with its npm packages)
set -euo pipefail
cd "$(dirname "$0")/.."

set_name=${1:-test}
case "$set_name" in
  play | test) ;;
  *)
    echo "usage: scripts/setup.sh [play|test]" >&2
    exit 2
    ;;
esac

play_packages=(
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
  # a display for the desktop build on machines without one
  xvfb xauth
)
test_packages=(
  # tests and benchmarks (pdftoppm renders the printed cards back to pixels)
  libgtest-dev libbenchmark-dev poppler-utils
  # clang with its libFuzzer and sanitizer runtimes for the fuzzers
  clang libclang-rt-14-dev
  # the style checks (scripts/tidy.sh, scripts/format_check.sh)
  clang-tidy clang-format
  # the browser build and its test; the portrait atlas recompressed for the download (palette,
  # then a tighter deflate) and the bundle's size report (brotli, as hosts may send it)
  emscripten node-acorn chromium pngquant zopfli brotli
)

packages=("${play_packages[@]}")
[ "$set_name" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "$set_name" = test ]; then
  # Node.js with npm may come from Debian (two packages) or from another packaging that
  # bundles npm and conflicts with Debian's; only ask for them when the commands are missing.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi

if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
fi

# playwright-core drives Debian's chromium in the browser test; pinned by web/test's lock file.
if [ "$set_name" = test ] && [ ! -d web/test/node_modules/playwright-core ]; then
  echo "setup: installing the browser test's npm packages"
  (cd web/test && npm ci --no-audit --no-fund --silent)
fi
