#!/usr/bin/env bash
# Drives `quadratic` at a real terminal (a tmux pane): typing, editing with
# ← / Home / End / Backspace (also over a Cyrillic letter), recalling a line
# with ↑, and ending with Ctrl-C. Compares the screen, the exit status and
# the terminal's modes before and after. A second run ends with Ctrl-D.
# Usage: console_terminal_test.sh path/to/quadratic. Exit 77 = skipped.
set -uo pipefail
program=$(realpath "$1")

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed (Debian package tmux)"
  exit 77
fi
work=$(mktemp -d)
socket="$work/tmux.sock"
tm() { tmux -u -S "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
unset TMUX

# The program runs in a C locale: it must switch the character type to
# UTF-8 on its own.
cat >"$work/pane.sh" <<SCRIPT
stty -g >"$work/modes.before"
LC_ALL=C LANG=C "$program"
echo \$? >"$work/status.tmp"
stty -g >"$work/modes.after"
mv "$work/status.tmp" "$work/status"
exec sleep 600
SCRIPT
if ! tm -f /dev/null new-session -d -x 100 -y 60 "bash $work/pane.sh" 2>"$work/tmux.err"; then
  echo "SKIP: tmux cannot start here: $(cat "$work/tmux.err")"
  exit 77
fi

# The pane's text with each line's trailing spaces kept (-N), and as compared:
# trailing spaces dropped (line editing leaves blanks where it erased), and
# empty lines at the end dropped.
raw_screen() { tm capture-pane -p -N -S -200; }
screen() { raw_screen | sed -e 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen
  exit 1
}
# Waits until the screen holds the text $1 exactly $2 times (default 1).
wait_for() {
  local want=${2:-1}
  for _ in $(seq 100); do
    [ "$(screen | grep -cF -- "$1")" -ge "$want" ] && return 0
    sleep 0.1
  done
  fail "no \"$1\" (x$want) on the screen"
}
keys() { tm send-keys "$@"; }
text() { tm send-keys -l -- "$1"; }

# The prompt ": " alone on the last line.
for _ in $(seq 100); do
  raw_screen | grep -q '^: $' && break
  sleep 0.1
done
raw_screen | grep -q '^: $' || fail "no prompt"
# The banner, every space counted.
banner=$(printf '%s\n' 'Ввід:' '            a b c [змінна] [-f (для звичайних дробів)]' '          ' \
  '            [] - опціонально' '          ' ': ')
[ "$(raw_screen | head -6)" = "$banner" ] || fail "the banner differs"
# ← and Backspace: "1 -5 76" becomes "1 -5 6".
text '1 -5 76'
keys Left BSpace Enter
wait_for "(x - 3)(x - 2)"
# Backspace over a Cyrillic letter: "жя" becomes "ж".
text '1 2 1 жя'
keys BSpace Enter
wait_for "(ж + 1)^2"
# Home and End: "-5 6" becomes "1 -5 6 y".
text '-5 6'
keys Home
text '1 '
keys End
text ' y'
keys Enter
wait_for "(y - 3)(y - 2)"
# ↑ twice recalls "1 2 1 ж".
keys Up Up Enter
wait_for "(ж + 1)^2" 2
# Ctrl-C while a line is half typed: the program ends at once, status 0.
text '1 0 1'
keys C-c
for _ in $(seq 100); do
  [ -e "$work/status" ] && break
  sleep 0.1
done
[ -e "$work/status" ] || fail "the program did not end on Ctrl-C"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "exit status $status after Ctrl-C"
cmp -s "$work/modes.before" "$work/modes.after" || fail "terminal modes not restored: $(cat "$work/modes.before") vs $(cat "$work/modes.after")"

want=$(cat <<'SCREEN'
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
SCREEN
)
got=$(screen)
if [ "$got" != "$want" ]; then
  diff <(echo "$want") <(echo "$got")
  fail "the screen differs"
fi
# Ctrl-D on an empty line is the end of input: one newline, status 0.
cat >"$work/pane2.sh" <<SCRIPT
"$program"
echo \$? >"$work/status2.tmp"
mv "$work/status2.tmp" "$work/status2"
exec sleep 600
SCRIPT
tm new-window -d -t 9 "bash $work/pane2.sh" || fail "no second window"
for _ in $(seq 100); do
  tm capture-pane -p -N -t 9 | grep -q '^: $' && break
  sleep 0.1
done
tm send-keys -t 9 -l -- '1 2'
tm send-keys -t 9 C-u C-d
for _ in $(seq 100); do
  [ -e "$work/status2" ] && break
  sleep 0.1
done
[ -e "$work/status2" ] || fail "the program did not end on Ctrl-D"
status=$(cat "$work/status2")
[ "$status" = 0 ] || fail "exit status $status after Ctrl-D"
echo "PASS"
