#!/usr/bin/env bash
# Plays the game in a window, or, on a machine without a display, runs the built-in player
# headless for a minute and saves a picture of how it ended.
set -euo pipefail

GAME="${1:-build/app/kite-fight}"
if [ ! -x "$GAME" ]; then
  echo "The game is not built yet ($GAME is missing). Run 'make build' first." >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$GAME"
fi

SHOT="$(pwd)/kite-fight-demo.png"
echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no game window can open."
echo "Running the headless demo instead: the built-in player flies for 60 seconds of game time..."
"$GAME" --headless --autoplay --seconds 60 --screenshot "$SHOT"
echo "The last frame of the demo is saved as $SHOT"
