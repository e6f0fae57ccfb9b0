#!/usr/bin/env bash
# Installs what playing needs (not the test libraries, the fuzzing compiler or the browser),
# builds the desktop game alone and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake --preset play >/dev/null
# The game and what it reads: the portrait atlas, the sound clips and the linked pages.
cmake --build --preset play --target tovenra generated_assets
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<'MSG'
There is no display here, so the game cannot open its window.
Run it headless instead, for example:
  build/play/app/tovenra --headless --frames 600 --dump state.json
or give it a virtual display:
  xvfb-run -s "-screen 0 1080x1920x24" build/play/app/tovenra
(build/play/app/tovenra --help tells more)
MSG
  exit 0
fi
exec build/play/app/tovenra "$@"
