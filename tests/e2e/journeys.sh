#!/usr/bin/env bash
# Black-box journeys: the real lumaret.exe under Wine, driven by key presses
# from outside the program as a person would, judged by the bytes on disk and
# the exit code. Runs inside scripts/test, which provides DISPLAY, the Wine
# prefix and a running Wine server.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=$root/build/win64/lumaret.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
passes=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

# Starts Lumaret on a file and waits for its window; sets $pid and $window.
start() {
  wine "$program" "$(winepath -w "$1" 2>/dev/null)" >"$work/wine.log" 2>&1 </dev/null &
  pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name ' - Lumaret$' 2>/dev/null | head -1)
    [[ -n $window ]] && break
    sleep 0.2
  done
  [[ -n $window ]] || { fail "no window for $1"; return 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 0.5
}

keys() { xdotool key --delay 80 "$@"; sleep 0.5; }

# Waits for Lumaret to end; sets $status.
finish() {
  status=
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return 0
    fi
    sleep 0.2
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=timeout
}

journey_type_and_save() {
  local file=$work/notes.txt
  printf 'first\r\nsecond\n\xb0\xdb last' >"$file"
  start "$file" || return
  keys ctrl+End Return
  xdotool type --delay 80 'Typed!'
  keys ctrl+Home Delete ctrl+s
  xdotool windowclose "$window" 2>/dev/null || keys alt+F4
  finish
  local expected
  expected=$(printf 'irst\r\nsecond\n\xb0\xdb last\r\nTyped!' | od -An -tx1)
  if [[ $(od -An -tx1 <"$file") == "$expected" ]]; then
    pass "typing and Ctrl+S write the exact bytes"
  else
    fail "typing and Ctrl+S wrote: $(od -An -c <"$file" | head -3)"
  fi
}

journey_close_unsaved_answer_no() {
  local file=$work/keep.txt
  printf 'keep me' >"$file"
  start "$file" || return
  keys End exclam
  keys alt+F4
  sleep 1
  keys n
  finish
  if [[ $(cat "$file") == 'keep me' && $status == 0 ]]; then
    pass "closing with unsaved changes and answering No keeps the file and exits 0"
  else
    fail "answering No: file '$(cat "$file")', exit $status"
  fi
}

journey_undo_next_to_a_cr() {
  # Deleting the "f" of "x CR f LF" makes the CR part of the line end; undo
  # must put the "f" back after the CR, where the next typing then follows it.
  local file=$work/cr.txt
  printf 'x\rf\nsecond\r\n' >"$file"
  start "$file" || return
  keys Right Right Delete ctrl+z End exclam ctrl+s
  xdotool windowclose "$window" 2>/dev/null || keys alt+F4
  finish
  if [[ $(od -An -tx1 <"$file") == $(printf 'x\rf!\nsecond\r\n' | od -An -tx1) ]]; then
    pass "undo puts a byte back after a CR that had become part of the line end"
  else
    fail "undo next to a CR wrote: $(od -An -c <"$file" | head -2)"
  fi
}

journey_type_and_save
journey_close_unsaved_answer_no
journey_undo_next_to_a_cr
echo "$passes passed, $failures failed"
((failures == 0))
