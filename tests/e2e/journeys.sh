#!/usr/bin/env bash
# Black-box journeys: the real lumaret.exe under Wine, driven by key presses
# from outside the program as a person would, judged by the bytes on disk and
# the exit code. Runs inside scripts/test, which provides DISPLAY, the Wine
# prefix and a running Wine server.
#
# usage: journeys.sh [EXE [JOURNEY...]]   (default: the built program, all)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=$(realpath -m -- "${1:-$root/build/win64/lumaret.exe}")
shift $(($# > 0 ? 1 : 0))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
passes=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

if [[ ! -f $program ]]; then
  echo "FAIL: no program at $program" >&2
  exit 1
fi

# Waits up to SECONDS for a window whose title matches PATTERN; sets $found.
# Gives up saying what it waited for.
wait_for_window() {
  local pattern=$1 seconds=$2 what=$3 tries
  found=
  for ((tries = 0; tries < seconds * 5; tries++)); do
    found=$(xdotool search --name "$pattern" 2>/dev/null | head -1)
    [[ -n $found ]] && return 0
    sleep 0.2
  done
  fail "gave up after $seconds s waiting for $what"
  return 1
}

# Starts Lumaret on a file and waits for its window; sets $pid and $window.
start() {
  local path
  path=$(timeout 10 winepath -w "$1" 2>/dev/null) || { fail "winepath gave no Windows path for $1"; return 1; }
  wine "$program" "$path" >"$work/wine.log" 2>&1 </dev/null &
  pid=$!
  wait_for_window ' - Lumaret$' 20 "the Lumaret window on $1" || { stop; return 1; }
  window=$found
  focus_window
  sleep 0.5
}

# A window that has just appeared may not take the focus yet, and keys sent
# then go nowhere: asks again until it has it, for up to 10 s.
focus_window() {
  local tries
  for ((tries = 0; tries < 20; tries++)); do
    timeout 2 xdotool windowactivate --sync "$window" >/dev/null 2>&1 \
      || timeout 2 xdotool windowfocus --sync "$window" >/dev/null 2>&1
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] && return 0
    sleep 0.3
  done
  echo "the Lumaret window did not take the focus in 10 s; sending the keys anyway" >&2
}

keys() { xdotool key --delay 80 "$@"; sleep 0.5; }

# Waits for Lumaret to end; sets $status.
finish() {
  status=
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return 0
    fi
    sleep 0.2
  done
  echo "gave up after 20 s waiting for Lumaret to end" >&2
  stop
  status=timeout
}

# Ends a Lumaret that was not told to close or did not, by its pid.
stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

journey_type_and_save() {
  local file=$work/notes.txt
  printf 'first\r\nsecond\n\xb0\xdb last' >"$file"
  start "$file" || return
  keys ctrl+End Return
  xdotool type --delay 80 'Typed!'
  keys ctrl+Home Delete ctrl+s
  # Alt+F4 goes through the program's own close, as a user's would; closing
  # the X window from outside does not end it.
  keys alt+F4
  finish
  local expected
  expected=$(printf 'irst\r\nsecond\n\xb0\xdb last\r\nTyped!' | od -An -tx1)
  if [[ $(od -An -tx1 <"$file") == "$expected" && $status == 0 ]]; then
    pass "typing and Ctrl+S write the exact bytes, and Alt+F4 then exits 0"
  else
    fail "typing and Ctrl+S wrote: $(od -An -c <"$file" | head -3); exit $status"
  fi
}

journey_close_unsaved_answer_no() {
  local file=$work/keep.txt
  printf 'keep me' >"$file"
  start "$file" || return
  keys End exclam
  keys alt+F4
  wait_for_window '^lumaret$' 10 "the question whether to save the changes" || { stop; return; }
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
  keys alt+F4
  finish
  if [[ $(od -An -tx1 <"$file") == $(printf 'x\rf!\nsecond\r\n' | od -An -tx1) ]]; then
    pass "undo puts a byte back after a CR that had become part of the line end"
  else
    fail "undo next to a CR wrote: $(od -An -c <"$file" | head -2)"
  fi
}

# A portable copy of the program of its own, so that its recovery journals,
# kept in "recovery" beside it, meet no other run's.
own_program() {
  mkdir -p "$work/program"
  cp "$root_program" "$work/program/lumaret.exe"
  printf '[lumaret]\r\nportable=1\r\n' >"$work/program/lumaret.ini"
  rm -rf "$work/program/recovery"
  program=$work/program/lumaret.exe
}

# Starts Lumaret with no file and waits for the question whether to recover.
start_to_recover() {
  wine "$program" >"$work/wine.log" 2>&1 </dev/null &
  pid=$!
  wait_for_window '^Lumaret$' 20 "the question whether to recover the changes" || { stop; return 1; }
  window=$found
  focus_window
  sleep 0.5
}

# Types into a file, lets the journal's timer run and ends the process hard.
type_then_kill() {
  start "$1" || return 1
  keys End
  xdotool type --delay 80 ' typed'
  sleep 3
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  sleep 1
}

journals_left() { find "$work/program/recovery" -name '*.journal' 2>/dev/null | wc -l; }

journey_recover_after_a_kill() {
  own_program
  local file=$work/lost.txt
  printf 'kept\r\n' >"$file"
  type_then_kill "$file" || return
  start_to_recover || return
  keys Return
  wait_for_window 'lost.txt\* - Lumaret$' 10 "the recovered document" || { stop; return; }
  window=$found
  focus_window
  keys ctrl+s alt+F4
  finish
  if [[ $(od -An -tx1 <"$file") != $(printf 'kept typed\r\n' | od -An -tx1) || $status != 0 ]]; then
    fail "recovery after a kill saved: $(od -An -c <"$file" | head -2), exit $status"
    return
  fi
  wine "$program" >"$work/wine.log" 2>&1 </dev/null &
  pid=$!
  wait_for_window 'Untitled - Lumaret$' 20 "the window of a start with nothing to recover" || { stop; return; }
  window=$found
  sleep 2
  if [[ -n $(xdotool search --name '^Lumaret$' 2>/dev/null) ]]; then
    fail "a start after the recovered file was saved still asks to recover"
    stop
    return
  fi
  focus_window
  keys alt+F4
  finish
  pass "typed bytes come back after a kill, Save writes them and the next start asks nothing"
}

journey_recovery_answered_no() {
  own_program
  local file=$work/dropped.txt
  printf 'kept\r\n' >"$file"
  type_then_kill "$file" || return
  start_to_recover || return
  keys n
  wait_for_window 'Untitled - Lumaret$' 10 "the window after No" || { stop; return; }
  window=$found
  focus_window
  keys alt+F4
  finish
  if [[ $(journals_left) == 0 && $(cat "$file") == $'kept\r' && $status == 0 ]]; then
    pass "answering No to the recovery question deletes the journal and leaves the file"
  else
    fail "after No: $(journals_left) journals left, file '$(cat "$file")', exit $status"
  fi
}

root_program=$program
journeys=("$@")
if ((${#journeys[@]} == 0)); then
  journeys=(journey_type_and_save journey_close_unsaved_answer_no journey_undo_next_to_a_cr
    journey_recover_after_a_kill journey_recovery_answered_no)
fi
for journey in "${journeys[@]}"; do
  "$journey"
done
echo "$passes passed, $failures failed"
((failures == 0 && passes > 0))
