#!/usr/bin/env bash
# Hostile inputs and faults for the program `quadratic`, each a row with
# what it must give. Every row runs the built program with real standard
# input and output under /usr/bin/time and reports its wall time and peak
# memory (the goal: under 2 s and under 1 GiB a row; a row beyond the goal
# is marked, not failed). A row fails when its output or status is not
# what it must be, or when it runs into the watchdog (300 s by default:
# generous, for a busy machine; a row's wait for a state has the same bound).
#
#   bash tests/hostile_inputs.sh build/ci/console/quadratic [name-filter]
#
# QUADRATIC_WATCHDOG=<seconds> changes the watchdog;
# QUADRATIC_HOSTILE_REPORT=<file> keeps a copy of the table there.
set -uo pipefail
if [ -n "${QUADRATIC_HOSTILE_REPORT:-}" ]; then
    exec > >(tee "$QUADRATIC_HOSTILE_REPORT")
fi

bin=$(realpath "$1")
filter=${2:-}
watchdog=${QUADRATIC_WATCHDOG:-300}
work=$(mktemp -d "${TMPDIR:-/tmp}/quadratic-hostile.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# ---- What the program writes ----

banner=$'Ввід:\n            a b c [змінна] [-f (для звичайних дробів)]\n          \n            [] - опціонально\n          \n'
# The answer to the line "1 2 1", which follows most rows.
answer_121=$'\nD = 0\n√D = 0\nx = -1\n\n(x + 1)^2\n'
answer_156=$'\nD = 1\n√D = 1\nx1 = 3\nx2 = 2\n\n(x - 3)(x - 2)\n'

# ---- Inputs ----

# repeat TEXT COUNT: TEXT written COUNT times, without a line feed.
repeat() { yes -- "$1" | head -n "$2" | tr -d '\n'; }
# digits COUNT: pseudo-random decimal digits.
digits() { yes 31415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253421170679 | tr -d '\n' | head -c "$1"; }

# ---- Running a row ----

# run NAME INPUT: runs the program on the file INPUT; sets status, out,
# err, seconds and peak_kib.
run() {
    out=$work/out err=$work/err
    local tv=$work/time
    timeout -s KILL "$watchdog" /usr/bin/time -v -o "$tv" "$bin" <"$2" >"$out" 2>"$err"
    status=$?
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
        n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; printf "%.2f", s }' "$tv" 2>/dev/null)
    peak_kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$tv" 2>/dev/null)
    [ -n "$seconds" ] || seconds=$watchdog
    [ -n "$peak_kib" ] || peak_kib=0
}

verdict=""
fail() { verdict=${verdict:-$1}; }

report() {
    local name=$1 mark=""
    if [ "$status" -eq 137 ] && awk -v s="$seconds" -v w="$watchdog" 'BEGIN {exit !(s + 1 >= w)}'; then
        fail "watchdog: still running after ${watchdog} s"
    fi
    awk -v s="$seconds" -v k="$peak_kib" 'BEGIN {exit !(s >= 2 || k >= 1048576)}' && mark="  (beyond the goal)"
    if [ -z "$verdict" ]; then
        printf '%-50s ok    %7.2f s %8d MiB%s\n' "$name" "$seconds" $((peak_kib / 1024)) "$mark"
    else
        printf '%-50s FAIL  %7.2f s %8d MiB%s\n    %s\n' "$name" "$seconds" $((peak_kib / 1024)) "$mark" "$verdict"
        failed=1
    fi
    verdict=""
}

selected() { [ -z "$filter" ] || [[ $1 == *"$filter"* ]]; }

# The first answer of a transcript that ends with the answer to "1 2 1"
# and the end of input, into $work/answer; fails the row when the
# transcript does not have that form.
first_answer() {
    local head="$banner: " tail=": ${answer_121}: "$'\n'
    local size head_size tail_size
    size=$(stat -c %s "$out")
    head_size=$(printf '%s' "$head" | wc -c)
    tail_size=$(printf '%s' "$tail" | wc -c)
    if [ "$size" -lt $((head_size + tail_size)) ] ||
        ! cmp -s <(head -c "$head_size" "$out") <(printf '%s' "$head") ||
        ! cmp -s <(tail -c "$tail_size" "$out") <(printf '%s' "$tail"); then
        fail "the transcript is not banner, answer, the answer to 1 2 1 and the end"
        : >"$work/answer"
        return
    fi
    tail -c +$((head_size + 1)) "$out" | head -c $((size - head_size - tail_size)) >"$work/answer"
}

starts_with_newline() { cmp -s <(head -c 1 "$1") <(printf '\n'); }

