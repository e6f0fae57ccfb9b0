#!/usr/bin/env bash
# The runtime sits on top of the engine: only the runtime itself, automation and the frame
# loops may include it. Everything below is given what it needs (an asset context, a clock,
# an object host or scene view) instead of reaching up. And the game reaches a platform
# only through its interface, engine/platform/platform.h: the entry points make platforms.
# Fails naming each file that breaks either rule.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
offenders=$(grep -rlE '#include[[:space:]]+"engine/runtime/runtime\.h"' engine \
  --include='*.h' --include='*.cpp' |
  grep -vE '^engine/(runtime|automation)/|^engine/hosts/frame_loop_(native|web)\.cpp$' || true)
if [[ -n "$offenders" ]]; then
  echo "check_layers: these engine files include engine/runtime/runtime.h, which only" >&2
  echo "engine/runtime/, engine/automation/ and the frame loops may:" >&2
  echo "$offenders" | sed 's/^/  /' >&2
  status=1
fi
offenders=$(grep -rnE '#include[[:space:]]+"engine/(platform|hosts)/' src --include='*.h' --include='*.cpp' |
  grep -vE '#include[[:space:]]+"engine/platform/platform\.h"' || true)
if [[ -n "$offenders" ]]; then
  echo "check_layers: the game may include engine/platform/platform.h alone of the platform's" >&2
  echo "headers and none of engine/hosts/ (the system language comes through the runtime):" >&2
  echo "$offenders" | sed 's/^/  /' >&2
  status=1
fi
offenders=$(grep -rnE '#include[[:space:]]*<(SDL|emscripten|EGL)[/.]' engine src app \
  --include='*.h' --include='*.cpp' | grep -vE '^engine/hosts/' || true)
if [[ -n "$offenders" ]]; then
  echo "check_layers: only the platforms in engine/hosts/ may include SDL, Emscripten or EGL:" >&2
  echo "$offenders" | sed 's/^/  /' >&2
  status=1
fi
exit $status
