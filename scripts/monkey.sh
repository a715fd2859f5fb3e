#!/usr/bin/env bash
# Runs the game headless under the monkey, one run per seed, a few at a time, each in a fresh
# save folder, with every ad network filling at random. Fails when any run does not end clean
# (a crash, a sanitizer report, an exit code other than 0) or did not visit all three scenes,
# and shows that run's output.
# Usage: monkey.sh GAME FRAMES PARALLEL SEED...
set -euo pipefail

GAME="$1"; FRAMES="$2"; PARALLEL="$3"; shift 3
if [ ! -x "$GAME" ]; then
  echo "The game is not built yet ($GAME is missing)." >&2
  exit 1
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

run_one() {
  local seed="$1"
  mkdir -p "$WORK/data-$seed"
  if "$GAME" --headless --monkey "$FRAMES" --seed "$seed" --ads random --data-dir "$WORK/data-$seed" \
       >"$WORK/out-$seed" 2>"$WORK/err-$seed"; then
    echo "seed $seed: $(cat "$WORK/out-$seed")"
    local scenes missing=""
    scenes="$(sed -n 's/^monkey: .* scenes=\([^ ]*\) .*/\1/p' "$WORK/out-$seed")"
    for want in Home Loading Kite_Fly; do
      [[ ",$scenes," == *",$want,"* ]] || missing="$missing $want"
    done
    if [ -n "$missing" ]; then
      echo "seed $seed: FAILED, never reached:$missing" >&2
      rm -f "$WORK/out-$seed"
      return 1
    fi
  else
    echo "seed $seed: FAILED with exit code $?" >&2
    tail -n 60 "$WORK/err-$seed" >&2
    return 1
  fi
}
export -f run_one
export GAME FRAMES WORK

start=$SECONDS
failed=0
printf '%s\n' "$@" | xargs -P "$PARALLEL" -I{} bash -c 'run_one {}' || failed=1
passed=0
for seed in "$@"; do
  grep -q '^monkey: ' "$WORK/out-$seed" 2>/dev/null && passed=$((passed + 1))
done
echo "monkey: $# seeds of $FRAMES frames in $((SECONDS - start)) s"
echo "monkey: $passed of $# seeds ended clean"
exit $failed