expect_clean_exit() {
    [ "$status" -eq 0 ] || fail "exit status $status, not 0"
    [ ! -s "$err" ] || fail "standard error: $(head -c 200 "$err")"
}

# A failure line matching the extended regular expression $1.
expect_failure() {
    first_answer
    local lines
    lines=$(wc -l <"$work/answer")
    [ "$lines" -eq 1 ] && ! starts_with_newline "$work/answer" ||
        fail "not one failure line: $(head -c 300 "$work/answer" | cat -v)"
    LC_ALL=C.UTF-8 grep -qE -- "$1" "$work/answer" ||
        fail "the failure does not match /$1/: $(head -c 300 "$work/answer" | cat -v)"
}

# A report whose lines after the empty first one start as given.
expect_report() {
    first_answer
    starts_with_newline "$work/answer" || fail "not a report: $(head -c 300 "$work/answer" | cat -v)"
    local i=2 prefix
    for prefix in "$@"; do
        local line
        line=$(sed -n "${i}p" "$work/answer" | head -c 200)
        [[ $line == "$prefix"* ]] || fail "line $i is «$(printf '%s' "$line" | cat -v)», not «$prefix…»"
        i=$((i + 1))
    done
}

# Exactly these bytes as the first answer.
expect_answer() {
    first_answer
    cmp -s "$work/answer" <(printf '%s' "$1") || fail "answer differs: $(head -c 300 "$work/answer" | cat -v)"
}

# ---- The rows ----

printf '%-50s %-5s %9s %12s\n' "input" "" "time" "peak memory"

row() {
    local name=$1 make=$2
    shift 2
    selected "$name" || return 0
    local input=$work/input
    "$make" >"$input"
    run "$name" "$input"
    expect_clean_exit
    "$@"
    report "$name"
    rm -f "$input"
}

make_field_10mb() { printf '1 '; digits 10000000; printf ' 1\n1 2 1\n'; }
row "coefficient of 10 MB (field limit)" make_field_10mb \
    expect_failure '^Поле «3141592653589793238462643383279502884197…» задовге: 10000000 байтів'

make_dec_3mb() { printf '1 0.'; digits 3000000; printf ' -1\n1 2 1\n'; }
row "coefficient of 3 MB, Dec (report)" make_dec_3mb \
    expect_report "D = 4.098" "√D = 2.024" "x1 = 0.855" "x2 = -1.169" "" "(x - 0.855"

make_dec_3mb_overflow() { printf '1 '; digits 3000000; printf ' 1\n1 2 1\n'; }
row "coefficient of 3 MB, Dec (D overflows)" make_dec_3mb_overflow expect_failure '^Переповнення'

# Exponents that add up beyond 10^9 in b²: the product still comes from
# leading digits (decNumber's own product of 3,000,000 digits takes minutes).
make_dec_3mb_wide() { printf '1 '; digits 3000000; printf 'E+600000000 1\n1 2 1\n'; }
row "coefficient of 3 MB times 10^600000000, Dec" make_dec_3mb_wide expect_failure '^Переповнення'
make_dec_3mb_tiny() { printf '1 '; digits 3000000; printf 'E-600000000 -1\n1 2 1\n'; }
row "coefficient of 3 MB times 10^-600000000, Dec" make_dec_3mb_tiny \
    expect_report "D = 4" "√D = 2" "x1 = 1" "x2 = -1" "" "(x - 1)(x + 1)"

make_frc_3mb() { printf '1 0.'; digits 3000000; printf ' -1 -f\n1 2 1\n'; }
row "coefficient of 3 MB, Frc (report of 36 MB)" make_frc_3mb \
    expect_report "D = 40986960440108935861883449099987615" "√D = 253065457318201/125000000000000" "x1 = 1710364393186628676153735" \
        "x2 = -2338682923904587323846264" "" "(x - 1710364393186628676153735"

make_frc_3mb_beyond() { printf '1 '; digits 3000000; printf ' 1 -f\n1 2 1\n'; }
row "coefficient of 3 MB, Frc (D beyond doubles)" make_frc_3mb_beyond \
    expect_failure '^Дискримінант виходить за межі чисел double'

