#!/usr/bin/env bash
# Drives `quadratic` at a real terminal: each row of the table below runs the
# program afresh in a tmux window, under each of several TERM values, types
# and pastes into it, and checks what the screen shows, how the program ends
# and that the terminal's modes are as they were before it started.
#
# Nothing here races: every key or paste is sent only after the screen (or
# the terminal's size, or a file the pane writes) shows the state that must
# come before it. Each wait polls with its own bound (TERMINAL_TEST_BOUND
# seconds, 120 by default: generous, for a busy machine), reached only when a
# row fails; every tmux command has a bound too (60 s). The first row that
# fails ends the test, with the screen it saw, so a broken program fails
# within a bound, not at ctest's timeout.
#
# Usage: console_terminal_test.sh path/to/quadratic [TERM...]
#        console_terminal_test.sh --list-terms
# Every row runs under the TERM values given (by default xterm-256color and
# dumb); the rows of key sequences also run under those in `key_terms`.
# --list-terms prints every TERM the test runs under, one a line.
# TERMINAL_TEST_ROWS="NAME..." in the environment runs only those rows;
# TERMINAL_TEST_TERMS="TERM..." only those of the TERM values (so that
# several copies of the test, each with its own tmux server, can run side
# by side).
# Exit 77 = skipped.
set -uo pipefail
export LC_ALL=C.UTF-8  # for this script's own tools; the program gets LC_ALL=C
list_terms=no
if [ "${1:-}" = --list-terms ]; then
  list_terms=yes
  set -- /dev/null
