#!/usr/bin/env bash
# corvane-replay's clicks use the button they name: the title box waits through a right or a
# middle click and goes on after a left one. A button that is none is refused with its line.
set -euo pipefail
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The title box as it stands before any click, then 3 s after a click with BUTTON ("" for none).
run() {
  local name=$1 button=$2
  mkdir -p "$work/$name"
  printf 'at 50 shot before.png\nat 100 click 320 240 %s\nat 3000 shot after.png\n' "$button" \
    >"$work/$name.replay"
  "$replay" "$work/$name.replay" "$work/$name" >/dev/null
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# NAME BUTTON WAITS: whether the title box still waits after the click.
expect() {
  run "$1" "$2"
  if cmp -s "$work/$1/before.png" "$work/$1/after.png"; then
    [[ $3 == waits ]] || fail "a $1 click left the title box waiting"
  else
    [[ $3 == goes-on ]] || fail "a $1 click ended the title box's wait"
  fi
}
expect right 2 waits
expect middle 4 waits
expect left 1 goes-on
expect unnamed "" goes-on

printf 'at 10 key 13\nat 100 click 320 240 3\n' >"$work/bad.replay"
if "$replay" "$work/bad.replay" "$work" 2>"$work/bad.err"; then fail "button 3 was taken"; fi
grep -q 'line 2: the button is 1 (left), 2 (right) or 4 (middle), not "3"' "$work/bad.err" ||
  fail "unclear answer to button 3: $(cat "$work/bad.err")"
echo "replay buttons: all cases pass"
