#!/usr/bin/env bash
# Installs what is missing, builds the desktop game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset desktop >/dev/null
# The game and what it reads: the portrait atlas and the sound clips made at build time.
cmake --build --preset desktop --target tovenra generated_assets
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<'MSG'
There is no display here, so the game cannot open its window.
Run it headless instead, for example:
  build/desktop/app/tovenra --headless --frames 600 --dump state.json
or give it a virtual display:
  xvfb-run -s "-screen 0 1080x1920x24" build/desktop/app/tovenra
(build/desktop/app/tovenra --help tells more)
MSG
  exit 0
fi
exec build/desktop/app/tovenra "$@"