fi
program=$(realpath "$1")
shift
terms=("$@")
((${#terms[@]})) || terms=(xterm-256color dumb)
key_terms=(xterm xterm-256color screen tmux-256color linux vt100 ansi dumb)
all_terms=("${terms[@]}")
for t in "${key_terms[@]}"; do
  [[ " ${all_terms[*]} " == *" $t "* ]] || all_terms+=("$t")
done
if [ $list_terms = yes ]; then
  printf '%s\n' "${all_terms[@]}"
  exit 0
fi
if [ -n "${TERMINAL_TEST_TERMS:-}" ]; then
  for t in $TERMINAL_TEST_TERMS; do
    [[ " ${all_terms[*]} " == *" $t "* ]] || { echo "FAIL: TERM $t is none of the test's: ${all_terms[*]}"; exit 1; }
  done
  chosen=()
  for t in "${all_terms[@]}"; do
    [[ " $TERMINAL_TEST_TERMS " != *" $t "* ]] || chosen+=("$t")
  done
  all_terms=("${chosen[@]}")
fi

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed (Debian package tmux)"
  exit 77
fi
if [ ! -c /dev/ptmx ] || [ ! -d /dev/pts ]; then
  echo "SKIP: no pseudo-terminals here (/dev/ptmx, /dev/pts)"
  exit 77
fi
work=$(mktemp -d)
socket="$work/tmux.sock"
tm() { timeout 60 tmux -u -S "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 1" HUP INT TERM
unset TMUX
if ! tm -f /dev/null new-session -d -x 100 -y 50 -n idle "exec sleep 3600" 2>"$work/tmux.err"; then
  echo "SKIP: tmux cannot start a terminal here: $(cat "$work/tmux.err")"
  exit 77
fi
ln -s "$program" "$work/q"

# The program runs in the C locale: it must switch the character type to
# UTF-8 on its own. In a "program" row the pane runs it directly (its pid in
# the file pid); in a "shell" row an interactive bash with job control runs
# in the pane and the row types the command lines itself. Either way the
# files status, modes.before and modes.after appear in the row's directory.
cat >"$work/pane.sh" <<'SCRIPT'
ulimit -c 0
stty -g >modes.before
# The shell's own report of a signal ("Terminated") goes nowhere.
exec 3>&2 2>/dev/null
sh -c 'echo $$ >pid; exec ../q' 2>&3
echo $? >status.tmp
stty -g >modes.after
mv status.tmp status
exec sleep 3600
SCRIPT
# Typed in a shell row right after the program has ended. (The program runs
# as the shell's job itself: were it the child of a subshell, the shell
# would report the job stopped as soon as the subshell stops, and an early
# `fg` could continue the program before it has stopped.)
record_end='echo $? >status.tmp; stty -g >modes.after; mv status.tmp status'

bound=${TERMINAL_TEST_BOUND:-120}  # seconds for any one state to show
win="" dir="" row="" term=""
failed=0

# The pane's text with each line's trailing spaces dropped (line editing
# leaves blanks where it erased), and empty lines at the end dropped.
raw_screen() { tm capture-pane -p -N -t "$win" -S -3000; }
screen() { raw_screen | sed -e 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
fail() {
  echo "FAIL [$row, TERM=$term]: $*"
  echo "--- screen:"
  screen | tail -40
  failed=1
  return 1
}
# Polls `$@` until it succeeds, for at most $bound seconds.
poll() {
  local until=$((SECONDS + bound))
  while ((SECONDS <= until)); do
    "$@" && return 0
    sleep 0.02
  done
  return 1
}
# Sets `seen` to the cursor's line, trailing spaces dropped, a comma, then
# the cursor's column; both are read in one tmux command, so they belong to
# one state of the screen.
cursor_line() {
  local -a rows
  mapfile -t rows < <(tm display -p -t "$win" '#{cursor_y}:#{cursor_x}' \; capture-pane -p -N -t "$win")
  local y=${rows[0]%%:*} x=${rows[0]#*:}
  local text=${rows[y + 1]-}
  seen="${text%"${text##*[! ]}"},$x"
}
is_line() {
  cursor_line
  [ "$seen" = "$1,$2" ]
}
screen_is() { [ "$(screen)" = "$1" ]; }
holds() { [ "$(screen | grep -cF -- "$1")" -ge "$2" ]; }
has_file() { [ -e "$dir/$1" ]; }
pane_size() { [ "$(stty -F "$(tm display -p -t "$win" '#{pane_tty}')" size 2>/dev/null)" = "$1" ]; }

# The steps of a row.
#   type TEXT        types TEXT
#   keys KEY...      presses keys (tmux key names)
#   bytes HEX...     sends raw bytes, as a terminal sends a key's sequence
#   paste TEXT       pastes TEXT (with printf's backslash escapes) at once,
#                    each line feed sent as a carriage return, as terminals
#                    paste (CR LF becomes CR CR)
#   paste_raw TEXT   the same, every byte as it is
#   line TEXT [COL]  waits until the cursor's line reads TEXT and the cursor
#                    is at column COL (by default, just after TEXT)
#   shows TEXT [N]   waits until the screen holds TEXT on N lines (default 1)
#   cursor ROW COL   checks that the cursor is at row ROW, column COL (from 0)
#   resize COLS      resizes the window; waits until the terminal has the
#                    new size: SIGWINCH has then reached the program, which
#                    handles it before it reads any key sent after this
#   window COLS ROWS resizes the window to COLS columns and ROWS rows
#   signal NAME      sends the signal to the program
#   stopped_modes    waits for modes.stopped, which the row's shell wrote
#                    while the program was stopped, and compares it with the
#                    modes from before the program started
#   ends STATUS      waits until the program has ended with STATUS and checks
#                    that the terminal's modes are those from before
#   banner           checks the banner, every trailing space counted
#   screen           waits until the whole screen reads as the lines that
#                    follow, up to "end" (trailing blanks and empty rows at
#                    the bottom left out)
step() {
  local what=$1
  shift
  case $what in
    type) tm send-keys -t "$win" -l -- "$1" ;;
    keys) tm send-keys -t "$win" "$@" ;;
    bytes) tm send-keys -t "$win" -H "$@" ;;
    paste | paste_raw)
      local raw=""
      [ "$what" = paste ] || raw=-r
      printf "$1" >"$dir/paste"
      tm load-buffer -b row "$dir/paste" \; paste-buffer $raw -d -b row -t "$win"
      ;;
    line)
      local col=${2:-}
      [ -n "$col" ] || col=$(printf '%s' "$1" | wc -m)
      poll is_line "$1" "$col" || fail "the cursor's line is \"$seen\", not \"$1,$col\""
      ;;
    shows) poll holds "$1" "${2:-1}" || fail "no \"$1\" (x${2:-1}) on the screen" ;;
    cursor)
      local at
      at=$(tm display -p -t "$win" '#{cursor_y} #{cursor_x}')
      [ "$at" = "$1 $2" ] || fail "the cursor is at $at, not $1 $2"
      ;;
    resize)
      tm resize-window -t "$win" -x "$1" -y 50
      poll pane_size "50 $1" || fail "the terminal did not take the width $1"
      ;;
    window)
      tm resize-window -t "$win" -x "$1" -y "$2"
      poll pane_size "$2 $1" || fail "the terminal did not take the size $1x$2"
      ;;
    signal) kill -s "$1" "$(cat "$dir/pid")" ;;
    stopped_modes)
      poll has_file modes.stopped || fail "no modes.stopped" || return
      cmp -s "$dir/modes.before" "$dir/modes.stopped" ||
        fail "while stopped, the terminal's modes are $(cat "$dir/modes.stopped"), not $(cat "$dir/modes.before")"
      ;;
    ends)
      poll has_file status || fail "the program did not end" || return
      [ "$(cat "$dir/status")" = "$1" ] || fail "exit status $(cat "$dir/status"), not $1"
      cmp -s "$dir/modes.before" "$dir/modes.after" ||
        fail "terminal modes not restored: $(cat "$dir/modes.before") vs $(cat "$dir/modes.after")"
      ;;
    banner)
      local want
      want=$(printf '%s\n' 'Ввід:' '            a b c [змінна] [-f (для звичайних дробів)]' '          ' \
        '            [] - опціонально' '          ' ': ')
      [ "$(raw_screen | head -6)" = "$want" ] || fail "the banner differs"
      ;;
    *)
      echo "unknown step: $what"
      exit 2
      ;;
  esac
}

start_row() {
  local kind=$1
  dir="$work/$row.$term"
  mkdir -p "$dir"
  if [ "$kind" = shell ]; then
    win=$(tm new-window -d -P -F '#{window_id}' -c "$dir" \
      "env TERM=$term LC_ALL=C LANG=C HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i")
    poll is_line '$' 2 || fail "no shell prompt"
  else
    win=$(tm new-window -d -P -F '#{window_id}' -c "$dir" "env TERM=$term LC_ALL=C LANG=C bash ../pane.sh")
    poll is_line ':' 2 || fail "no prompt"
  fi
}
end_row() {
  [ -n "$win" ] && tm kill-window -t "$win"
  win=""
}