for e in 1000000000000000000 1000000000000000000000000000000; do
    n=$(( ${#e} - 1 ))
    eval "make_dec_e$n() { printf '1e$e 1 1\n1 2 1\n'; }"
    eval "make_dec_e_neg$n() { printf '1 1e-$e 1\n1 2 1\n'; }"
    eval "make_frc_e$n() { printf '1e$e 1 1 -f\n1 2 1\n'; }"
    eval "make_frc_e_neg$n() { printf '1 1 1e-$e -f\n1 2 1\n'; }"
    # Held at the edge of the reading range: 4·a overflows; b² underflows to 0E-1000026.
    row "exponent 10^$n, Dec" "make_dec_e$n" expect_failure '^Переповнення'
    row "exponent -10^$n, Dec" "make_dec_e_neg$n" \
        expect_answer $'\nD = -4.000000000000000000000000000\n√D = None\nНемає коренів\n'
    row "exponent 10^$n, Frc" "make_frc_e$n" expect_failure 'завелике для звичайних дробів'
    row "exponent -10^$n, Frc" "make_frc_e_neg$n" expect_failure 'завелике для звичайних дробів'
done

make_tiny_frc() { printf '1e-999999999 1 1 -f\n1 2 1\n'; }
row "1e-999999999 with -f" make_tiny_frc expect_failure 'завелике для звичайних дробів'

# A zero is zero whatever its exponent.
make_zero_frc() { printf '1 5 -0.000e+1000000000000 -f\n1 2 1\n'; }
row "a zero with a far exponent, Frc" make_zero_frc \
    expect_answer $'\nD = 25\n√D = 5\nx1 = 0\nx2 = -5\n\nx(x + 5)\n'

make_tiny_dec() { printf '1 1e-999999999 0\n1 2 1\n'; }
row "1e-999999999 in Dec (roots underflow)" make_tiny_dec \
    expect_answer $'\nD = 0E-1000026\n√D = 0\nx = -0E-1000026\n\nx^2\n'

make_line_100mb() { digits 100000000; printf '\n1 2 1\n'; }
row "line of 100 MB (line limit)" make_line_100mb expect_failure '^Рядок задовгий: понад 64 МіБ'

make_million_fields() { printf '1 2 1 y'; repeat ' z' 1000000; printf '\n1 2 1\n'; }
row "a million fields" make_million_fields expect_answer $'\nD = 0\n√D = 0\ny = -1\n\n(y + 1)^2\n'

make_million_coefficients() { repeat '1 ' 1000000; printf '\n1 2 1\n'; }
row "a million coefficients" make_million_coefficients expect_answer $'\nD = -3\n√D = None\nНемає коренів\n'

make_nul() { printf '1 2\x001 1\n1 2 1\n'; }
row "NUL byte inside a coefficient" make_nul expect_failure '«2\\x001»'

make_nul_only() { printf '\x00\x00\x00\n1 2 1\n'; }
row "a line of NUL bytes" make_nul_only expect_failure '^Замало коефіцієнтів'

make_bad_utf8() { printf '1 2 1 \xff\xfe\n1 2 1\n'; }
row "invalid UTF-8" make_bad_utf8 expect_failure 'UTF-8'

make_overlong_utf8() { printf '1 2 1 \xc0\xa0\n1 2 1\n'; }
row "overlong UTF-8 space" make_overlong_utf8 expect_failure 'UTF-8'

make_control_var() { printf '1 2 1 \001\033[31m\177\n1 2 1\n'; }
row "control characters in the variable name" make_control_var \
    expect_answer $'\nD = 0\n√D = 0\n\001\033[31m\177 = -1\n\n(\001\033[31m\177 + 1)^2\n'

make_crlf() { printf '1 2 1\r\n1 2 1\n'; }
row "CR LF line ending" make_crlf expect_answer "$answer_121"

# Rows that do not end with the line 1 2 1.
if selected "empty standard input"; then
    : >"$work/input"
    run "empty standard input" "$work/input"
    expect_clean_exit
    cmp -s "$out" <(printf '%s: \n' "$banner") || fail "not the banner, a prompt and a newline"
    report "empty standard input"
fi

if selected "standard input closing mid-line"; then
    printf '1 -5 6\n1 2' >"$work/input"
    run "standard input closing mid-line" "$work/input"
    expect_clean_exit
    cmp -s "$out" <(printf '%s: %s: %s\n: \n' "$banner" "$answer_156" \
        'Замало коефіцієнтів: потрібно три (a b c), а введено два, наприклад 1 -5 6') ||
        fail "the unfinished last line is not answered: $(tail -c 200 "$out" | cat -v)"
    report "standard input closing mid-line"
fi

# ---- Faults ----

# Waits until the file $1 ends with the bytes $2 (at most the watchdog).
wait_for_tail() {
    local want_size deadline=$((SECONDS + watchdog))
    want_size=$(printf '%s' "$2" | wc -c)
    until cmp -s <(tail -c "$want_size" "$1") <(printf '%s' "$2"); do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# interrupt NAME HUGE: answers 1 -5 6 through a pipe, then (with HUGE) sends
# a long line, and interrupts; the program must end at once with status 0
# and with the first answer and the next prompt written, nothing more.
interrupt() {
    local name=$1 huge=$2
    selected "$name" || return 0
    local fifo=$work/fifo tv=$work/time writer=""
    out=$work/out err=$work/err
    rm -f "$fifo"
    mkfifo "$fifo"
    /usr/bin/time -v -o "$tv" "$bin" <"$fifo" >"$out" 2>"$err" &
    local pid=$!
    exec 3>"$fifo"
    printf '1 -5 6\n' >&3
    if ! wait_for_tail "$out" "$answer_156: "; then
        fail "no answer to 1 -5 6"
    elif [ -n "$huge" ]; then
        "$huge" >"$work/huge"
        cat "$work/huge" >&3 &
        writer=$!
        # Interrupted once it has read the whole line, so while it computes.
        local size program read_bytes=0 deadline=$((SECONDS + watchdog))
        size=$(stat -c %s "$work/huge")
        program=$(pgrep -P "$pid" | head -n 1)
        while [ "$read_bytes" -lt "$size" ] && [ "$SECONDS" -lt "$deadline" ]; do
            read_bytes=$(awk '/^rchar:/ {print $2}' "/proc/${program:-$pid}/io" 2>/dev/null || echo 0)
            read_bytes=${read_bytes:-0}
            [ "$read_bytes" -ge "$size" ] || sleep 0.05
        done
        [ "$read_bytes" -ge "$size" ] ||
            fail "the program read $read_bytes bytes of the $size-byte line in ${watchdog} s"
    fi
    local start=$EPOCHREALTIME
    # The program, not /usr/bin/time: time waits for it and reports.
    pkill -INT -P "$pid" 2>/dev/null || kill -INT "$pid"
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt $((watchdog * 20)) ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "still running ${watchdog} s after the interrupt"
        pkill -KILL -P "$pid" 2>/dev/null
    fi
    wait "$pid"
    status=$?
    exec 3>&-
    if [ -n "$writer" ]; then
        kill "$writer" 2>/dev/null
        wait "$writer" 2>/dev/null
    fi
    local ended
    ended=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}')
    [ "$status" -eq 0 ] || fail "exit status $status, not 0"
    [ ! -s "$err" ] || fail "standard error: $(head -c 200 "$err")"
    cmp -s "$out" <(printf '%s: %s: ' "$banner" "$answer_156") ||
        fail "earlier answers lost or more written: $(tail -c 200 "$out" | cat -v)"
    seconds=$ended
    peak_kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$tv" 2>/dev/null)
    [ -n "$peak_kib" ] || peak_kib=0
    report "$name"
}

# (Their time is from the interrupt to the end of the program.)
interrupt "SIGINT while waiting for a line" ""
huge_frc_line() { printf '1 0.'; digits 3000000; printf ' -1 -f\n'; }
interrupt "SIGINT while computing a huge line" huge_frc_line

make_many_lines() { yes '1 -5 6' | head -n 200000; }

if selected "broken pipe (quadratic < big | head -1)"; then
    make_many_lines >"$work/input"
    start=$EPOCHREALTIME
    timeout -s KILL "$watchdog" bash -c '"$1" <"$2" | head -n 1 >/dev/null; exit "${PIPESTATUS[0]}"' _ "$bin" "$work/input"
    status=$?
    seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}')
    peak_kib=0
    [ "$status" -eq 141 ] || fail "status $status, not 141 (SIGPIPE)"
    report "broken pipe (quadratic < big | head -1)"
fi

# write_fault NAME REDIRECTION: standard output that cannot be written.
write_fault() {
    local name=$1
    selected "$name" || return 0
    make_many_lines >"$work/input"
    err=$work/err
    local start=$EPOCHREALTIME
    case $2 in
        closed) timeout -s KILL "$watchdog" "$bin" <"$work/input" >&- 2>"$err" ;;
        full) timeout -s KILL "$watchdog" "$bin" <"$work/input" >/dev/full 2>"$err" ;;
    esac
    status=$?
    seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}')
    peak_kib=0
    [ "$status" -eq 1 ] || fail "status $status, not 1"
    [ "$(wc -l <"$err")" -eq 1 ] && LC_ALL=C.UTF-8 grep -q '^quadratic: не вдалося записати' "$err" ||
        fail "not one Ukrainian line on standard error: $(head -c 300 "$err" | cat -v)"
    report "$name"
}

write_fault "standard output closed (EBADF)" closed
write_fault "standard output is /dev/full" full

exit "$failed"