# The table. "row NAME [program|shell] [TERM...]" begins a row; without TERM
# values it runs under those given to the script. The steps follow, one a
# line, words quoted as in the shell.
table=$(cat <<'TABLE'
row editing
banner
type '1 -5 76'
line ': 1 -5 76'
keys Left
line ': 1 -5 76' 8
keys BSpace
line ': 1 -5 6' 7
keys Enter
shows '(x - 3)(x - 2)'
line ':' 2
type '1 2 1 жя'
line ': 1 2 1 жя'
keys BSpace
line ': 1 2 1 ж'
keys Enter
shows '(ж + 1)^2'
line ':' 2
type '-5 6'
line ': -5 6'
keys C-a
line ': -5 6' 2
type '1 '
line ': 1 -5 6' 4
keys C-e
line ': 1 -5 6' 8
type ' y'
line ': 1 -5 6 y'
keys Enter
shows '(y - 3)(y - 2)'
line ':' 2
keys Up
line ': 1 -5 6 y'
keys Up
line ': 1 2 1 ж'
keys Up
line ': 1 -5 6'
keys Down
line ': 1 2 1 ж'
keys Enter
shows '(ж + 1)^2' 2
line ':' 2
type '1 0 1'
line ': 1 0 1'
keys C-c
ends 0
cursor 35 7
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6

D = 1
√D = 1
x1 = 3
x2 = 2

(x - 3)(x - 2)
: 1 2 1 ж

D = 0
√D = 0
ж = -1

(ж + 1)^2
: 1 -5 6 y

D = 1
√D = 1
y1 = 3
y2 = 2

(y - 3)(y - 2)
: 1 2 1 ж

D = 0
√D = 0
ж = -1

(ж + 1)^2
: 1 0 1
end

row tab
type '1 -5'
line ': 1 -5'
keys Tab
line ': 1 -5' 8
type '6 y'
line ': 1 -5  6 y'
keys Enter
shows '(y - 3)(y - 2)'
line ':' 2
paste '2\t-4\t-6\n'
shows '2(x - 3)(x + 1)'
line ':' 2
keys C-d
ends 0

row home-end program "${key_terms[@]}"
type '-5 6'
line ': -5 6'
bytes 1b 5b 48
line ': -5 6' 2
type '1 '
line ': 1 -5 6' 4
bytes 1b 5b 46
line ': 1 -5 6' 8
bytes 1b 4f 48
line ': 1 -5 6' 2
bytes 1b 4f 46
line ': 1 -5 6' 8
bytes 1b 5b 31 7e
line ': 1 -5 6' 2
bytes 1b 5b 34 7e
line ': 1 -5 6' 8
bytes 1b 5b 37 7e
line ': 1 -5 6' 2
bytes 1b 5b 38 7e
line ': 1 -5 6' 8
keys Home
line ': 1 -5 6' 2
keys End
line ': 1 -5 6' 8
type ' y'
line ': 1 -5 6 y'
keys Enter
shows '(y - 3)(y - 2)'
line ':' 2
keys C-d
ends 0

row delete program "${key_terms[@]}"
type '1 -5 66 yx'
line ': 1 -5 66 yx'
keys Left Left Left Left
line ': 1 -5 66 yx' 8
bytes 1b 5b 33 7e
line ': 1 -5 6 yx' 8
keys End
line ': 1 -5 6 yx'
keys Left
line ': 1 -5 6 yx' 10
keys DC
line ': 1 -5 6 y'
keys Enter
shows '(y - 3)(y - 2)'
line ':' 2
keys C-d
ends 0

row word-moves program "${key_terms[@]}"
type '-5 6'
line ': -5 6'
bytes 1b 5b 31 3b 35 44
line ': -5 6' 5
bytes 1b 5b 31 3b 35 44
line ': -5 6' 2
type '1 '
line ': 1 -5 6' 4
bytes 1b 5b 31 3b 35 43
line ': 1 -5 6' 6
bytes 1b 5b 31 3b 35 43
line ': 1 -5 6' 8
bytes 1b 62 1b 62
line ': 1 -5 6' 4
type 'Ж'
line ': 1 Ж-5 6' 5
bytes 1b 66
line ': 1 Ж-5 6' 7
keys BSpace BSpace BSpace
line ': 1  6' 4
type '-5'
line ': 1 -5 6' 6
keys C-Left
line ': 1 -5 6' 4
keys C-Right
line ': 1 -5 6' 6
bytes 1b 66
line ': 1 -5 6' 8
type ' y'
line ': 1 -5 6 y'
keys Enter
shows '(y - 3)(y - 2)'
line ':' 2
keys C-d
ends 0

row end-of-input
type '1 2'
line ': 1 2'
keys C-d
line ': 1 2'
keys C-a C-d
line ':  2' 2
keys C-d
line ': 2' 2
keys C-d
line ':' 2
keys C-d
ends 0
cursor 6 0
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

:
end

row interrupt-at-the-prompt
type '1 -5 6'
line ': 1 -5 6'
keys Enter
shows '(x - 3)(x - 2)'
line ':' 2
keys C-c
ends 0
cursor 13 2
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6

D = 1
√D = 1
x1 = 3
x2 = 2

(x - 3)(x - 2)
:
end

row sigterm
type '1 -5'
line ': 1 -5'
signal TERM
ends 143
cursor 5 6
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5
end

row sighup
type '1 -5'
line ': 1 -5'
signal HUP
ends 129

row sigquit
type '1 -5'
line ': 1 -5'
signal QUIT
ends 131

row suspend shell xterm-256color vt100 ansi linux
type 'stty -g >modes.before'
keys Enter
line '$' 2
type '../q'
keys Enter
line ':' 2
type '1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ'
line 'DEFGHIJ'
keys C-a Right Right Right Right Right Right Right Right Right
line ': 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC' 11
keys C-z
shows 'Stopped'
line '$' 2
screen
$ stty -g >modes.before
$ ../q
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHIJ
[1]+  Stopped                 ../q
$
end
type 'stty -g >modes.tmp && mv modes.tmp modes.stopped'
keys Enter
stopped_modes
line '$' 2
type 'fg'
keys Enter
line ': 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC' 11
keys BSpace
line ': 1 -5 6 acdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCD' 10
keys Left
line ': 1 -5 6 acdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCD' 9
type 'Q'
line ': 1 -5 6 QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC' 10
keys End BSpace
line 'DEFGHI'
type 'Z'
line 'DEFGHIZ'
screen
$ stty -g >modes.before
$ ../q
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHIJ
[1]+  Stopped                 ../q
$ stty -g >modes.tmp && mv modes.tmp modes.stopped
$ fg
../q
: 1 -5 6 QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHIZ
end
keys C-z
shows 'Stopped' 2
line '$' 2
type 'fg'
keys Enter
line 'DEFGHIZ'
screen
$ stty -g >modes.before
$ ../q
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHIJ
[1]+  Stopped                 ../q
$ stty -g >modes.tmp && mv modes.tmp modes.stopped
$ fg
../q
: 1 -5 6 QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHIZ
[1]+  Stopped                 ../q
$ fg
../q
: 1 -5 6 QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHIZ
end
keys BSpace Left
line 'DEFGHI' 5
type 'Y'
line 'DEFGHYI' 6
keys Enter
shows 'D = 1'
line ':' 2
keys C-d
line '$' 2
screen
$ stty -g >modes.before
$ ../q
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHIJ
[1]+  Stopped                 ../q
$ stty -g >modes.tmp && mv modes.tmp modes.stopped
$ fg
../q
: 1 -5 6 QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHIZ
[1]+  Stopped                 ../q
$ fg
../q
: 1 -5 6 QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABC
DEFGHYI

D = 1
√D = 1
QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHYI1
= 3
QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHYI2
= 2

(QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHYI
- 3)(QacdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCDEFG
HYI - 2)
:
$
end
type "$record_end"
keys Enter
ends 0

row suspend-short-line shell dumb
type 'stty -g >modes.before'
keys Enter
line '$' 2
type '../q'
keys Enter
line ':' 2
type '1 -5 6 xw'
line ': 1 -5 6 xw'
keys Left
line ': 1 -5 6 xw' 10
keys C-z
shows 'Stopped'
line '$' 2
type 'stty -g >modes.tmp && mv modes.tmp modes.stopped'
keys Enter
stopped_modes
line '$' 2
type 'fg'
keys Enter
shows ': 1 -5 6 xw' 2
line ': 1 -5 6 xw' 10
keys BSpace
line ': 1 -5 6 w' 9
type 'y'
line ': 1 -5 6 yw' 10
keys Left
line ': 1 -5 6 yw' 9
type 'z'
keys Enter
shows '(zyw - 3)(zyw - 2)'
line ':' 2
keys C-d
line '$' 2
screen
$ stty -g >modes.before
$ ../q
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 xw
[1]+  Stopped                 ../q
$ stty -g >modes.tmp && mv modes.tmp modes.stopped
$ fg
../q
: 1 -5 6 zyw

D = 1
√D = 1
zyw1 = 3
zyw2 = 2

(zyw - 3)(zyw - 2)
:
$
end
type "$record_end"
keys Enter
ends 0

row resize program xterm-256color xterm vt100 ansi linux
type '1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij'
line ': 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij'
keys C-a
line ': 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij' 2
resize 30
line ': 1 -5 6 abcdefghijklmnopqrstu' 2
screen
Ввід:
            a b c [змінна] [-f
 (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 abcdefghijklmnopqrstu
vwxyzABCDEFGHIJKLMNOPQRSTUVWXY
Z0123456789abcdefghij
end
type 'X'
line ': X1 -5 6 abcdefghijklmnopqrst' 3
keys C-e
line 'YZ0123456789abcdefghij'
keys BSpace Left
line 'YZ0123456789abcdefghi' 20
type 'Y'
line 'YZ0123456789abcdefghYi' 21
resize 45
line 'JKLMNOPQRSTUVWXYZ0123456789abcdefghYi' 36
screen
Ввід:
            a b c [змінна] [-f (для звичайних
 дробів)]

            [] - опціонально

: X1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHI
JKLMNOPQRSTUVWXYZ0123456789abcdefghYi
end
keys Right BSpace Left Left
line 'JKLMNOPQRSTUVWXYZ0123456789abcdefghY' 34
resize 100
line ': X1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY' 79
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: X1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY
end
keys C-a C-d
line ': 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY' 2
keys Enter
shows '(abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY - 3)'
line ':' 2
keys C-d
ends 0
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY

D = 1
√D = 1
abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY1 = 3
abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY2 = 2

(abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY - 3)(abcdefghijklmnopqrstuv
wxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghY - 2)
:
end

row tab-resize program xterm-256color vt100 ansi
type '1'
keys Tab
type '-5'
keys Tab
type '6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij'
keys Tab
type 'k'
line ': 1     -5      6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij      k'
resize 30
line '        k' 9
screen
Ввід:
            a b c [змінна] [-f
 (для звичайних дробів)]

            [] - опціонально

: 1     -5      6 abcdefghijkl
mnopqrstuvwxyzABCDEFGHIJKLMNOP
QRSTUVWXYZ0123456789abcdefghij
        k
end
resize 49
line '' 0
screen
Ввід:
            a b c [змінна] [-f (для звичайних дро
бів)]

            [] - опціонально

: 1     -5      6 abcdefghijklmnopqrstuvwxyzABCDE
FGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij       k
end
resize 30
line '        k' 9
keys C-a
line ': 1     -5      6 abcdefghijkl' 2
resize 37
line ': 1     -5      6 abcdefghijklmnopqrs' 2
screen
Ввід:
            a b c [змінна] [-f (для з
вичайних дробів)]

            [] - опціонально

: 1     -5      6 abcdefghijklmnopqrs
tuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123
456789abcdefghij        k
end
keys C-e BSpace BSpace
type 'm'
line '456789abcdefghijm'
resize 100
line ': 1     -5      6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijm'
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1     -5      6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijm
end
keys Enter
shows 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijm2 = 2'
line ':' 2
keys C-d
ends 0

row long-line program xterm-256color xterm screen tmux-256color linux vt100 ansi
type '1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'
line 'DEFGHIJKLMNOPQRSTUVWXYZ0123456789'
keys Home
type 'W'
keys End
keys BSpace
type 'Z'
keys Left Left Left
keys BSpace
type 'V'
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: W1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzAB
CDEFGHIJKLMNOPQRSTUVWXYZ012345V78Z
end
keys Enter
shows 'Не вдалося прочитати коефіцієнт «W1»'
line ':' 2
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: W1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyzAB
CDEFGHIJKLMNOPQRSTUVWXYZ012345V78Z
Не вдалося прочитати коефіцієнт «W1»: очікується десяткове число, наприклад 2, -1.5 або 3e-4
:
end
keys C-d
ends 0

row exact-width program xterm-256color xterm vt100 ansi
type '1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz012'
line '' 0
keys Enter
shows '(abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz012 - 3)'
line ':' 2
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz012

D = 1
√D = 1
abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz0121 = 3
abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz0122 = 2

(abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz012 - 3)(ab
cdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz012 - 2)
:
end
keys C-d
ends 0

row wide-at-margin program xterm-256color vt100 ansi linux
type '1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz01'
line ': 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz01'
type '中'
line '中' 2
type 'b'
line '中b' 3
keys BSpace BSpace BSpace
line ': 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz0'
type '中'
line '' 0
type 'b'
line 'b'
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz0中
b
end
keys Enter
shows 'xyz0中b - 3)'
line ':' 2
keys C-d
ends 0

row resize-short-line program dumb
type '1 -5 6 y'
line ': 1 -5 6 y'
resize 40
keys C-a
line ': 1 -5 6 y' 2
keys C-e
line ': 1 -5 6 y'
keys Enter
shows '(y - 3)(y - 2)'
line ':' 2
keys C-d
ends 0

row paste-many-lines
paste '1 -5 6\n1 0 1\n1 2 1 t\n'
shows '(t + 1)^2'
line ':' 2
keys C-c
ends 0
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6

D = 1
√D = 1
x1 = 3
x2 = 2

(x - 3)(x - 2)
: 1 0 1

D = -4
√D = None
Немає коренів
: 1 2 1 t

D = 0
√D = 0
t = -1

(t + 1)^2
:
end

row undo program "${key_terms[@]}"
type '1 -5 6 ud'
line ': 1 -5 6 ud'
keys BSpace
line ': 1 -5 6 u'
type 'vw'
line ': 1 -5 6 uvw'
keys C-_
line ': 1 -5 6 u'
keys C-_
line ': 1 -5 6 ud'
keys C-a C-k
line ':' 2
keys C-_
line ': 1 -5 6 ud' 2
keys C-e
line ': 1 -5 6 ud'
keys Enter
shows '(ud - 3)(ud - 2)'
line ':' 2
keys C-d
ends 0

row history-edits program "${key_terms[@]}"
type '1 -5 6 ha'
line ': 1 -5 6 ha'
keys Enter
shows '(ha - 3)(ha - 2)'
line ':' 2
type '1 2 1 hb'
line ': 1 2 1 hb'
keys Enter
shows '(hb + 1)^2'
line ':' 2
type '1 0 -1'
line ': 1 0 -1'
keys Up
line ': 1 2 1 hb'
keys BSpace
type 'c'
line ': 1 2 1 hc'
bytes 1b 5b 31 3b 32 41
line ': 1 -5 6 ha'
keys Down
line ': 1 2 1 hc'
keys Down
line ': 1 0 -1'
type ' hd'
keys Up Up
line ': 1 -5 6 ha'
keys Down Down
line ': 1 0 -1 hd'
keys Up
line ': 1 2 1 hc'
keys Enter
shows '(hc + 1)^2'
line ':' 2
keys Up
line ': 1 2 1 hc'
keys Up
line ': 1 2 1 hb'
keys Up
line ': 1 -5 6 ha'
keys Down Down Down
line ':' 2
type '1 -5 6 he'
line ': 1 -5 6 he'
keys Enter
shows '(he - 3)(he - 2)'
line ':' 2
keys C-d
ends 0

row crlf-paste
paste '1 -5 6 ca\r\n1 2 1 cb\r\n\r\n1 0 -1 cc\r\n'
shows '(cc - 1)(cc + 1)'
line ':' 2
paste_raw '1 -5 6 cd\r\n1 2 1 ce\r\n'
shows '(ce + 1)^2'
line ':' 2
keys C-d
ends 0
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 1 -5 6 ca

D = 1
√D = 1
ca1 = 3
ca2 = 2

(ca - 3)(ca - 2)
: 1 2 1 cb

D = 0
√D = 0
cb = -1

(cb + 1)^2
:
Порожній рядок: введіть коефіцієнти a b c, наприклад 1 -5 6
: 1 0 -1 cc

D = 4
√D = 2
cc1 = 1
cc2 = -1

(cc - 1)(cc + 1)
: 1 -5 6 cd

D = 1
√D = 1
cd1 = 3
cd2 = 2

(cd - 3)(cd - 2)
: 1 2 1 ce

D = 0
√D = 0
ce = -1

(ce + 1)^2
:
end

row search program xterm-256color tmux-256color linux vt100 dumb
paste '1 -5 6 ra\n1 2 1 rb\n1 0 -1 rc\n'
shows '(rc - 1)(rc + 1)'
line ':' 2
keys C-r
line "(reverse-i-search)\`':" 22
type 'rb'
line "(reverse-i-search)\`rb': 1 2 1 rb" 30
keys Up
line ': 1 -5 6 ra'
keys Down
line ': 1 2 1 rb'
keys Down
line ': 1 0 -1 rc'
keys Down
line ':' 2
keys C-r
type 'r'
line "(reverse-i-search)\`r': 1 0 -1 rc" 30
keys C-r
line "(reverse-i-search)\`r': 1 2 1 rb" 29
keys C-s
line "(i-search)\`r': 1 0 -1 rc" 22
keys Enter
shows '(rc - 1)(rc + 1)' 2
line ':' 2
keys C-r
type 'zz'
line "(failed reverse-i-search)\`zz':" 31
keys C-g
line ':' 2
type '1 -5 6 g'
line ': 1 -5 6 g'
keys C-a C-r
type '2 1'
line "(reverse-i-search)\`2 1': 1 2 1 rb" 27
keys C-g
line ': 1 -5 6 g' 2
keys Enter
shows '(g - 3)(g - 2)'
line ':' 2
type '1 -5 6 '
bytes 1b 2e
line ': 1 -5 6 g'
bytes 1b 2e
line ': 1 -5 6 rc'
bytes 1b 5f
line ': 1 -5 6 rb'
keys Enter
shows '(rb - 3)(rb - 2)'
line ':' 2
keys C-d
ends 0

row kills-and-undo program xterm-256color tmux-256color linux vt100 dumb
type '1 -5 6 ya'
keys C-w
line ': 1 -5 6' 9
type 'yb'
keys C-w
type 'yc'
keys C-w
line ': 1 -5 6' 9
keys C-y
line ': 1 -5 6 yc'
bytes 1b 79
line ': 1 -5 6 yb'
bytes 1b 79
line ': 1 -5 6 ya'
keys BSpace
line ': 1 -5 6 y'
keys C-x C-u
line ': 1 -5 6 ya'
keys Enter
shows '(ya - 3)(ya - 2)'
line ':' 2
keys Up
line ': 1 -5 6 ya'
keys BSpace BSpace
type 'zz'
line ': 1 -5 6 zz'
bytes 1b 72
line ': 1 -5 6 ya'
keys C-e BSpace
type 'rv'
line ': 1 -5 6 yrv'
keys Enter
shows '(yrv - 3)(yrv - 2)'
line ':' 2
keys C-d
ends 0

row mark-and-search program xterm-256color tmux-256color linux vt100 dumb
type '1 -5 6 mk'
keys C-a C-Space C-e
line ': 1 -5 6 mk'
keys C-x C-x
line ': 1 -5 6 mk' 2
keys C-x C-x
line ': 1 -5 6 mk'
keys C-a C-] m
line ': 1 -5 6 mk' 9
type 'q'
line ': 1 -5 6 qmk' 10
keys C-e
bytes 1b 1d 2d
line ': 1 -5 6 qmk' 4
keys C-Space
line ': 1 -5 6 qmk' 4
keys Enter
shows '(qmk - 3)(qmk - 2)'
line ':' 2
keys C-d
ends 0

row characters program xterm-256color tmux-256color linux vt100 dumb
type '1 -5 6 é'
line ': 1 -5 6 é' 10
keys Left
line ': 1 -5 6 é' 9
type 'a'
line ': 1 -5 6 aé' 10
keys End BSpace
line ': 1 -5 6 a' 10
type 'é'
keys Left
keys C-t
line ': 1 -5 6 éa' 11
keys Enter
shows '(éa - 3)(éa - 2)'
line ':' 2
type '1 -5 6 👨‍👩‍👧f'
keys Left Left
type 'm'
line ': 1 -5 6 m👨‍👩‍👧f' 10
keys End BSpace BSpace
line ': 1 -5 6 m' 10
type '🇺🇦'
keys Left
type 'u'
line ': 1 -5 6 mu🇺🇦' 11
keys End BSpace
line ': 1 -5 6 mu' 11
keys Enter
shows '(mu - 3)(mu - 2)'
line ':' 2
keys C-d
ends 0

row long-line-home program xterm-256color tmux-256color linux vt100
type "1 -5 6 $(printf 'v%.0s' {1..150})"
keys Home
type '2'
line ": 21 -5 6 $(printf 'v%.0s' {1..90})" 3
screen
Ввід:
            a b c [змінна] [-f (для звичайних дробів)]

            [] - опціонально

: 21 -5 6 vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
end
keys C-d
keys C-a C-k
keys C-d
ends 0

row one-row program dumb xterm-256color vt100
window 40 1
type '1 -5 6 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'
line '<IJKLMNOPQRSTUVWXYZ'
keys Home
line ': 1 -5 6 abcdefghijklmnopqrstuvwxyzABC>' 2
type 'Q'
line ': Q1 -5 6 abcdefghijklmnopqrstuvwxyzAB>' 3
keys C-r
type 'Q1'
line "(reverse-i-search)\`Q1': Q1 -5 6 abcdef>" 24
keys C-g
keys C-a C-d C-e
keys Enter
shows 'D = 1'
keys C-d
ends 0

row byte-order-mark-inside
type '1 -5'
line ': 1 -5'
bytes ef bb bf
type ' 6 bo'
keys Enter
shows 'коефіцієнт «-5\uFEFF»'
line ':' 2
type '1 -5 6 b'
bytes ef bb bf
type 'p'
keys Enter
shows '(b﻿p - 3)(b﻿p - 2)'
line ':' 2
keys C-d
ends 0

row byte-order-mark
paste '\xef\xbb\xbf1 -5 6\n'
shows '(x - 3)(x - 2)'
line ':' 2
keys C-d
ends 0

row long-paste
paste "1$(printf '%300000s' '') -5 6\n"
shows '(x - 3)(x - 2)'
line ':' 2
keys C-d
ends 0
TABLE
)

# The keys, each in a line of its own: BASE typed, then the tmux keys SETUP
# (Left or Home, to put the cursor in place), then KEY (the bytes a terminal
# sends, in hex, or tmux key names after "key:"), then TYPED. The line must
# then read RESULT, the cursor at COL, and the answer must be the one for
# RESULT (1 -5 6 and a variable): what the program solved is what the screen
# showed. No sequence leaves anything of itself in the line.
key_cases=$(cat <<'KEYS'
# nothing at all: Insert, PgUp, PgDn, F-keys, any other sequence
1 -5 6 ab||1b 5b 32 7e|z|1 -5 6 abz|12
1 -5 6 ac||key:IC|z|1 -5 6 acz|12
1 -5 6 ad||1b 5b 35 7e 1b 5b 36 7e|z|1 -5 6 adz|12
1 -5 6 ae||key:PPage NPage|z|1 -5 6 aez|12
1 -5 6 af||1b 5b 35 3b 32 7e 1b 5b 36 3b 35 7e|z|1 -5 6 afz|12
1 -5 6 ag||1b 5b 32 34 7e 1b 5b 32 34 3b 32 7e 1b 5b 31 35 7e|z|1 -5 6 agz|12
1 -5 6 ah||key:F1 F5 F12|z|1 -5 6 ahz|12
1 -5 6 ai||1b 4f 50 1b 4f 32 53 1b 5b 31 3b 32 50|z|1 -5 6 aiz|12
1 -5 6 aj||1b 5b 5b 41 1b 5b 5b 45|z|1 -5 6 ajz|12
1 -5 6 ak||1b 5b 39 39 3b 39 39 5a 1b 5b 3f 32 30 30 34 68 1b 5b 3c 30 3b 31 3b 32 4d|z|1 -5 6 akz|12
1 -5 6 al||1b 5b 5a 1b 5b 49 1b 5b 4f 1b 5b 31 20 71 1b 5b 39 37 3b 35 3a 33 75|z|1 -5 6 alz|12
# a terminal's replies and reports: OSC (to ST or BEL), DCS, APC, an X10 mouse report
1 -5 6 ap||1b 5d 31 31 3b 72 67 62 3a 66 66 2f 66 66 2f 66 66 1b 5c 1b 5d 31 30 3b 3f 07|z|1 -5 6 apz|12
1 -5 6 aq||1b 50 31 24 72 30 6d 1b 5c 1b 5f 47 69 3d 31 1b 5c 1b 5e 78 1b 5c|z|1 -5 6 aqz|12
1 -5 6 ar||1b 5b 4d 20 21 21 1b 5b 4d 23 21 21|z|1 -5 6 arz|12
# keys with their modifiers: the kitty protocol and modifyOtherKeys (Ctrl-A, Ctrl-E, Ctrl-Backspace)
-5 6 ka||1b 5b 39 37 3b 35 75|1 |1 -5 6 ka|4
-5 6 kb||1b 5b 32 37 3b 35 3b 39 37 7e|1 |1 -5 6 kb|4
1 -5 6 k|Home|1b 5b 31 30 31 3b 35 75|c|1 -5 6 kc|11
1 -5 6 kxx||1b 5b 31 32 37 3b 35 75|kd|1 -5 6 kd|11
1 -5 6 kxx||1b 5b 32 37 3b 35 3b 31 32 37 7e|ke|1 -5 6 ke|11
# the keypad in application mode: its characters
1 -||1b 4f 75| 6 kp|1 -5 6 kp|11
1 -5 6 k||1b 4f 71 1b 4f 72 1b 4f 6e 1b 4f 73||1 -5 6 k12.3|14
# Ctrl-T: nothing at the start; the two characters before the cursor (at the end) or around it
1 -5 6 ta|Home|14||1 -5 6 ta|2
1 -5 6 tab||14||1 -5 6 tba|12
1 -5 6 tab|Left|14||1 -5 6 tba|12
# Alt-T: the word before the cursor with the one after it
1 6 -5 tw|Left Left Left Left Left Left|1b 74||1 -5 6 tw|8
# Alt-\: the blanks around the cursor
1 -5 6  bl|Left Left Left|1b 5c| |1 -5 6 bl|9
# Ctrl-V: the next key's character as it is
1 -5 6 v||16 d0 b6||1 -5 6 vж|11
1 -5 6 am||1b 5b 32 30 30 7e 1b 5b 32 30 31 7e|z|1 -5 6 amz|12
# (Esc X starts a control string when more follows in the same read: it comes
# before an Esc, which ends it, never right before the typed z)
1 -5 6 an||1b d0 b6 1b 58 1b 78|z|1 -5 6 anz|12
1 -5 6 ao||1b 5b 31 3b 35 41 1b 5b 31 3b 35 42|z|1 -5 6 aoz|12
# a word back: Alt-←, Esc ←, every spelling of Ctrl-←, Esc b
1 -5 6 ba||1b 5b 31 3b 33 44|z|1 -5 6 zba|10
1 -5 6 bb||1b 1b 5b 44|z|1 -5 6 zbb|10
1 -5 6 bc||1b 1b 4f 44|z|1 -5 6 zbc|10
1 -5 6 bd||1b 5b 31 3b 35 44|z|1 -5 6 zbd|10
1 -5 6 be||1b 5b 35 44|z|1 -5 6 zbe|10
1 -5 6 bf||1b 4f 35 44|z|1 -5 6 zbf|10
1 -5 6 bg||1b 4f 64|z|1 -5 6 zbg|10
1 -5 6 bh||key:C-Left|z|1 -5 6 zbh|10
1 -5 6 bi||key:M-Left|z|1 -5 6 zbi|10
1 -5 6 bj||1b 62|z|1 -5 6 zbj|10
1 -5 6 bk||1b 5b 31 3b 39 44|z|1 -5 6 zbk|10
# a character back and forward: ← →, with Shift too
1 -5 6 ca||1b 5b 31 3b 32 44|z|1 -5 6 cza|11
1 -5 6 cb||key:S-Left|z|1 -5 6 czb|11
1 -5 6 cc||1b 4f 44|z|1 -5 6 czc|11
1 -5 6 cd|Left Left|1b 5b 31 3b 32 43|z|1 -5 6 czd|11
1 -5 6 ce|Left Left|key:S-Right|z|1 -5 6 cze|11
1 -5 6 cf|Left Left|1b 4f 43|z|1 -5 6 czf|11
# to the end of the next word: Alt-→, Esc →, Ctrl-→, Esc f
1 -5 6 da|Left Left Left|1b 5b 31 3b 33 43|z|1 -5 6 daz|12
1 -5 6 db|Left Left Left|1b 1b 5b 43|z|1 -5 6 dbz|12
1 -5 6 dc|Left Left Left|1b 5b 31 3b 35 43|z|1 -5 6 dcz|12
1 -5 6 dd|Left Left Left|1b 5b 35 43|z|1 -5 6 ddz|12
1 -5 6 de|Left Left Left|key:C-Right|z|1 -5 6 dez|12
1 -5 6 df|Left Left Left|1b 66|z|1 -5 6 dfz|12
# Home and End, with Shift or Ctrl too
-5 6 ea||1b 5b 31 3b 32 48|1 |1 -5 6 ea|4
-5 6 eb||1b 5b 31 3b 35 48|1 |1 -5 6 eb|4
1 -5 6 e|Home|1b 5b 31 3b 32 46|c|1 -5 6 ec|11
1 -5 6 e|Home|1b 5b 31 3b 35 46|d|1 -5 6 ed|11
# a character deleted: Delete, Shift-Delete
1 -5 6 fxa|Left Left|1b 5b 33 7e|z|1 -5 6 fza|11
1 -5 6 fxb|Left Left|1b 5b 33 3b 32 7e|z|1 -5 6 fzb|11
1 -5 6 fxc|Left Left|key:DC|z|1 -5 6 fzc|11
# a word deleted: Ctrl-Delete, Alt-Delete, Esc Delete, Esc d
1 -5 6 gxx|Left Left Left|1b 5b 33 3b 35 7e|ga|1 -5 6 ga|11
1 -5 6 gxx|Left Left Left|1b 5b 33 3b 33 7e|gb|1 -5 6 gb|11
1 -5 6 gxx|Left Left Left|1b 1b 5b 33 7e|gc|1 -5 6 gc|11
1 -5 6 gxx|Left Left Left|1b 64|gd|1 -5 6 gd|11
# Ctrl-U: from the cursor back to the start of the line only
9 1 -5 6 ha|Left Left Left Left Left Left Left Left Left|key:C-u||1 -5 6 ha|2
KEYS
)
key_row() {
  local base setup key typed result col n
  echo 'row keys program "${key_terms[@]}"'
  while IFS='|' read -r base setup key typed result col; do
    [ -n "$base" ] && [ "${base:0:1}" != '#' ] || continue
    echo "type '$base'"
    echo "line ': $base'"
    if [ -n "$setup" ]; then
      echo "keys $setup"
      if [ "$setup" = Home ]; then
        echo "line ': $base' 2"
      else
        n=$(wc -w <<<"$setup")
        echo "line ': $base' $((2 + ${#base} - n))"
      fi
    fi
    if [[ $key == key:* ]]; then echo "keys ${key#key:}"; else echo "bytes $key"; fi
    [ -z "$typed" ] || echo "type '$typed'"
    echo "line ': $result' $col"
    echo "keys Enter"
    echo "shows '(${result##* } - 3)(${result##* } - 2)'"
    echo "line ':' 2"
  done <<<"$key_cases"
  echo "keys C-d"
  echo "ends 0"
}
table+=$'\n\n'"$(key_row)"

n_rows=0
for term in "${all_terms[@]}"; do
  row="" steps=()
  # Runs the collected row when it applies to this TERM.
  flush_row() {
    [ -n "$row" ] || return 0
    local kind=program
    set -- "${row_args[@]}"
    if [ $# -gt 0 ] && { [ "$1" = program ] || [ "$1" = shell ]; }; then
      kind=$1
      shift
    fi
    (($#)) || set -- "${terms[@]}"
    [[ " $* " == *" $term "* ]] || return 0
    [ -z "${TERMINAL_TEST_ROWS:-}" ] || [[ " $TERMINAL_TEST_ROWS " == *" $row "* ]] || return 0
    ((failed == 0)) || return 0
    n_rows=$((n_rows + 1))
    start_row "$kind" || { end_row; return 0; }
    local i=0 s
    while ((i < ${#steps[@]})); do
      s=${steps[i]}
      i=$((i + 1))
      [ -n "$s" ] || continue
      if [ "$s" = screen ]; then
        local want=""
        while [ "${steps[i]}" != end ]; do
          want+="${steps[i]}"$'\n'
          i=$((i + 1))
        done
        i=$((i + 1))
        if ! poll screen_is "${want%$'\n'}"; then
          diff <(printf '%s' "${want%$'\n'}") <(screen)
          fail "the screen differs"
          break
        fi
        continue
      fi
      eval "step $s" || break
    done
    end_row
  }
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ $line == "row "* ]]; then
      flush_row
      eval "row_args=(${line#row })"
      row=${row_args[0]}
      row_args=("${row_args[@]:1}")
      steps=()
    elif [ -n "$line" ] || [ ${#steps[@]} -gt 0 ]; then
      steps+=("$line")
    fi
  done <<<"$table"
  flush_row
  ((failed == 0)) || break
done

if ((failed)); then
  echo "FAIL: stopped at the first failing row (TERMINAL_TEST_ROWS=\"NAME...\" runs chosen rows)"
  exit 1
fi
echo "PASS: $n_rows rows under TERM ${all_terms[*]}"
